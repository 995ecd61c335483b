package tenarai.hosttest;

/** A host helper without openUri. */
public final class PartialHelper {
  private PartialHelper() {}

  public static void open(String uri) {
    PartialActivity.calls += "open;";
  }
}
