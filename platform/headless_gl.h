// An OpenGL ES 2.0 context with no window system: Mesa's surfaceless EGL
// platform, drawing into a framebuffer object of the window's size. The
// headless runner and the GL tests use it.
#pragma once

#include <string>

namespace mb {

class HeadlessGl {
public:
    HeadlessGl() = default;
    ~HeadlessGl() { destroy(); }
    HeadlessGl(const HeadlessGl&) = delete;
    HeadlessGl& operator=(const HeadlessGl&) = delete;

    // Makes the context and its framebuffer and leaves both current and bound.
    // False with error() set when any step fails.
    bool create(int width, int height);
    // Destroys framebuffer and context (and the display, with the last one):
    // to GL users this is a lost context.
    void destroy();
    // A new framebuffer size; the contents are lost.
    bool resize(int width, int height);
    bool makeCurrent();

    // Ends a frame, as a window's swap would: hands the drawing to the driver
    // and waits for what it was given before, so the driver's queue (and its
    // memory) stays short however long the run. Nothing shows these frames,
    // so they go in batches of kFramesPerBatch: on llvmpipe a flush after
    // every frame cost a tenth to a fifth more time, one per batch nothing.
    void endFrame();
    static constexpr int kFramesPerBatch = 16;

    bool isValid() const { return context_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& error() const { return error_; }
    // GL_RENDERER and GL_VERSION of the live context.
    std::string description() const;

private:
    bool makeFramebuffer(int width, int height);
    void dropFramebuffer();
    bool fail(const std::string& why);

    void* display_ = nullptr;
    void* context_ = nullptr;
    void* batchFence_ = nullptr;  // end of the last batch handed over; waited for at the next
    int framesInBatch_ = 0;
    unsigned framebuffer_ = 0;
    unsigned colorTexture_ = 0;
    int width_ = 0, height_ = 0;
    std::string error_;
};

// Test builds load Mesa's driver once more and never let it go: eglTerminate
// would otherwise unload it and LeakSanitizer would report the driver's own
// static allocations as leaks. Does nothing in other builds.
void keepGlDriverResident();

}  // namespace mb
