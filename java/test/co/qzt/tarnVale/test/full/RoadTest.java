package co.qzt.tarnVale.test.full;

import co.qzt.tarnVale.test.common.Check;
import co.qzt.tarnVale.test.common.Probe;
import eng.EngineActivity;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.function.BooleanSupplier;

/**
 * The first launch's road as the phone drives it, through the Java entries alone: tap to start, the promotion
 * screen, slot 1, the map with the opening comic, level 1 won by its route from the pack (its controls tutorial
 * answered by taps), back to the map and to the title by the back key, with the saved state read back from the
 * settings file at each step. Every tap lands on the middle of the real button or door.
 */
public final class RoadTest {
    // The window the routes are made for.
    private static final int W = 480;
    private static final int H = 320;
    private static final int TAP_FINGER = 9;
    // The level: the intro card leaves in its 211th frame; the overlay clock
    // waits at 100 and starts from 0; play begins on the objects' beat of 5
    // frames; the tutorial ends 30 frames after its last tap.
    private static final int INTRO_FRAMES = 211;
    private static final int CLOCK_WAITING = 100;
    private static final int CLOCK_STARTING = 0;
    private static final int BEAT = 5;
    private static final int TUTORIAL_END = 30;
    private static final int SCREEN_CHANGE = 600;

    /** Renders frames until the condition holds, at most `max`; a failure naming `what` if it never does. */
    private static boolean until(String what, BooleanSupplier done, int max) {
        for (int i = 0; i < max; i++) {
            EngineActivity.nativeRender();
            if (done.getAsBoolean()) return true;
        }
        Check.fail(what + ": not within " + max + " frames");
        return false;
    }

    private static boolean there(String node) { return Probe.nodeAt(node).length == 2; }

    private static void tap(float[] at) {
        EngineActivity.nativeTouchesBegin(TAP_FINGER, at[0], at[1]);
        EngineActivity.nativeTouchesEnd(TAP_FINGER, at[0], at[1]);
    }

    /** Waits for the node to take a tap, then taps its middle. */
    private static boolean tapWhenThere(String node) {
        if (!until(node, () -> there(node), SCREEN_CHANGE)) return false;
        tap(Probe.nodeAt(node));
        return true;
    }

    /** Waits for the node to stand still on screen for a few frames, then taps its middle. */
    private static boolean tapAtRest(String node) {
        float[][] last = {null};
        int[] still = {0};
        boolean rests = until(node + " at rest", () -> {
            float[] at = Probe.nodeAt(node);
            still[0] = at.length == 2 && last[0] != null && at[0] == last[0][0] && at[1] == last[0][1] ? still[0] + 1 : 0;
            last[0] = at.length == 2 ? at : null;
            return still[0] >= 5;
        }, SCREEN_CHANGE);
        if (rests) tap(last[0]);
        return rests;
    }

    /** One line of a route: "at TICK down ID X Y" or "at TICK up ID" (window pixels, origin bottom-left). */
    private static final class Touch {
        final int tick, id;
        final boolean down;
        final float x, y;

        Touch(String line) {
            String[] w = line.trim().split("\\s+");
            tick = Integer.parseInt(w[1]);
            down = w[2].equals("down");
            id = Integer.parseInt(w[3]);
            x = down ? Float.parseFloat(w[4]) : 0;
            y = down ? Float.parseFloat(w[5]) : 0;
        }
    }

    private static List<Touch> route(int level) throws IOException {
        List<Touch> touches = new ArrayList<>();
        Path file = Path.of(System.getProperty("mb.assets"), "Routes", "Level" + level + ".txt");
        for (String line : Files.readAllLines(file)) {
            String l = line.trim();
            if (l.isEmpty() || l.startsWith("#")) continue;
            touches.add(new Touch(l));
        }
        return touches;
    }

    /**
     * Plays the level that has run its first frame by its route, to the won screen. The route counts from the
     * level's first frame; a tutorial holds it when the intro card leaves, and the route goes on from the frame
     * play begins. Returns the gold pots taken, -1 when the level was not won.
     */
    private static int playByRoute(List<Touch> route) {
        Map<Integer, float[]> held = new HashMap<>();
        int frame = 1, introEnd = 0, playFrom = 0, offset = 0, next = 0;
        int last = route.get(route.size() - 1).tick;
        while (true) {
            if (playFrom > 0) {
                int tick = frame + 1 - offset;
                for (; next < route.size() && route.get(next).tick == tick; next++) {
                    Touch t = route.get(next);
                    if (t.down) {
                        held.put(t.id, new float[] {t.x, H - t.y});
                        EngineActivity.nativeTouchesBegin(t.id, t.x, H - t.y);
                    } else {
                        float[] at = held.remove(t.id);
                        EngineActivity.nativeTouchesEnd(t.id, at[0], at[1]);
                    }
                }
            }
            EngineActivity.nativeRender();
            frame++;
            int clock = (int) Probe.levelValue("secondTick");
            if (introEnd == 0 && clock != CLOCK_WAITING) {
                introEnd = frame;
                Check.equal("the intro card leaves", INTRO_FRAMES, introEnd);
            }
            if (introEnd > 0 && playFrom == 0 && clock != CLOCK_STARTING && clock != CLOCK_WAITING) {
                playFrom = frame;
                offset = playFrom - introEnd;
                Check.equal("play begins on the beat", 0, offset % BEAT);
                Check.isTrue("the tutorial held the level", offset > 0);
            }
            if (playFrom == 0) {
                float[] at = Probe.nodeAt("tutorial");
                int step = (int) Probe.levelValue("tutorialStep");
                boolean onBeat = (frame + (step == 3 ? TUTORIAL_END + 1 : 1) - introEnd) % BEAT == 0;
                if (at.length == 2 && (step == 1 || step == 2 || onBeat)) tap(at);
            }
            if (Probe.levelValue("levelLost") == 1) {
                Check.fail("level lost at route tick " + (frame - offset));
                return -1;
            }
            if (Probe.levelValue("levelWon") == 1) break;
            if (frame - offset > last + 1200) {
                Check.fail("level not won after its route");
                return -1;
            }
        }
        for (Map.Entry<Integer, float[]> f : held.entrySet())
            EngineActivity.nativeTouchesEnd(f.getKey(), f.getValue()[0], f.getValue()[1]);
        return (int) Probe.levelValue("pots");
    }

    public static void main(String[] argv) {
        Probe.load();
        EngineActivity.nativeSetWritablePath(System.getProperty("mb.work"));
        Probe.useAssets(System.getProperty("mb.assets"));
        EngineActivity.nativeInit(W, H);
        Frames.render(1);

        Check.part("the first launch taps through the promotion screen to the title buttons", () -> {
            Check.equal("first-launch mark cleared", false, Probe.storedBool("realStart", true));
            tapWhenThere("tapToStart");
            Check.isTrue("promotion", until("the promotion screen", () -> Probe.screenIs("promotion"), SCREEN_CHANGE));
            Check.equal("shown once per install", 1, Probe.storedInt("pobbThreePromo", 0));
            tapWhenThere("promotionClose");
            Check.isTrue("title", until("the title buttons", () -> Probe.screenIs("titleReady"), SCREEN_CHANGE));
        });

        Check.part("Play and slot 1 open the map with the opening comic", () -> {
            tapWhenThere("play");
            Check.isTrue("slots", until("the slot screen", () -> Probe.screenIs("slotsReady"), SCREEN_CHANGE));
            tapWhenThere("slot1");
            Check.isTrue("map", until("the map", Probe::mapRunning, SCREEN_CHANGE));
            Check.equal("slot", 1, Probe.storedInt("currentSlot", 0));
            Check.equal("started as a new game", 1, Probe.storedInt("AtempPoints", 0));
            Check.equal("world page", 1, Probe.storedInt("AWorldState", 0));
            Check.isTrue("the opening comic", Probe.screenIs("comicOpen"));
            for (int page = 0; page < 3 && Probe.screenIs("comicOpen"); page++) {
                tap(Probe.nodeAt("comic"));
                tapWhenThere("comicButton");
                Frames.render(2);
            }
            Check.isTrue("comic closed", !Probe.screenIs("comicOpen"));
        });

        Check.part("world 1's door and level 1's door start the level", () -> {
            Check.isTrue("map ready", until("the map taking touches", () -> Probe.screenIs("mapReady"), SCREEN_CHANGE));
            tapAtRest("worldDoor1");
            Check.isTrue("level map", until("the level map",
                    () -> Probe.screenIs("mapReady") && !Probe.screenIs("worldMap"), SCREEN_CHANGE));
            tapAtRest("levelDoor1");
            Check.isTrue("level begins", until("the level's first frame", Probe::levelRunning, SCREEN_CHANGE));
            Check.equal("current level", 1, Probe.storedInt("currentLevel", 0));
            Check.equal("in a level", true, Probe.storedBool("inGame", false));
        });

        int[] score = {0};
        Check.part("level 1 is won by its route, the controls tutorial answered by taps", () -> {
            if (!Probe.levelRunning()) {
                Check.fail("no level runs");
                return;
            }
            int pots;
            try {
                pots = playByRoute(route(1));
            } catch (IOException e) {
                Check.fail("route: " + e);
                return;
            }
            if (pots < 0) return;
            Check.isTrue("bonus", until("the time bonus", () -> Probe.levelValue("bonusCounted") == 1, 3600));
            Check.isTrue("map button", until("the map button", () -> there("mapButton"), SCREEN_CHANGE));
            score[0] = (int) Probe.levelValue("score");
            Check.isTrue("the tutorial is seen", Probe.storedBool("Tutorial", false));
            Check.equal("pots stored at the win", (char) ('0' + pots),
                    Probe.storedString("AGoldtoepfe", "").charAt(1));
        });

        Check.part("the map button and the back key lead back to the title", () -> {
            tapWhenThere("mapButton");
            Check.isTrue("map", until("the map", () -> Probe.screenIs("mapReady"), SCREEN_CHANGE));
            Check.equal("level 2 reached", 2, Probe.storedInt("AtempLevel", 0));
            Check.equal("the score with its bonus", score[0], Probe.storedInt("AtempPoints", 0));
            Check.equal("out of the level", false, Probe.storedBool("inGame", true));
            EngineActivity.nativeKeyDown(EngineActivity.KEYCODE_BACK);
            Check.isTrue("world map", until("the world map",
                    () -> Probe.screenIs("worldMap") && Probe.screenIs("mapReady"), SCREEN_CHANGE));
            EngineActivity.nativeKeyDown(EngineActivity.KEYCODE_BACK);
            Check.isTrue("title", until("the title's slots", () -> Probe.titleScreen() == 1, SCREEN_CHANGE));
            Check.equal("world page kept", 1, Probe.storedInt("AWorldState", 0));
        });

        Check.finish();
    }
}
