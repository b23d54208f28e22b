package co.qzt.tarnVale.test.full;

import eng.EngineActivity;

/** Frames drawn as the phone's render thread draws them. */
final class Frames {
    private Frames() {}

    static void render(int n) {
        for (int i = 0; i < n; i++) EngineActivity.nativeRender();
    }
}
