#include "eng/director.h"

#include <algorithm>

#include "eng/debug_check.h"
#include "eng/log.h"
#include "eng/render_queue.h"
#include "eng/scene.h"
#include "eng/transition.h"

namespace eng {

Director& Director::instance() {
    // Never destroyed: nodes released during static destruction still reach
    // the managers.
    static Director* d = new Director;
    return *d;
}

void Director::reset() {
    Director& d = instance();
    d.shutDownScenes();
    d.actions_.removeAllActions();
    d.scheduler_.unscheduleAll();
    d.touches_.reset();
    d.winSize_ = Size(480.f, 320.f);
    d.contentScale_ = 1.f;
    d.animationInterval_ = 1.0 / 60.0;
    d.displayStats_ = false;
    d.projection2D_ = false;
    d.paused_ = false;
    d.shouldEnd_ = false;
    d.glView_ = nullptr;
    d.tick_ = 0;
    d.lastDt_ = 0.f;
    d.actions_.setCurrentTick(0);
    d.scheduler_.setCurrentTick(0);
}

void Director::shutDownScenes() {
    next_ = nullptr;
    Ptr<Scene> running = std::move(running_);
    running_ = nullptr;
    std::vector<Ptr<Scene>> stack;
    stack.swap(stack_);
    if (running) {
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        running->cleanup();
    }
    for (const Ptr<Scene>& s : stack)
        if (s != running) s->cleanup();
}

bool Director::isInTransition() const { return dynamic_cast<TransitionScene*>(running_.get()) != nullptr; }

bool Director::isInStack(const Scene* scene) const {
    return std::any_of(stack_.begin(), stack_.end(), [scene](const Ptr<Scene>& s) { return s.get() == scene; });
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("runWithScene: null scene refused");
        return;
    }
    if (running_ || !stack_.empty()) {
        replaceScene(scene);
        return;
    }
    stack_.push_back(Ptr<Scene>(scene));
    running_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("replaceScene: null scene refused");
        return;
    }
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    stack_.back() = scene;
    next_ = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("pushScene: null scene refused");
        return;
    }
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    stack_.push_back(Ptr<Scene>(scene));
    next_ = scene;
}

void Director::popScene() {
    if (stack_.size() <= 1) {
        MB_DEBUG_FAIL("popScene: the last scene cannot be popped");
        return;
    }
    stack_.pop_back();
    next_ = stack_.back();
}

void Director::applyNextScene() {
    Ptr<Scene> next = std::move(next_);
    next_ = nullptr;
    if (next == running_) return;
    Ptr<Scene> old = running_;
    // The old scene leaves knowing which one follows it (a transition asks).
    running_ = next;
    // A transition takes the outgoing scene off the stage itself, at its end.
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(next.get()) != nullptr;
    if (old && !nextIsTransition) {
        if (old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        // A scene pushed over stays for its pop; any other leaves for good.
        if (!isInStack(old.get())) old->cleanup();
    }
    // The incoming scene of a finished transition is already on stage.
    if (!next->isRunning()) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::tick(float dt) {
    if (next_) applyNextScene();
    ++tick_;
    lastDt_ = dt;
    // Whatever is started or scheduled from here on waits for the next tick.
    actions_.setCurrentTick(tick_);
    scheduler_.setCurrentTick(tick_);
    if (paused_) return;
    // Actions first, then per-frame updates, then interval timers.
    actions_.update(dt, tick_);
    scheduler_.update(dt, tick_);
}

void Director::visit(RenderQueue& queue) {
    queue.clear();
    if (running_) running_->visit(queue, Affine::identity());
}

}  // namespace eng
