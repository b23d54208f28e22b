package co.qzt.tarnVale.test.full;

import co.qzt.tarnVale.Mossburrow2;
import co.qzt.tarnVale.test.common.Check;
import co.qzt.tarnVale.test.common.Probe;
import eng.EngineActivity;
import java.util.Arrays;

/**
 * A level as the phone plays it: going to the background pauses it only while
 * it is being played, and winning the last level ends with the completion
 * message after its comic.
 */
public final class LevelTest {
    private static final String FIVE =
            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

    /** Renders frames until the condition holds, at most `max`; false if it never did. */
    private static boolean framesUntil(java.util.function.BooleanSupplier done, int max) {
        for (int i = 0; i < max; i++) {
            if (done.getAsBoolean()) return true;
            EngineActivity.nativeRender();
        }
        return done.getAsBoolean();
    }

    private static void tap(float[] at) {
        EngineActivity.nativeTouchesBegin(5, at[0], at[1]);
        EngineActivity.nativeTouchesEnd(5, at[0], at[1]);
    }

    public static void main(String[] argv) {
        Probe.load();
        EngineActivity.nativeSetWritablePath(System.getProperty("mb.work"));
        Mossburrow2.deviceLanguage = "GER";
        Probe.useAssets(System.getProperty("mb.assets"));
        EngineActivity.nativeInit(800, 480);
        Frames.render(2);
        // The last level of a slot that has reached it, the controls tutorial seen.
        Probe.setInt("currentLevel", 64);
        Probe.setInt("AtempLevel", 64);
        Probe.setBool("Tutorial", true);
        Probe.recordAudio();

        Check.part("the background during the intro card leaves the level as it is", () -> {
            Check.isTrue("level started", Probe.startLevel());
            Check.isTrue("level live", framesUntil(Probe::levelLive, 200));
            Frames.render(30);
            Check.isTrue("the card blocks play", Probe.levelInputBlocked());
            EngineActivity.nativeOnPause();
            Check.isTrue("no pause menu", !Probe.pauseMenuOpen());
            Check.equal("music", "[]", Arrays.toString(Probe.musicCalls()));
            EngineActivity.nativeOnResume();
            Check.equal("music after", "[]", Arrays.toString(Probe.musicCalls()));
        });

        Check.part("the background during play opens the pause menu and the level comes back paused", () -> {
            Check.isTrue("play runs", framesUntil(() -> !Probe.levelInputBlocked(), 400));
            Frames.render(60);  // the counters have slid in
            Mossburrow2.calls.clear();
            EngineActivity.nativeOnPause();
            Check.isTrue("director paused", Probe.directorPaused());
            Check.isTrue("pause menu open", Probe.pauseMenuOpen());
            Check.equal("music", "[pause]", Arrays.toString(Probe.musicCalls()));
            Check.isTrue("banner shown", Mossburrow2.calls.stream().anyMatch(
                    c -> c[0].equals("showAds(Ljava/lang/String;)V") && c[1].equals("2")));
            EngineActivity.nativeOnResume();
            Check.equal("the music waits for resume", "[pause]", Arrays.toString(Probe.musicCalls()));
            int clock = Probe.levelTimeLeft();
            Frames.render(200);
            Check.equal("the clock stands still", clock, Probe.levelTimeLeft());
            Check.isTrue("still open", Probe.pauseMenuOpen());

            tap(Probe.overlayButtonAt("resume"));
            Check.equal("resume restarts the music", "[pause, resume]", Arrays.toString(Probe.musicCalls()));
            Check.isTrue("play runs again", framesUntil(() -> !Probe.levelInputBlocked(), 60));
            Check.isTrue("menu closed", !Probe.pauseMenuOpen());
        });

        Check.part("winning the last level ends with the completion message after its comic", () -> {
            EngineActivity.calls.clear();
            Probe.winLevel();
            Check.isTrue("the comic after the bonus", framesUntil(Probe::storyShown, 900));
            Frames.render(2);
            tap(new float[] {400, 240});  // the page at once, and its close button
            Frames.render(2);
            float[] close = Probe.overlayButtonAt("storyClose");
            Check.equal("close button", 2, close.length);
            Check.equal("no message before the comic is closed", 0, EngineActivity.calls.size());
            tap(close);
            Frames.render(3);
            Check.isTrue("comic gone", !Probe.storyShown());
            Check.equal("message box calls", 1, EngineActivity.calls.size());
            if (EngineActivity.calls.size() == 1) {
                Check.equal("completion message", Arrays.toString(new String[] {"showMessageBox" + FIVE,
                        "Herzlichen Glückwunsch!", "Du hast Mossburrow 2 durchgespielt!", "Cool :)", "NIL", "2"}),
                        Arrays.toString(EngineActivity.calls.get(0)));
            }
            Check.isTrue("the end story is seen", Probe.storedBool("AendStory", false));
        });

        Check.finish();
    }
}
