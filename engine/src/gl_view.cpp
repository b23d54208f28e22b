/*
 * Keeps one shared GLView, made on first use and made anew after resetShared, and stores its frame
 * size.
 */
#include "eng/gl_view.h"

namespace eng {

namespace {
Ptr<GLView>& sharedView() {
    static Ptr<GLView> view;
    return view;
}
}  // namespace

Ptr<GLView> GLView::create() { return Ptr<GLView>(new GLView); }

GLView* GLView::shared() {
    Ptr<GLView>& v = sharedView();
    if (!v) v = create();
    return v.get();
}

void GLView::resetShared() { sharedView() = nullptr; }

// Negative sizes become 0, and so does NaN, which fails the comparison.
void GLView::setFrameSize(float width, float height) {
    frameSize_ = Size(width > 0.f ? width : 0.f, height > 0.f ? height : 0.f);
}

}  // namespace eng
