/*
 * Builds frame lists for sprites and plays them over time. An Animation collects frames given
 * directly, looked up by name in the shared frame cache, or made from a whole image in the texture
 * cache. Animate then maps its progress t to one of those frames and hands it to the target
 * sprite, between startWithTarget, which captures the sprite, and stop, which lets it go.
 */
#include "eng/animation.h"

#include <algorithm>
#include <cmath>

#include "eng/frame_cache.h"
#include "eng/sprite.h"
#include "eng/texture_cache.h"

namespace eng {

Ptr<Animation> Animation::create(float delayPerFrame) {
    Ptr<Animation> a(new Animation);
    a->setDelayPerUnit(delayPerFrame);
    return a;
}

Ptr<Animation> Animation::create(const std::vector<Ptr<SpriteFrame>>& frames, float delayPerFrame) {
    Ptr<Animation> a = create(delayPerFrame);
    for (const Ptr<SpriteFrame>& f : frames) a->addSpriteFrame(f.get());
    return a;
}

Ptr<Animation> Animation::createWithFrameNames(const std::vector<std::string>& names, float delayPerFrame) {
    Ptr<Animation> a = create(delayPerFrame);
    for (const std::string& name : names) a->addSpriteFrameWithName(name);
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.push_back(Ptr<SpriteFrame>(frame));
}

bool Animation::addSpriteFrameWithName(const std::string& name) {
    SpriteFrame* frame = FrameCache::shared().frameOrMissing(name);
    if (frame) addSpriteFrame(frame);
    return frame != nullptr;
}

bool Animation::addSpriteFrameWithFile(const std::string& file) {
    Texture* t = TextureCache::shared().imageOrMissing(file);
    if (!t) return false;
    frames_.push_back(SpriteFrame::create(Ptr<Texture>(t), Rect(0, 0, float(t->pixelsWide()), float(t->pixelsHigh()))));
    return true;
}

Animate::Animate(Animation* animation, bool restore)
    : ActionInterval(animation ? animation->duration() : 0.f), animation_(animation), restore_(restore) {}

Ptr<Animate> Animate::create(Animation* animation) {
    return create(animation, animation ? animation->restoreOriginalFrame() : false);
}

Ptr<Animate> Animate::create(Animation* animation, bool restoreOriginalFrame) {
    return Ptr<Animate>(new Animate(animation, restoreOriginalFrame));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    // Taken before the first update changes the frame, so stop() can put it back. A target that is
    // not a Sprite leaves sprite_ null, and update() then does nothing.
    original_ = sprite_ ? Ptr<SpriteFrame>(sprite_->displayFrame()) : nullptr;
    // -1 matches no clamped index, so the first update after a start sets its frame.
    shown_ = -1;
}

void Animate::update(float t) {
    if (!sprite_ || !animation_ || animation_->frames().empty()) return;
    const int n = int(animation_->frames().size());
    // A little slack so that summed tick times land on the frame they reach.
    int index = int(std::floor(double(t) * n + 1e-4));
    // With 4 frames, t = 0.5 gives index 2, while t = 1 gives 4, which the clamp turns into the
    // last frame, 3.
    index = std::clamp(index, 0, n - 1);
    if (index == shown_) return;
    shown_ = index;
    sprite_->setDisplayFrame(animation_->frames()[size_t(index)].get());
}

void Animate::stop() {
    if (restore_ && sprite_ && original_) sprite_->setDisplayFrame(original_.get());
    sprite_ = nullptr;
    original_ = nullptr;
    ActionInterval::stop();
}

}  // namespace eng
