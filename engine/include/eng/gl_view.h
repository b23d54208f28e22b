// The drawing surface as the engine sees it: its frame size in window pixels.
// The host makes the GL context and sets the size; the application's launch
// step attaches the view to the director. There is one view per process.
#pragma once

#include "eng/ref.h"
#include "eng/types.h"

namespace eng {

class GLView : public Ref {
public:
    static Ptr<GLView> create();
    // The process's view, made on first use.
    static GLView* shared();
    // Drops the shared view (tests that start the engine more than once).
    static void resetShared();

    Size frameSize() const { return frameSize_; }
    void setFrameSize(float width, float height);
    // The visible part of the frame; the whole frame on these hosts.
    Size visibleSize() const { return frameSize_; }

    // The host tells the view when its GL context is up (and again after a
    // lost context has been made anew).
    bool isOpenGLReady() const { return glReady_; }
    void setOpenGLReady(bool ready) { glReady_ = ready; }

protected:
    GLView() = default;

private:
    Size frameSize_;
    bool glReady_ = false;
};

}  // namespace eng
