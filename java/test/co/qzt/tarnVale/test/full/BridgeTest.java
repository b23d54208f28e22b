package co.qzt.tarnVale.test.full;

import co.qzt.tarnVale.Mossburrow2;
import eng.EngineActivity;
import co.qzt.tarnVale.test.common.Check;
import co.qzt.tarnVale.test.common.Probe;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;

/** Every call from the core to the Java side, and the language and version answers. */
public final class BridgeTest {
    private static final String ONE = "(Ljava/lang/String;)V";
    private static final String TWO = "(Ljava/lang/String;Ljava/lang/String;)V";
    private static final String FIVE =
            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

    private static final String GERMAN = "Gefällt dir Mossburrow 2? Überall grün, schöne Grüße – Spaß!";
    private static final String FRENCH = "Vous aimez Mossburrow 2 ? Très bien, à bientôt ! Ça, élève, œuvre, « où » €";

    private static String[] texts(String... t) { return t; }

    /** One bridge function, the texts it is given, and what the Java side must receive. */
    private static final class Row {
        final String function;
        final String[] args;
        final boolean onEngineActivity;
        final String[] expected;  // descriptor, then texts; null: no call at all

        Row(String function, String[] args, boolean onEngineActivity, String... expected) {
            this.function = function;
            this.args = args;
            this.onEngineActivity = onEngineActivity;
            this.expected = expected.length == 0 ? null : expected;
        }
    }

    private static List<Row> rows() {
        return Arrays.asList(
                new Row("showAdsJNI", texts("2"), false, "showAds" + ONE, "2"),
                new Row("hideAdsJNI", texts("Haha"), false, "hideAds" + ONE, "Haha"),
                new Row("openExtURLJNI", texts("market://details?id=x&l=ü"), false, "openURL" + ONE,
                        "market://details?id=x&l=ü"),
                new Row("loadAdsAndScoreloopJNI", texts(), false, "loadAdsAndScoreloop()V"),
                new Row("openDashboardJNI", texts(), false, "openDashboard()V"),
                new Row("openFacebookJNI", texts(), false, "openFacebook()V"),
                new Row("postLeaderboardJNI", texts("3", "1234"), false, "postLeaderboard" + TWO, "3", "1234"),
                new Row("postAchievementJNI", texts("9"), false, "postAchievement" + ONE, "9"),
                new Row("loadInterstitial", texts(), false, "loadInterstitial()V"),
                new Row("showInterstitial", texts(), false, "showInterstitial()V"),
                new Row("sendLevelAnalytics", texts("12", "7"), false, "sendLevelAnalytics" + TWO, "12", "7"),
                new Row("sendLevelSuccessAnalytics", texts("5"), false, "sendLevelSuccessAnalytics" + ONE, "5"),
                // message first in the core, title first on the Java side
                new Row("showMessageBoxJNINew", texts("Rate us?", "Mossburrow 2", "Yes", "Later", "3"), true,
                        "showMessageBox" + FIVE, "Mossburrow 2", "Rate us?", "Yes", "Later", "3"),
                new Row("showMessageBoxJNINew", texts(GERMAN, "Glückwunsch", "Schließen", "NIL", "2"), true,
                        "showMessageBox" + FIVE, "Glückwunsch", GERMAN, "Schließen", "NIL", "2"),
                new Row("showMessageBoxJNINew", texts(FRENCH, "Félicitations", "Oui", "Non", "4"), true,
                        "showMessageBox" + FIVE, "Félicitations", FRENCH, "Oui", "Non", "4"),
                new Row("showMessageBoxJNINew", texts(FRENCH, null, "Oui", "Non", "4"), true,
                        "showMessageBox" + FIVE, "", FRENCH, "Oui", "Non", "4"),
                new Row("showMessageBoxJNINew", texts(null, "Titre", "Oui", "Non", "4"), true));
    }

    private static void clearCalls() {
        Mossburrow2.calls.clear();
        EngineActivity.calls.clear();
    }

    public static void main(String[] argv) {
        Probe.load();
        EngineActivity.nativeSetWritablePath(System.getProperty("mb.work"));

        Check.part("every bridge function arrives with its method, signature and texts", () -> {
            for (Row r : rows()) {
                clearCalls();
                String what = r.function + Arrays.toString(r.args);
                Check.isTrue(what + ": no exception pending", Probe.call(r.function, r.args));
                List<String[]> none = Collections.emptyList();
                List<String[]> expected = r.expected == null ? none : Collections.singletonList(r.expected);
                Check.calls(what + " on the app class", r.onEngineActivity ? none : expected, Mossburrow2.calls);
                Check.calls(what + " on the engine activity", r.onEngineActivity ? expected : none,
                        EngineActivity.calls);
            }
        });

        Check.part("a Java method that throws leaves nothing pending, and the next call works", () -> {
            clearCalls();
            Mossburrow2.throwNext = true;
            Check.isTrue("cleared after the throw", Probe.call("postAchievementJNI", texts("8")));
            Check.isTrue("next call", Probe.call("postAchievementJNI", texts("6")));
            Check.equal("both arrived", 2, Mossburrow2.calls.size());
        });

        Check.part("10,000 bridge calls in one native frame", () -> {
            clearCalls();
            Check.isTrue("leaderboards", Probe.callMany("postLeaderboardJNI", texts("0", "99"), 10000));
            Check.isTrue("message boxes", Probe.callMany("showMessageBoxJNINew", texts("m", "t", "a", "b", "3"), 10000));
            Check.equal("app calls", 10000, Mossburrow2.calls.size());
            Check.equal("message boxes", 10000, EngineActivity.calls.size());
        });

        Check.part("the language request is answered through the language entry, without a flush", () -> {
            clearCalls();
            Probe.flush();
            Mossburrow2.deviceLanguage = "FRA";
            Check.isTrue("request", Probe.call("setLanguageJNI", texts()));
            Check.equal("request arrived", 1, Mossburrow2.calls.size());
            Check.equal("live", "FRA", Probe.getString("Language", ""));
            Check.equal("not yet on disk", "", Probe.storedString("Language", ""));
            Probe.flush();
            Check.equal("on disk after the next flush", "FRA", Probe.storedString("Language", ""));
        });

        Check.part("the language and version entries store without a flush and ignore null", () -> {
            Mossburrow2.nativeSetLanguage("GER");
            Mossburrow2.nativeSetVersionCode("7");
            Check.equal("language", "GER", Probe.getString("Language", ""));
            Check.equal("version", "7", Probe.getString("getCurrentVersion", ""));
            Check.equal("language not on disk", "FRA", Probe.storedString("Language", ""));
            Check.equal("version not on disk", "", Probe.storedString("getCurrentVersion", ""));
            Mossburrow2.nativeSetLanguage(null);
            Mossburrow2.nativeSetVersionCode(null);
            Check.equal("language kept", "GER", Probe.getString("Language", ""));
            Check.equal("version kept", "7", Probe.getString("getCurrentVersion", ""));
            Mossburrow2.nativeSetLanguage("ÉŒ");
            Check.equal("accented answer", "ÉŒ", Probe.getString("Language", ""));
        });

        Check.finish();
    }
}
