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

    // A level of the generated pack played without the app around it.
    /** Builds and runs the level with slot A's reached level and health; true once its intro is over. */
    public static native boolean openLevel(String packDir, int level, int reached, int health);
    /** Steps the running level by ticks of 1/60 s. */
    public static native void levelTicks(int ticks);
    public static native void closeLevel();
    /** "playerFrame", "levelLost" (1 or 0), "health", "mapX"; -1 for anything else. */
    public static native float levelValue(String name);
    /** "timeLeft", "secondTick", "feetY", "hazardAtFeet" (an "Items" tile under the player's left foot). */
    public static native void setLevelValue(String name, float value);
}
