// Scene transitions. A transition is itself the running scene while it
// lasts; touches and the back key are not delivered meanwhile.
//
// The base: holds the incoming scene, the outgoing one (the scene running
// when the transition is initialised) and the duration. Its start (onEnter)
// enters the incoming scene at once, hidden: its actions and updates run
// from the first tick, while the outgoing scene keeps running too. The
// half-way step shows the incoming scene and hides the outgoing one; the
// finish makes the incoming scene the running one (at the start of the next
// tick, as any scene change), and the outgoing one then leaves the stage and
// is cleaned up. Both scenes are drawn, the incoming one on top, then the
// transition's own children.
//
// Custom transitions derive from TransitionScene, override onEnter/onExit
// (calling the base) and drive hideOutShowIn and finish from CallFunc
// actions, e.g. CallFunc::create(this, &TransitionScene::finish).
#pragma once

#include "eng/scene.h"

namespace eng {

class TransitionScene : public Scene {
public:
    static Ptr<TransitionScene> create(float duration, Scene* scene);
    ~TransitionScene() override;

    // Keeps `scene` as the incoming scene and the running scene as the
    // outgoing one. Refuses a null scene with a log line; the running scene
    // itself is a programming error (eng/debug_check.h).
    virtual bool initWithDuration(float duration, Scene* scene);

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(RenderQueue& queue, const Affine& parentToWorld) override;

    // Which scene draws on top: the incoming one unless overridden.
    virtual void sceneOrder() { inSceneOnTop_ = true; }

    // The half-way step: shows the incoming scene, hides the outgoing one.
    void hideOutShowIn();
    // Ends the transition (once).
    void finish();

    Scene* inScene() const { return in_.get(); }
    Scene* outScene() const { return out_.get(); }
    float duration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    bool isInSceneOnTop() const { return inSceneOnTop_; }
    bool isFinished() const { return finished_; }

protected:
    TransitionScene() = default;

    Ptr<Scene> in_;
    Ptr<Scene> out_;
    float duration_ = 0.f;
    bool inSceneOnTop_ = true;
    bool finished_ = false;
};

// Fades the outgoing scene to a colour over the first half of the time and
// the incoming one in from it over the second half.
class TransitionFade : public TransitionScene {
public:
    static Ptr<TransitionFade> create(float duration, Scene* scene, Color3B color = colors::black);
    bool initWithDuration(float duration, Scene* scene, Color3B color);
    bool initWithDuration(float duration, Scene* scene) override;

    void onEnter() override;
    void onExit() override;

    // Tag of the colour layer among the transition's children.
    static constexpr int kFadeLayerTag = 0x7ADE;

protected:
    TransitionFade() = default;

private:
    Color3B color_ = colors::black;
};

}  // namespace eng
