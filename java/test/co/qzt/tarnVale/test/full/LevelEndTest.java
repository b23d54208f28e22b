package co.qzt.tarnVale.test.full;

import co.qzt.tarnVale.Mossburrow2;
import co.qzt.tarnVale.test.common.Check;
import co.qzt.tarnVale.test.common.Probe;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/** A lost level reports itself once to the analytics and shows the ad, whichever road it was lost by. */
public final class LevelEndTest {
    private static final String ANALYTICS = "sendLevelAnalytics(Ljava/lang/String;Ljava/lang/String;)V";
    private static final String ADS = "showAds(Ljava/lang/String;)V";
    private static final int LEVEL = 2;
    private static final int REACHED = 5;

    /** The recorded calls of one method, with the texts in `only` when given. */
    private static List<String[]> calls(String descriptor, String only) {
        List<String[]> found = new ArrayList<>();
        for (String[] c : Mossburrow2.calls)
            if (c[0].equals(descriptor) && (only == null || c[1].equals(only))) found.add(c);
        return found;
    }

    // The level's own banner is "Haha"; the lost screen shows its own ("3").
    private static void expectOneReport(String when, String progress) {
        Check.calls(when + ": analytics", Arrays.asList(new String[][] {{ANALYTICS, String.valueOf(REACHED), progress}}),
                calls(ANALYTICS, null));
        Check.calls(when + ": the level's ad", Arrays.asList(new String[][] {{ADS, "Haha"}}), calls(ADS, "Haha"));
        Check.calls(when + ": the lost screen's ad", Arrays.asList(new String[][] {{ADS, "3"}}), calls(ADS, "3"));
    }

    /** One road to the lost level: `provoke` sets it up, the next frames run it. */
    private static void road(String name, int health, Runnable provoke) {
        Check.part(name, () -> {
            Check.isTrue("level opened", Probe.openLevel(System.getProperty("mb.assets"), LEVEL, REACHED, health));
            // Progress is 13 less the tiles the map has moved left, cut toward
            // zero: 13 while it is less than a tile left of its origin.
            float mapX = Probe.levelValue("mapX");
            Check.isTrue("map within a tile of its origin: " + mapX, mapX > -27f && mapX <= 0f);
            String progress = "13";
            Mossburrow2.calls.clear();
            provoke.run();
            Probe.levelTicks(2);
            expectOneReport("after the road", progress);
            Check.equal("lost", 1f, Probe.levelValue("levelLost"));
            Check.equal("dead picture", 7f, Probe.levelValue("playerFrame"));
            // Another road later in the same level changes nothing.
            Probe.setLevelValue("feetY", -1000f);
            Probe.setLevelValue("timeLeft", 0f);
            Probe.setLevelValue("secondTick", 61f);
            Probe.levelTicks(120);
            expectOneReport("two seconds on", progress);
            Probe.closeLevel();
        });
    }

    public static void main(String[] argv) {
        Probe.load();
        Probe.recordAudio();

        road("no health left: the last health point lost on a hazard", 1,
                () -> Probe.setLevelValue("hazardAtFeet", 74f));
        road("below the map", 2, () -> Probe.setLevelValue("feetY", -1000f));
        road("the time runs out", 2, () -> {
            // The overlay's clock: its next frame ends the last second.
            Probe.setLevelValue("timeLeft", 0f);
            Probe.setLevelValue("secondTick", 61f);
        });

        Check.finish();
    }
}
