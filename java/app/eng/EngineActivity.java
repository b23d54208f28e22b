package eng;

import java.util.ArrayList;
import java.util.List;

/**
 * Stand-in for the engine's activity: the native entries of the renderer,
 * input and lifecycle, and the message box, recorded instead of shown.
 * The native side names this class once, in eng/jni_support.h.
 */
public final class EngineActivity {
    public static final int KEYCODE_BACK = 4;

    /** One entry per call: descriptor first, then the texts. */
    public static final List<String[]> calls = new ArrayList<>();

    private EngineActivity() {}

    public static void showMessageBox(String title, String message, String button1, String button2, String dialogId) {
        calls.add(new String[] {
            "showMessageBox(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
            title, message, button1, button2, dialogId});
    }

    /** Asked by the audio player; no device is handled differently. */
    public static String getDeviceModel() { return "JVM"; }

    // Folder the engine keeps its settings store in; called before nativeInit.
    public static native void nativeSetWritablePath(String path);

    // Renderer: surface created (or re-created) and one frame.
    public static native void nativeInit(int width, int height);
    public static native void nativeRender();

    // Input, in view pixels with the origin top-left as Android gives them.
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    public static native boolean nativeKeyDown(int keyCode);

    // Lifecycle.
    public static native void nativeOnPause();
    public static native void nativeOnResume();

    // Graphics quality picked by the Java side.
    public static native void nativeLowGraphics();
    public static native void nativeNormalGraphics();
    public static native void nativeHighGraphics();
    public static native void nativeExtraHighGraphics();
}
