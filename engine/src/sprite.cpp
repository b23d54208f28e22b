/*
 * Builds a drawable node from a texture and a rectangle of it, or from a sprite frame, and turns
 * that state into one textured quad per draw. The factories fall back to an empty sprite when the
 * picture or frame is missing, so callers get an object that simply draws nothing. Size and
 * placement are set together in applyRect; buildQuad later reads them. frame_ remembers the frame
 * on show, and a change of texture or rectangle must drop it.
 */
#include "eng/sprite.h"

#include "eng/frame_cache.h"
#include "eng/log.h"
#include "eng/render_queue.h"
#include "eng/texture_cache.h"

namespace eng {

Ptr<Sprite> Sprite::create() {
    Ptr<Sprite> s(new Sprite);
    s->initWithTexture(nullptr, Rect());
    return s;
}

Ptr<Sprite> Sprite::create(const std::string& file) {
    Texture* texture = TextureCache::shared().imageOrMissing(file);
    return texture ? createWithTexture(texture) : create();
}

Ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = FrameCache::shared().frameOrMissing(name);
    return frame ? createWithSpriteFrame(frame) : create();
}

Ptr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Ptr<Sprite> s = create();
    if (!frame) {
        logOnce("missing frame: (null)", "missing frame: (null)");
        return s;
    }
    // initWithTexture resets frame_ and uses the trimmed size, so it has to come before
    // setDisplayFrame, which puts in the original size and offset and records the frame.
    s->initWithTexture(frame->texture(), frame->rect(), frame->isRotated());
    s->setDisplayFrame(frame);
    return s;
}

Ptr<Sprite> Sprite::createWithTexture(Texture* texture, Rect rect) {
    Ptr<Sprite> s(new Sprite);
    s->initWithTexture(texture, rect);
    return s;
}

Ptr<Sprite> Sprite::createWithTexture(Texture* texture) {
    const Rect rect = texture ? Rect(0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh())) : Rect();
    return createWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture* texture, Rect rect, bool rotated) {
    Node::init();
    clearRecord();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    texture_ = texture;
    frame_ = nullptr;
    blend_ = kBlendAlpha;
    applyRect(rect, rotated, rect.size, Vec2());
    return true;
}

// With an untrimmed size of 100x80, a 60x40 rectangle and offset (5, -10), the picture starts at
// (40 / 2 + 5, 40 / 2 - 10) = (25, 10) inside the node.
void Sprite::applyRect(Rect rect, bool rotated, Size untrimmedSize, Vec2 offset) {
    rect_ = rect;
    rectRotated_ = rotated;
    unflippedOffset_ = offset;
    setContentSize(untrimmedSize);
    // The trimmed rectangle sits centred in the untrimmed box, moved by the
    // frame's offset.
    offsetPosition_ = Vec2((untrimmedSize.width - rect.size.width) * 0.5f + offset.x,
                           (untrimmedSize.height - rect.size.height) * 0.5f + offset.y);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) {
        logOnce("missing frame: (null)", "missing frame: (null)");
        return;
    }
    // Holds a reference of its own until frame_ takes the frame over.
    Ptr<SpriteFrame> keep(frame);
    texture_ = frame->texturePtr();
    applyRect(frame->rect(), frame->isRotated(), frame->originalSize(), frame->offset());
    frame_ = keep;
}

void Sprite::setDisplayFrameWithName(const std::string& name) {
    // A missing name keeps the frame shown now.
    if (SpriteFrame* frame = FrameCache::shared().frameOrMissing(name)) setDisplayFrame(frame);
}

SpriteFrame* Sprite::displayFrame() const {
    if (!texture_) return nullptr;
    // Made on first request from the current state and kept, so repeated calls return the same
    // object until frame_ is replaced or cleared.
    if (!frame_) frame_ = SpriteFrame::create(texture_, rect_, rectRotated_, unflippedOffset_, contentSize());
    return frame_.get();
}

// A different frame object also counts as shown when texture, rectangle and rotation agree; offset
// and original size are not compared.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame || !texture_) return false;
    return frame == frame_.get() ||
           (frame->texture() == texture_.get() && frame->rect() == rect_ && frame->isRotated() == rectRotated_);
}

void Sprite::setTextureRect(Rect rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(Rect rect, bool rotated, Size untrimmedSize) {
    applyRect(rect, rotated, untrimmedSize, Vec2());
    frame_ = nullptr;
}

// The rectangle stays as it was, in pixels of the old texture, so a caller changing to another
// layout must follow with setTextureRect.
void Sprite::setTexture(Texture* texture) {
    if (texture == texture_.get()) return;
    texture_ = texture;
    frame_ = nullptr;
}

void Sprite::buildQuad(const Affine& nodeToWorld, Quad& quad) const {
    const float x0 = offsetPosition_.x;
    const float y0 = offsetPosition_.y;
    const Color3B c = color();
    quad = makeQuad(nodeToWorld, x0, y0, x0 + rect_.size.width, y0 + rect_.size.height,
                    Color4B(c.r, c.g, c.b, opacity()));

    const float w = texture_ ? float(texture_->pixelsWide()) : 0.f;
    const float h = texture_ ? float(texture_->pixelsHigh()) : 0.f;
    // Corners and colours are already filled in here; only the division by the texture's size is
    // skipped.
    if (w <= 0.f || h <= 0.f) return;
    // (0, 0) is the texture's top-left; v grows down the rows.
    const float left = rect_.origin.x / w;
    const float top = rect_.origin.y / h;
    if (!rectRotated_) {
        const float right = (rect_.origin.x + rect_.size.width) / w;
        const float bottom = (rect_.origin.y + rect_.size.height) / h;
        quad.bl.u = left, quad.bl.v = bottom;
        quad.br.u = right, quad.br.v = bottom;
        quad.tl.u = left, quad.tl.v = top;
        quad.tr.u = right, quad.tr.v = top;
    } else {
        // Stored turned 90° clockwise: the picture's top edge is the
        // region's right edge, its left edge the region's top.
        const float right = (rect_.origin.x + rect_.size.height) / w;
        // rect_.size is the upright size, so width and height trade places: a 30x10 picture takes
        // up a region 10 wide and 30 high.
        const float bottom = (rect_.origin.y + rect_.size.width) / h;
        quad.tl.u = right, quad.tl.v = top;
        quad.tr.u = right, quad.tr.v = bottom;
        quad.bl.u = left, quad.bl.v = top;
        quad.br.u = left, quad.br.v = bottom;
    }
}

void Sprite::draw(RenderQueue& queue, const Affine& nodeToWorld) {
    if (!texture_) return;
    Quad quad;
    buildQuad(nodeToWorld, quad);
    queue.addQuad(texture_.get(), ShaderKind::Textured, blend_, quad);
}

}  // namespace eng
