// The director: owns the scene stack, the scheduler, the action manager and
// the touch dispatcher, and runs one tick of the main loop at a time.
//
// One tick (tick(dt)): a pending scene change takes effect first; then every
// running action is stepped, then every per-frame update runs, then every
// interval timer (see scheduler.h). Hosts call tick() and visit() once per
// frame; tests step it headlessly (headless.h).
#pragma once

#include <cstdint>
#include <vector>

#include "eng/action_manager.h"
#include "eng/ref.h"
#include "eng/scheduler.h"
#include "eng/touch_dispatcher.h"
#include "eng/types.h"

namespace eng {

class GLView;
class RenderQueue;
class Scene;

class Director {
public:
    static Director& instance();
    // Back to a fresh state: the scenes leave the stage and are dropped, all
    // actions, timers and handlers go, the settings return to their defaults
    // (window 480 x 320). For tests and shut-down.
    static void reset();

    // ---- window and settings ----------------------------------------------------
    // The window size in pixels (set by the host before the first scene).
    Size winSize() const { return winSize_; }
    Size winSizeInPixels() const { return winSize_; }
    void setWinSize(Size size) { winSize_ = size; }
    float contentScaleFactor() const { return contentScale_; }
    void setContentScaleFactor(float f) { contentScale_ = f; }
    // Stored only: the hosts pace the frames.
    double animationInterval() const { return animationInterval_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    bool isDisplayStats() const { return displayStats_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    // Stored only: the engine draws in window pixels with a 2D projection.
    void setProjection2D() { projection2D_ = true; }
    bool isProjection2D() const { return projection2D_; }

    GLView* glView() const { return glView_; }
    void setGLView(GLView* view) { glView_ = view; }

    // While paused, ticks change scenes but step no action or timer.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // ---- scenes --------------------------------------------------------------------
    // Runs the first scene at once; with a scene already running it replaces it.
    void runWithScene(Scene* scene);
    // The changes below take effect at the start of the next tick.
    void replaceScene(Scene* scene);
    // The scene below leaves the stage (its actions, timers, touches and
    // back key pause) until the pushed one is popped.
    void pushScene(Scene* scene);
    // Popping the last scene of the stack is a programming error (eng/debug_check.h).
    void popScene();
    // Asks the host to quit.
    void end() { shouldEnd_ = true; }
    bool shouldEnd() const { return shouldEnd_; }

    // The scene on stage (a transition while one runs).
    Scene* runningScene() const { return running_.get(); }
    // True when the running scene is a transition.
    bool isInTransition() const;
    int sceneStackSize() const { return static_cast<int>(stack_.size()); }
    // True when `scene` is on the scene stack (running or pushed over).
    bool isInStack(const Scene* scene) const;

    // ---- main loop -----------------------------------------------------------------
    void tick(float dt);
    // Builds the frame: clears `queue` and visits the running scene.
    void visit(RenderQueue& queue);
    // Ticks run so far, and the time of the last one.
    uint64_t tickCount() const { return tick_; }
    float deltaTime() const { return lastDt_; }

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actions_; }
    TouchDispatcher& touchDispatcher() { return touches_; }

private:
    Director() = default;
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;
    void applyNextScene();
    void shutDownScenes();

    Size winSize_{480.f, 320.f};
    float contentScale_ = 1.f;
    double animationInterval_ = 1.0 / 60.0;
    bool displayStats_ = false;
    bool projection2D_ = false;
    bool paused_ = false;
    bool shouldEnd_ = false;
    GLView* glView_ = nullptr;

    std::vector<Ptr<Scene>> stack_;
    Ptr<Scene> running_;
    Ptr<Scene> next_;

    uint64_t tick_ = 0;
    float lastDt_ = 0.f;
    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touches_;
};

}  // namespace eng
