/*
 * Swaps the running scene for an incoming one while both stay alive. A transition is itself a
 * scene; it keeps the two in in_ and out_ and draws them itself instead of adding them as
 * children. The init call has to succeed before onEnter starts the incoming scene hidden. In a
 * fade, the action sequence then calls hideOutShowIn half-way and finish at the end. finish asks
 * the director for the incoming scene, and onExit gives both scenes the enter and exit calls still
 * due.
 */
#include "eng/transition.h"

#include "eng/actions.h"
#include "eng/debug_check.h"
#include "eng/director.h"
#include "eng/layer.h"
#include "eng/log.h"

namespace eng {

// ---- TransitionScene --------------------------------------------------------------

Ptr<TransitionScene> TransitionScene::create(float duration, Scene* scene) {
    Ptr<TransitionScene> t(new TransitionScene);
    if (!t->initWithDuration(duration, scene)) return nullptr;
    return t;
}

TransitionScene::~TransitionScene() = default;

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene) {
        log("transition: no incoming scene");
        return false;
    }
    if (!Scene::init()) return false;
    Director& d = Director::instance();
    // With one scene in both roles, hideOutShowIn() would show it and then hide it again, leaving
    // an empty stage.
    if (scene == d.runningScene()) {
        MB_DEBUG_FAIL("transition: the incoming scene is already running");
        return false;
    }
    duration_ = duration;
    in_ = scene;
    out_ = d.runningScene();
    finished_ = false;
    sceneOrder();
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (out_ && out_->isRunning()) out_->onExitTransitionDidStart();
    // The incoming scene runs from the start, hidden until half-way.
    in_->setVisible(false);
    if (!in_->isRunning()) in_->onEnter();
}

void TransitionScene::hideOutShowIn() {
    in_->setVisible(true);
    if (out_) out_->setVisible(false);
}

void TransitionScene::finish() {
    // A second call must not ask the director for the same replacement again.
    if (finished_) return;
    finished_ = true;
    in_->setVisible(true);
    if (out_) out_->setVisible(false);
    // Takes effect at the start of the next tick; onExit then hands over.
    Director::instance().replaceScene(in_.get());
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director& d = Director::instance();
    // Local references hold both scenes through the callbacks below, even if cleanup() clears out_
    // meanwhile.
    Ptr<Scene> out = out_;
    Ptr<Scene> in = in_;
    if (out && out == d.runningScene()) {
        // Sent back to the outgoing scene: it stays on stage.
        out->setVisible(true);
        out->onEnterTransitionDidFinish();
    } else if (out && out != in) {
        if (out->isRunning()) out->onExit();
        // A scene still in the director's stack can come back, so it keeps its state and is only
        // exited.
        if (!d.isInStack(out.get())) out->cleanup();
        out->setVisible(true);
    }
    if (in == d.runningScene()) {
        in->onEnterTransitionDidFinish();
    } else if (in->isRunning()) {
        // Replaced by another scene: the incoming one never arrives.
        in->onExitTransitionDidStart();
        in->onExit();
        if (!d.isInStack(in.get())) in->cleanup();
        in->setVisible(true);
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // The scenes are not children: drop them so nothing stays alive here.
    out_ = nullptr;
}

// The scene drawn second covers the first: with inSceneOnTop_ set the order is out_, then in_. The
// base call comes last, so the transition's own children, such as the fade layer, cover both.
void TransitionScene::visit(RenderQueue& queue, const Affine& parentToWorld) {
    if (!isVisible()) return;
    Scene* first = inSceneOnTop_ ? out_.get() : in_.get();
    Scene* second = inSceneOnTop_ ? in_.get() : out_.get();
    if (first) first->visit(queue, parentToWorld);
    if (second) second->visit(queue, parentToWorld);
    Scene::visit(queue, parentToWorld);
}

// ---- TransitionFade -----------------------------------------------------------------

Ptr<TransitionFade> TransitionFade::create(float duration, Scene* scene, Color3B color) {
    Ptr<TransitionFade> t(new TransitionFade);
    if (!t->initWithDuration(duration, scene, color)) return nullptr;
    return t;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, Color3B color) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    color_ = color;
    return true;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene) {
    return initWithDuration(duration, scene, colors::black);
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    // Alpha starts at 0, so the old scene is still fully seen when the fade begins.
    Ptr<LayerColor> layer = LayerColor::create(Color4B(color_.r, color_.g, color_.b, 0));
    addChild(layer, 2, kFadeLayerTag);
    // A duration of 0.5 gives 0.25 to cover the stage and 0.25 to uncover it; the scenes are
    // swapped in between, behind the opaque layer.
    const float half = duration_ / 2.f;
    layer->runAction(Sequence::create(FadeIn::create(half), CallFunc::create(this, &TransitionScene::hideOutShowIn),
                                      FadeOut::create(half), CallFunc::create(this, &TransitionScene::finish)));
}

void TransitionFade::onExit() {
    TransitionScene::onExit();
    removeChildByTag(kFadeLayerTag, false);
}

}  // namespace eng
