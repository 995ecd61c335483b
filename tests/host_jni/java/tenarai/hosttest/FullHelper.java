package tenarai.hosttest;

/** Plays the host helper that opens addresses outside the game. */
public final class FullHelper {
  public static String lastUri = "";

  private FullHelper() {}

  public static void openUri(String uri) {
    FullActivity.calls += "openUri;";
    lastUri = new String(uri.toCharArray());
    Probe.track(uri);
  }
}
