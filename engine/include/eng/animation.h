// Frame animations: a list of frames shown one after another, each for the
// same delay, and the action that plays one on a sprite.
#pragma once

#include <string>
#include <vector>

#include "eng/action.h"
#include "eng/sprite_frame.h"

namespace eng {

class Sprite;

class Animation : public Ref {
public:
    static Ptr<Animation> create(float delayPerFrame = 0.f);
    static Ptr<Animation> create(const std::vector<Ptr<SpriteFrame>>& frames, float delayPerFrame);
    // Frames by name from the frame cache; a missing name is logged once and skipped.
    static Ptr<Animation> createWithFrameNames(const std::vector<std::string>& names, float delayPerFrame);

    void addSpriteFrame(SpriteFrame* frame);
    // False (logged once) when the cache has no such frame.
    bool addSpriteFrameWithName(const std::string& name);
    // A whole picture file as one frame; false (logged once) when it is missing.
    bool addSpriteFrameWithFile(const std::string& file);

    const std::vector<Ptr<SpriteFrame>>& frames() const { return frames_; }
    float delayPerUnit() const { return delay_; }
    void setDelayPerUnit(float delay) { delay_ = delay < 0.f ? 0.f : delay; }
    float duration() const { return delay_ * float(frames_.size()); }
    // Whether the sprite shows its frame from before the animation once it ends.
    bool restoreOriginalFrame() const { return restore_; }
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }

private:
    Animation() = default;
    std::vector<Ptr<SpriteFrame>> frames_;
    float delay_ = 0.f;
    bool restore_ = false;
};

// Plays an animation on the sprite it runs on: frame i shows from i delays
// on; the last frame stays at the end unless the animation restores the
// original frame. Running on a node that is not a sprite does nothing.
class Animate : public ActionInterval {
public:
    static Ptr<Animate> create(Animation* animation);
    static Ptr<Animate> create(Animation* animation, bool restoreOriginalFrame);

    Animation* animation() const { return animation_.get(); }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Animate(Animation* animation, bool restore);
    Ptr<Animation> animation_;
    Ptr<SpriteFrame> original_;
    Sprite* sprite_ = nullptr;
    bool restore_ = false;
    int shown_ = -1;
};

}  // namespace eng
