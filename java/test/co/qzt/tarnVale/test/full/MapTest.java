package co.qzt.tarnVale.test.full;

import co.qzt.tarnVale.Mossburrow2;
import co.qzt.tarnVale.test.common.Check;
import co.qzt.tarnVale.test.common.Probe;
import eng.EngineActivity;
import java.util.Collections;

/** A level started from a door of the map, as the phone drives it: touches in, the banner call out. */
public final class MapTest {
    private static final int WIDTH = 800;
    private static final int HEIGHT = 480;
    private static final String ONE = "(Ljava/lang/String;)V";

    /** View pixels (origin top-left) of a design point of the 480 x 320 space. */
    private static float viewX(float designX) { return designX * WIDTH / 480f; }
    private static float viewY(float designY) { return HEIGHT - designY * HEIGHT / 320f; }

    public static void main(String[] argv) {
        Probe.load();
        Probe.useAssets(System.getProperty("mb.assets"));
        EngineActivity.nativeSetWritablePath(System.getProperty("mb.work"));
        Mossburrow2.deviceLanguage = "ENG";
        EngineActivity.nativeInit(WIDTH, HEIGHT);
        EngineActivity.nativeRender();

        Check.part("a continued slot opens the level map of its highest world and shows the banner", () -> {
            Probe.setInt("currentSlot", 1);
            Probe.setInt("AtempLevel", 35);  // world 5, doors 1 to 3
            Mossburrow2.calls.clear();
            Check.isTrue("map opened", Probe.openMap(1));
            Frames.render(2);
            Check.calls("app calls", Collections.singletonList(new String[] {"showAds" + ONE, "1"}), Mossburrow2.calls);
        });

        Check.part("door 3 of world 5 stores level 35, hides the banner and starts the level through the grid", () -> {
            Mossburrow2.calls.clear();
            // The page's layer rests 5 design units right; door 3 stands at (300, 180).
            float x = viewX(5 + 300), y = viewY(180);
            EngineActivity.nativeTouchesBegin(0, x, y);
            EngineActivity.nativeTouchesEnd(0, x, y);
            Check.calls("app calls", Collections.singletonList(new String[] {"hideAds" + ONE, "Haha"}), Mossburrow2.calls);
            Check.equal("current level on disk", 35, Probe.storedInt("currentLevel", 0));
            Frames.render(60);
            Check.isTrue("the grid still covers the change", !Probe.levelSceneRunning());
            Frames.render(40);
            Check.isTrue("the level scene runs", Probe.levelSceneRunning());
        });

        Check.finish();
    }
}
