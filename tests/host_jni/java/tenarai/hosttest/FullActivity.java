package tenarai.hosttest;

/** Plays the host activity with every method the game calls. */
public final class FullActivity {
  public static String calls = "";

  private FullActivity() {}

  public static String getAppId() {
    calls += "getAppId;";
    return Probe.track(new String("com.example.full"));
  }

  public static String getAppVersion() {
    calls += "getAppVersion;";
    return Probe.track(new String("2.5 \u7248 \uD83C\uDF8C"));
  }

  public static void showAd(boolean visible) {
    calls += "showAd(" + visible + ");";
  }

  public static void createInterAd(boolean enabled) {
    calls += "createInterAd(" + enabled + ");";
  }

  public static void showInterAd(boolean enabled) {
    calls += "showInterAd(" + enabled + ");";
  }
}
