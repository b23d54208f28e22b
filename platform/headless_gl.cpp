/*
 * Builds an OpenGL ES 2.0 context that draws into a texture instead of a window. create() goes
 * from display to config to context to framebuffer and stores the handles as it gets them, so a
 * later failure can go through fail() and destroy() and leave nothing half made. resize() swaps
 * the framebuffer under a living context, and endFrame() paces the driver with fences. Objects
 * share the display through the count in g_displayUsers.
 */
#include "platform/headless_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <dlfcn.h>

#include <cstdio>

namespace mb {

namespace {

// Contexts share one display; the last one to go terminates it.
int g_displayUsers = 0;

const char* eglErrorName(EGLint e) {
    switch (e) {
        case EGL_SUCCESS: return "EGL_SUCCESS";
        case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ACCESS: return "EGL_BAD_ACCESS";
        case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
        case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
        case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
        case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
        case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
        case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
        default: return "EGL error";
    }
}

// eglGetError() also resets the error, so it is read once, before other EGL calls. When a call
// succeeds but finds nothing, as eglChooseConfig may with a count of 0, the text says EGL_SUCCESS,
// 0x3000.
std::string eglFailure(const char* what) {
    char buf[128];
    const EGLint e = eglGetError();
    std::snprintf(buf, sizeof buf, "%s failed (%s, 0x%04x)", what, eglErrorName(e), unsigned(e));
    return buf;
}

}  // namespace

#ifdef MB_KEEP_GL_DRIVER
// The sanitizers' hook on dynamic thread-local storage trips over the
// driver's: the leak check at exit then crashes in its own tracer, at
// random. The driver's threads hold no allocations of ours.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

void keepGlDriverResident() {
#ifdef MB_KEEP_GL_DRIVER
    static bool done = false;
    if (done) return;
    done = true;
    // Deliberately never closed.
    (void)dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
#endif
}

// Leaves the object without a context and returns false, so callers can return its result
// directly. An eglFailure() argument is evaluated before the call, hence before the EGL calls in
// destroy() can replace the error code.
bool HeadlessGl::fail(const std::string& why) {
    error_ = why;
    destroy();
    error_ = why;
    return false;
}

bool HeadlessGl::create(int width, int height) {
    destroy();
    error_.clear();
    if (width <= 0 || height <= 0) return fail("window size must be positive");
    keepGlDriverResident();

    // The default display needs a window system; the surfaceless platform
    // does not.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return fail("eglGetPlatformDisplayEXT is missing");
    EGLDisplay dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (dpy == EGL_NO_DISPLAY) return fail(eglFailure("eglGetPlatformDisplayEXT(surfaceless)"));
    if (!eglInitialize(dpy, nullptr, nullptr)) return fail(eglFailure("eglInitialize"));
    // Stored and counted together, straight after eglInitialize: destroy() lowers the count only
    // when display_ is set, so the failures above leave it alone and the ones below undo it.
    display_ = dpy;
    ++g_displayUsers;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(eglFailure("eglBindAPI"));

    // Without EGL_SURFACE_TYPE, EGL would look for configs that can draw to windows, its default.
    // No pbuffer is made here.
    const EGLint configAttrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                  EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                  EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(dpy, configAttrs, &config, 1, &count) || count < 1)
        return fail(eglFailure("eglChooseConfig(ES2, RGBA8)"));
    const EGLint contextAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttrs);
    if (ctx == EGL_NO_CONTEXT) return fail(eglFailure("eglCreateContext(ES 2)"));
    // Stored before it is made current, so that fail() destroys it if that step goes wrong.
    context_ = ctx;
    if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx))
        return fail(eglFailure("eglMakeCurrent(surfaceless)"));
    if (!makeFramebuffer(width, height)) return false;
    return true;
}

// Needs the context current, and leaves the new framebuffer bound, its viewport at full size and
// its contents opaque black.
bool HeadlessGl::makeFramebuffer(int width, int height) {
    // An RGBA8 texture as colour buffer: core ES 2.0, unlike RGBA8 renderbuffers.
    GLuint tex = 0, fbo = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Core ES 2.0 can sample a texture whose sides are not powers of two, such as 960x640, only
    // with clamped edges and a filter without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    // The names are stored before the status check, so that fail() can delete them through
    // destroy() when the framebuffer is incomplete.
    colorTexture_ = tex;
    framebuffer_ = fbo;
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "framebuffer %dx%d incomplete (0x%04x)", width, height, unsigned(status));
        return fail(buf);
    }
    width_ = width;
    height_ = height;
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void HeadlessGl::dropFramebuffer() {
    if (framebuffer_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLuint fbo = framebuffer_;
        glDeleteFramebuffers(1, &fbo);
    }
    if (colorTexture_) {
        GLuint tex = colorTexture_;
        glDeleteTextures(1, &tex);
    }
    framebuffer_ = 0;
    colorTexture_ = 0;
}

// A bad size only sets the error and keeps the old framebuffer, while an incomplete new
// framebuffer costs the whole context, since makeFramebuffer() ends in fail(). An unchanged size
// returns early and keeps the contents.
bool HeadlessGl::resize(int width, int height) {
    if (!isValid()) return fail("no context");
    if (width <= 0 || height <= 0) {
        error_ = "window size must be positive";
        return false;
    }
    if (width == width_ && height == height_) return true;
    makeCurrent();
    dropFramebuffer();
    return makeFramebuffer(width, height);
}

bool HeadlessGl::makeCurrent() {
    if (!isValid()) return false;
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
        error_ = eglFailure("eglMakeCurrent");
        return false;
    }
    // The binding belongs to the context and may have been changed since; with no EGL surface,
    // framebuffer 0 is nothing to draw on.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

void HeadlessGl::endFrame() {
    // With 16 frames a batch, calls 1 to 15 only count. Call 16 sets a fence, and call 32 sets the
    // next one and then waits for that of call 16.
    if (!isValid() || ++framesInBatch_ < kFramesPerBatch) return;
    framesInBatch_ = 0;
    // The fence goes in before the flush so that the flush hands it over too. The wait below
    // passes no flush flag and relies on this.
    EGLSync fence = eglCreateSync(display_, EGL_SYNC_FENCE, nullptr);
    glFlush();
    if (fence == EGL_NO_SYNC) {
        // A driver without fences: wait for this batch instead.
        glFinish();
    }
    if (batchFence_) {
        eglClientWaitSync(display_, batchFence_, 0, EGL_FOREVER);
        eglDestroySync(display_, batchFence_);
    }
    batchFence_ = fence == EGL_NO_SYNC ? nullptr : fence;
}

// Goes from the inside out: fence, framebuffer, context, display. Each part is guarded by its
// handle, so a second call does nothing, and error_ is left for the caller to read.
void HeadlessGl::destroy() {
    if (batchFence_) {
        eglDestroySync(display_, batchFence_);
        batchFence_ = nullptr;
    }
    framesInBatch_ = 0;
    if (context_) {
        if (eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) dropFramebuffer();
        // EGL puts off destroying a context that is still current, so it is released first.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
        context_ = nullptr;
    }
    framebuffer_ = 0;
    colorTexture_ = 0;
    if (display_) {
        if (--g_displayUsers == 0) {
            eglTerminate(display_);
            eglReleaseThread();
        }
        display_ = nullptr;
    }
    width_ = height_ = 0;
}

// glGetString() reads whichever context is current, so call this while this one is.
std::string HeadlessGl::description() const {
    if (!isValid()) return {};
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(r ? r : "?") + ", " + (v ? v : "?");
}

}  // namespace mb
