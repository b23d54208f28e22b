// A textured rectangle node. Every sprite carries the game's eight-word
// object record, zeroed whenever the sprite is initialised with a texture and
// kept when only its frame or texture rectangle changes.
#pragma once

#include <string>

#include "eng/node.h"
#include "eng/sprite_frame.h"
#include "eng/texture.h"

namespace eng {

// Game state of a level object, carried by every sprite.
struct GameObjectRecord {
    float objKind = 0.f;
    float objSpeed = 0.f;
    float objPhase = 0.f;
    int objIndex = 0;
    int objFlag = 0;
    int objItemType = 0;
    float objVelX = 0.f;
    float objVelY = 0.f;

    void clearRecord() { *this = GameObjectRecord(); }
};

class Sprite : public Node, public GameObjectRecord {
public:
    // From a picture file found in the asset search path.
    static Ptr<Sprite> create(const std::string& file);
    // From a frame of the frame cache, by name.
    static Ptr<Sprite> createWithSpriteFrameName(const std::string& name);
    static Ptr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    // From a texture and a rectangle in pixels, origin at the texture's top-left.
    static Ptr<Sprite> createWithTexture(Texture* texture, Rect rect);
    static Ptr<Sprite> createWithTexture(Texture* texture);
    static Ptr<Sprite> create();

    // A sprite asked for a missing file or frame is still made, with no
    // texture and zero size; the miss is logged once per name.
    bool initWithTexture(Texture* texture, Rect rect, bool rotated = false);

    // Shows another frame: position, anchor and scale stay, the content size
    // becomes the frame's (untrimmed) size. A null frame logs and keeps the
    // current one.
    void setDisplayFrame(SpriteFrame* frame);
    // By name from the frame cache; a missing name logs and keeps the frame.
    void setDisplayFrameWithName(const std::string& name);
    // The frame shown now (made from the texture rectangle when the sprite
    // was not given one); null without a texture.
    SpriteFrame* displayFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    // The shown rectangle of the texture, in pixels from its top-left; the
    // content size becomes the rectangle's size. Texture coordinates of the
    // quads have (0, 0) at the texture's top-left (its first pixel row).
    void setTextureRect(Rect rect);
    void setTextureRect(Rect rect, bool rotated, Size untrimmedSize);
    Rect textureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // Offset of the trimmed rectangle inside the content box, y up.
    Vec2 offsetPosition() const { return offsetPosition_; }

    Texture* texture() const { return texture_.get(); }
    void setTexture(Texture* texture);

    BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }

    void draw(RenderQueue& queue, const Affine& nodeToWorld) override;

    // Fills `quad` with this sprite's corners in window pixels.
    void buildQuad(const Affine& nodeToWorld, struct Quad& quad) const;

protected:
    Sprite() = default;

private:
    void applyRect(Rect rect, bool rotated, Size untrimmedSize, Vec2 offset);

    Ptr<Texture> texture_;
    mutable Ptr<SpriteFrame> frame_;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 offsetPosition_;
    Vec2 unflippedOffset_;
    BlendFunc blend_ = kBlendAlpha;
};

}  // namespace eng
