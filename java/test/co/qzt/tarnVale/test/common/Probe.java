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

    // The level scene.
    /** Builds a level scene of "currentLevel" and runs it from the next frame on. */
    public static native void startLevel();
    public static native boolean levelRunning();
    /** The live level's graphics level; -1 without a level. */
    public static native int levelGraphics();
    public static native boolean levelBackgroundsShown();
    public static native boolean levelCloudsShown();
}
