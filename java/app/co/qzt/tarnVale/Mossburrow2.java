package co.qzt.tarnVale;

import java.util.ArrayList;
import java.util.List;

/**
 * Stand-in for the app's activity: every service the native core calls,
 * recorded with its descriptor and arguments instead of served.
 */
public final class Mossburrow2 {
    /** One entry per call: descriptor first ("postAchievement(Ljava/lang/String;)V"), then the texts. */
    public static final List<String[]> calls = new ArrayList<>();
    /** When set, the next call is recorded and then throws. */
    public static boolean throwNext = false;
    /** What setLanguage answers with; null answers with a null string. */
    public static String deviceLanguage = "GER";
    /** Runs inside setLanguage before the answer goes back. */
    public static Runnable onSetLanguage = null;

    private Mossburrow2() {}

    public static native void nativeSetLanguage(String language);
    public static native void nativeSetVersionCode(String versionCode);

    private static void record(String descriptor, String... args) {
        String[] entry = new String[args.length + 1];
        entry[0] = descriptor;
        System.arraycopy(args, 0, entry, 1, args.length);
        calls.add(entry);
        if (throwNext) {
            throwNext = false;
            throw new IllegalStateException("thrown by " + descriptor);
        }
    }

    public static void showAds(String placement) { record("showAds(Ljava/lang/String;)V", placement); }
    public static void hideAds(String text) { record("hideAds(Ljava/lang/String;)V", text); }
    public static void openURL(String url) { record("openURL(Ljava/lang/String;)V", url); }
    public static void loadAdsAndScoreloop() { record("loadAdsAndScoreloop()V"); }
    public static void openDashboard() { record("openDashboard()V"); }
    public static void openFacebook() { record("openFacebook()V"); }
    public static void postLeaderboard(String id, String value) {
        record("postLeaderboard(Ljava/lang/String;Ljava/lang/String;)V", id, value);
    }
    public static void postAchievement(String id) { record("postAchievement(Ljava/lang/String;)V", id); }
    public static void loadInterstitial() { record("loadInterstitial()V"); }
    public static void showInterstitial() { record("showInterstitial()V"); }
    public static void sendLevelAnalytics(String level, String progress) {
        record("sendLevelAnalytics(Ljava/lang/String;Ljava/lang/String;)V", level, progress);
    }
    public static void sendLevelSuccessAnalytics(String level) {
        record("sendLevelSuccessAnalytics(Ljava/lang/String;)V", level);
    }
    public static void setLanguage() {
        record("setLanguage()V");
        if (onSetLanguage != null) onSetLanguage.run();
        nativeSetLanguage(deviceLanguage);
    }
}
