#include "eng/sprite_frame.h"

namespace eng {

Ptr<SpriteFrame> SpriteFrame::create(const Ptr<Texture>& texture, Rect rect, bool rotated, Vec2 offset,
                                     Size originalSize) {
    Ptr<SpriteFrame> f(new SpriteFrame);
    f->texture_ = texture;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    // An untrimmed frame is as large as its rectangle.
    f->originalSize_ = (originalSize.width > 0.f && originalSize.height > 0.f) ? originalSize : rect.size;
    return f;
}

}  // namespace eng
