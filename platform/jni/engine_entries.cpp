// The engine's entries that the Java activity calls: where the settings
// live, the renderer's start and frame, touches, the back key, pause and
// resume. They all run on the GL thread, as the activity calls them.
#include <EGL/egl.h>

#include <memory>
#include <string>
#include <vector>

#include "eng/application.h"
#include "eng/director.h"
#include "eng/gl_renderer.h"
#include "eng/gl_view.h"
#include "eng/jni_support.h"
#include "eng/log.h"
#include "eng/notification_center.h"
#include "eng/render_queue.h"
#include "eng/settings.h"
#include "eng/texture_cache.h"
#include "eng/touch_dispatcher.h"
#include "platform/jni/entries.h"

namespace {

// The game counts its motion per frame and is made for 60 frames a second.
constexpr float kTickSeconds = 1.f / 60.f;
constexpr jint kKeycodeBack = 4;

std::unique_ptr<eng::Application> g_app;
// Made only where a GL context is current: the activity's GL thread does
// that; a JVM without a surface (tests) runs the game without drawing.
std::unique_ptr<eng::GlRenderer> g_renderer;
eng::RenderQueue g_frame;

bool glContextCurrent() { return eglGetCurrentContext() != EGL_NO_CONTEXT; }

void startRenderer(int width, int height) {
    if (!glContextCurrent()) return;
    if (!g_renderer) g_renderer = std::make_unique<eng::GlRenderer>();
    // restore(): a new context after a lost one; shaders and buffers are made
    // anew and every texture uploads again on its next draw.
    const bool ok = g_renderer->isReady() ? g_renderer->restore() : g_renderer->init();
    if (!ok) {
        eng::log("renderer: %s", g_renderer->lastError().c_str());
        g_renderer.reset();
        return;
    }
    g_renderer->setFrameSize(width, height);
    eng::GLView::shared()->setOpenGLReady(true);
}

// Android's view pixels (origin top-left) to the engine's window pixels.
eng::RawTouch toEngine(jint id, jfloat x, jfloat y) {
    const float height = eng::GLView::shared()->frameSize().height;
    return {static_cast<int>(id), eng::Vec2(x, height - y)};
}

std::vector<eng::RawTouch> toEngine(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
    std::vector<eng::RawTouch> touches;
    if (!ids || !xs || !ys) return touches;
    const jsize n = env->GetArrayLength(ids);
    if (env->GetArrayLength(xs) < n || env->GetArrayLength(ys) < n) return touches;
    std::vector<jint> id(static_cast<size_t>(n));
    std::vector<jfloat> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    env->GetIntArrayRegion(ids, 0, n, id.data());
    env->GetFloatArrayRegion(xs, 0, n, x.data());
    env->GetFloatArrayRegion(ys, 0, n, y.data());
    for (size_t i = 0; i < id.size(); ++i) touches.push_back(toEngine(id[i], x[i], y[i]));
    return touches;
}

}  // namespace

namespace entries {

void setWritablePath(JNIEnv* env, jclass, jstring path) {
    if (!path) return;
    const std::string file = eng::jni::toUtf8(env, path) + "/settings.db";
    if (!eng::Settings::shared().open(file)) eng::log("settings: %s not usable, kept in memory", file.c_str());
}

void rendererInit(JNIEnv*, jclass, jint width, jint height) {
    eng::Director& director = eng::Director::instance();
    if (director.glView()) {
        // The GL context was lost and made anew while the app lived: only GL
        // comes back, textures from their files; the scenes stay as they were.
        startRenderer(width, height);
        eng::TextureCache::shared().reloadAllTextures();
        eng::NotificationCenter::shared().post("event_come_to_foreground");
        return;
    }
    eng::GLView::shared()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    director.setWinSize(eng::Size(static_cast<float>(width), static_cast<float>(height)));
    startRenderer(width, height);
    g_app = eng::createApplication();
    if (!g_app->run()) eng::log("application: launch failed");
}

void render(JNIEnv*, jclass) {
    if (!g_app) return;
    eng::Director& director = eng::Director::instance();
    director.tick(kTickSeconds);
    director.visit(g_frame);
    if (g_renderer && glContextCurrent()) g_renderer->render(g_frame);
}

void touchesBegin(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    eng::Director::instance().touchDispatcher().touchesBegan({toEngine(id, x, y)});
}

void touchesEnd(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    eng::Director::instance().touchDispatcher().touchesEnded({toEngine(id, x, y)});
}

void touchesMove(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    eng::Director::instance().touchDispatcher().touchesMoved(toEngine(env, ids, xs, ys));
}

void touchesCancel(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    eng::Director::instance().touchDispatcher().touchesCancelled(toEngine(env, ids, xs, ys));
}

jboolean keyDown(JNIEnv*, jclass, jint keyCode) {
    if (keyCode != kKeycodeBack) return JNI_FALSE;
    eng::Director::instance().touchDispatcher().keyBackClicked();
    return JNI_TRUE;
}

void onPause(JNIEnv*, jclass) {
    if (g_app) g_app->applicationDidEnterBackground();
}

void onResume(JNIEnv*, jclass) {
    if (g_app) g_app->applicationWillEnterForeground();
}

}  // namespace entries
