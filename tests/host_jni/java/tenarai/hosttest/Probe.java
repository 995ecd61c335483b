package tenarai.hosttest;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

/** Tells whether strings handed across JNI are still reachable, i.e. whether a reference to them leaked. */
public final class Probe {
  private static final List<WeakReference<Object>> tracked = new ArrayList<>();

  private Probe() {}

  static <T> T track(T object) {
    tracked.add(new WeakReference<>(object));
    return object;
  }

  public static void reset() {
    tracked.clear();
  }

  public static int tracked() {
    return tracked.size();
  }

  public static int alive() throws InterruptedException {
    for (int round = 0; round < 5; ++round) {
      System.gc();
      Thread.sleep(5);
    }
    int alive = 0;
    for (WeakReference<Object> reference : tracked) {
      if (reference.get() != null) ++alive;
    }
    return alive;
  }
}
