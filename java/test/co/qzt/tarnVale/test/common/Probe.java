package co.qzt.tarnVale.test.common;

/**
 * Test-only view into the native library: calls its bridge functions by name
 * and reads the engine state that the Java side cannot see.
 */
public final class Probe {
    private Probe() {}

    /** Loads the game library as the app does, then the probe beside it. */
    public static void load() {
        System.loadLibrary("mossburrow2");
        System.loadLibrary("mossburrow2_probe");
    }

    /** What the game library's load entry answers. */
    public static native int loadVersion();

    /**
     * Calls one bridge function of the core with the texts (null allowed).
     * True when no Java exception is pending afterwards.
     */
    public static native boolean call(String function, String[] args);
    /** The same call `times` times within one native frame. */
    public static native boolean callMany(String function, String[] args, int times);

    // The live settings store.
    public static native int getInt(String key, int def);
    public static native boolean getBool(String key, boolean def);
    public static native String getString(String key, String def);
    public static native void flush();
    public static native void setInt(String key, int value);
    public static native void setBool(String key, boolean value);
    public static native void setString(String key, String value);
    // What the store's file holds (read through a second store).
    public static native int storedInt(String key, int def);
    public static native boolean storedBool(String key, boolean def);
    public static native String storedString(String key, String def);

    // Engine and application state.
    public static native double animationInterval();
    public static native float contentScale();
    public static native boolean displayStats();
    public static native boolean directorPaused();
    public static native float frameWidth();
    public static native float frameHeight();
    public static native long delegateId();
    public static native long runningSceneId();
    public static native boolean titleLayerExists();
    public static native boolean titleSceneRunning();
    public static native void clearTitleLayer();
    /** Replaces the running scene by the map in an entry state, through the scene routes. */
    public static native boolean openMap(int state);
    /** The level scene is the running scene (no transition under way). */
    public static native boolean levelSceneRunning();
    /** Times "event_come_to_foreground" was posted since the probe loaded. */
    public static native int foregroundNotices();
    /** Puts a recording backend under the audio player. */
    public static native void recordAudio();
    /** Puts a layer into the running scene that writes down the touches and back keys it gets. */
    public static native void recordInput();
    /** What it got: "began 0 100,430" (engine pixels, origin bottom-left), "back". */
    public static native String[] inputCalls();
    /** Music calls seen by the audio player ("pause", "resume"), oldest first. */
    public static native String[] musicCalls();

    // Scenes.
    /** Pictures, sheets and sounds from this folder (the pack the build made). */
    public static native void useAssets(String dir);
    /** Replaces the running scene by a new title menu, from the next frame on. */
    public static native void openTitle();
    /** The live title menu's screen (0 title, 1 slots, 2 options, 3 credits), or -1. */
    public static native int titleScreen();
    public static native int sceneStackSize();
    /** The map's layer is live and its scene runs (no transition). */
    public static native boolean mapRunning();

    // A level being played.
    /** Starts a level scene for "currentLevel" as a map door does; false when none could be made. */
    public static native boolean startLevel();
    public static native boolean levelLive();
    /** True also with no level live. */
    public static native boolean levelInputBlocked();
    public static native boolean pauseMenuOpen();
    /** The level clock's seconds, -1 with no level live. */
    public static native int levelTimeLeft();
    /** The level scene's win step: the overlay's won screen. */
    public static native void winLevel();
    /** The won screen shows a story comic. */
    public static native boolean storyShown();
    /** The middle of "resume" or "storyClose" in view pixels (x, y from the top left); empty when not there. */
    public static native float[] overlayButtonAt(String name);

    // A level of the generated pack played by the probe alone, without the app around it.
    /** Builds and runs the level with slot A's reached level and health; true once its intro is over. */
    public static native boolean openLevel(String packDir, int level, int reached, int health);
    /** Steps the running level by ticks of 1/60 s. */
    public static native void levelTicks(int ticks);
    public static native void closeLevel();
    /** "playerFrame", "levelLost" (1 or 0), "health", "mapX"; -1 for anything else. */
    public static native float levelValue(String name);
    /** "timeLeft", "secondTick", "feetY", "hazardAtFeet" (an "Items" tile under the player's left foot). */
    public static native void setLevelValue(String name, float value);
    // The level's graphics.
    public static native boolean levelRunning();
    /** The live level's graphics level; -1 without a level. */
    public static native int levelGraphics();
    public static native boolean levelBackgroundsShown();
    public static native boolean levelCloudsShown();

    // The road through the screens.
    /**
     * The middle of a node of the running screen while a tap reaches it, in view pixels (x, y from the top left);
     * empty otherwise: "tapToStart", "play", "slot1", "promotionClose", "comic", "comicButton", "worldDoor1",
     * "pageDot1", "levelPage1", "levelDoor1", "tutorial" (the tutorial step or hint picture shown), "next",
     * "mapButton".
     */
    public static native float[] nodeAt(String name);
    /** "titleReady", "slotsReady", "promotion", "mapReady", "worldMap", "comicOpen". */
    public static native boolean screenIs(String name);
}
