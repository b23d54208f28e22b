package co.qzt.tarnVale.test.bare;

import co.qzt.tarnVale.Mossburrow2;
import co.qzt.tarnVale.test.common.Check;
import co.qzt.tarnVale.test.common.Probe;

/**
 * A Java side whose app class has only hideAds and which has no engine
 * activity: every other bridge call is a no-op and the next call works.
 */
public final class MissingMethodsTest {
    private static final String[][] CALLS = {
        {"showAdsJNI", "1"}, {"openExtURLJNI", "https://x"}, {"loadAdsAndScoreloopJNI"},
        {"showMessageBoxJNINew", "m", "t", "a", "b", "3"}, {"openDashboardJNI"}, {"openFacebookJNI"},
        {"postLeaderboardJNI", "0", "1"}, {"postAchievementJNI", "1"}, {"loadInterstitial"},
        {"showInterstitial"}, {"sendLevelAnalytics", "1", "2"}, {"sendLevelSuccessAnalytics", "1"},
        {"setLanguageJNI"},
    };

    public static void main(String[] argv) {
        Probe.load();

        Check.part("missing class or method: no call, nothing pending, next call works", () -> {
            int n = 0;
            for (String[] c : CALLS) {
                String[] args = new String[c.length - 1];
                System.arraycopy(c, 1, args, 0, args.length);
                Check.isTrue(c[0] + ": nothing pending", Probe.call(c[0], args));
                Check.isTrue(c[0] + ": next call", Probe.call("hideAdsJNI", new String[] {c[0]}));
                n++;
                Check.equal(c[0] + ": calls that arrived", n, Mossburrow2.calls.size());
                if (Mossburrow2.calls.size() == n) Check.equal(c[0] + ": marker", c[0], Mossburrow2.calls.get(n - 1)[1]);
            }
            Check.isTrue("many missing calls in one frame", Probe.callMany("openDashboardJNI", new String[0], 10000));
        });

        Check.finish();
    }
}
