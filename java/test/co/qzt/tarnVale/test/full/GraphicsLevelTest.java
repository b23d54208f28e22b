package co.qzt.tarnVale.test.full;

import co.qzt.tarnVale.Mossburrow2;
import co.qzt.tarnVale.test.common.Check;
import co.qzt.tarnVale.test.common.Probe;
import eng.EngineActivity;

/** The graphics entries while a level runs: the level takes the level at once and stores it. */
public final class GraphicsLevelTest {
    public static void main(String[] argv) {
        Probe.load();
        EngineActivity.nativeSetWritablePath(System.getProperty("mb.work"));
        Mossburrow2.deviceLanguage = "ENG";
        Probe.useAssets(System.getProperty("mb.assets"));
        EngineActivity.nativeInit(800, 480);
        EngineActivity.nativeRender();

        Check.part("a level is running at the first start's graphics level", () -> {
            Check.isTrue("level started", Probe.startLevel());
            // Through the tile-grid transition into the level.
            for (int i = 0; i < 100 && !Probe.levelRunning(); i++) EngineActivity.nativeRender();
            for (int i = 0; i < 90; i++) EngineActivity.nativeRender();
            Check.isTrue("level running", Probe.levelRunning());
            Check.equal("graphics level", 3, Probe.levelGraphics());
            Check.isTrue("backgrounds shown", Probe.levelBackgroundsShown());
        });

        Check.part("low graphics drops the backgrounds and clouds of the running level", () -> {
            EngineActivity.nativeLowGraphics();
            Check.equal("graphics level", 1, Probe.levelGraphics());
            Check.isTrue("backgrounds hidden", !Probe.levelBackgroundsShown());
            Check.isTrue("clouds hidden", !Probe.levelCloudsShown());
            Check.equal("stored and flushed", 1, Probe.storedInt("performanceLevel", 0));
            EngineActivity.nativeRender();
        });

        Check.part("normal graphics brings the clouds back, extra high the backgrounds", () -> {
            EngineActivity.nativeNormalGraphics();
            Check.isTrue("clouds shown", Probe.levelCloudsShown());
            Check.isTrue("backgrounds still hidden", !Probe.levelBackgroundsShown());
            EngineActivity.nativeExtraHighGraphics();
            Check.equal("graphics level", 4, Probe.levelGraphics());
            Check.isTrue("backgrounds shown", Probe.levelBackgroundsShown());
            Check.equal("stored and flushed", 4, Probe.storedInt("performanceLevel", 0));
            EngineActivity.nativeRender();
            Check.isTrue("still running", Probe.levelRunning());
        });

        Check.finish();
    }
}
