package tenarai.hosttest;

/**
 * A host activity of another version: no getAppVersion and no showAd, a showInterAd of another signature, a
 * createInterAd that fails, and a getAppId that has no answer.
 */
public final class PartialActivity {
  public static String calls = "";

  private PartialActivity() {}

  public static String getAppId() {
    calls += "getAppId;";
    return null;
  }

  public static void createInterAd(boolean enabled) {
    calls += "createInterAd(" + enabled + ");";
    throw new IllegalStateException("no advert provider");
  }

  public static void showInterAd(int times) {
    calls += "showInterAd(" + times + ");";
  }
}
