/*
 * Checks how the Director changes scenes, pauses and resumes them, runs transitions and routes
 * input. Recorder layers count their updates, enters and exits and write the input they get into a
 * shared journal string, which the tests compare as a whole. A scene change is only requested by a
 * call and carried out by the next driver.step(), so the checks are placed around single ticks.
 * Time is counted in ticks of 1/60 s, and the first tick of an action adds no time, so n ticks
 * amount to (n - 1) / 60 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "eng/actions.h"
#include "eng/debug_check.h"
#include "eng/director.h"
#include "eng/layer.h"
#include "eng/render_queue.h"
#include "eng/scene.h"
#include "eng/transition.h"

using namespace eng;

namespace {

// A layer that records what reaches it.
struct Recorder : Layer {
    std::string name;
    std::string* journal = nullptr;
    int updates = 0;
    int enters = 0, exits = 0;

    static Ptr<Recorder> make(const std::string& name, std::string* journal) {
        Ptr<Recorder> r(new Recorder);
        r->init();
        r->name = name;
        r->journal = journal;
        return r;
    }
    void update(float) override { ++updates; }
    void touchesBegan(const TouchSet& t) override { note("began", t); }
    void touchesEnded(const TouchSet& t) override { note("ended", t); }
    void keyBackClicked() override {
        if (journal) *journal += name + ".back ";
    }
    void onEnter() override {
        ++enters;
        Layer::onEnter();
    }
    void onExit() override {
        ++exits;
        Layer::onExit();
    }
    // Writes one entry with a trailing space, for example "a.began:1 ", with one ":id" for each
    // touch in the set. Without a journal nothing is recorded.
    void note(const char* what, const TouchSet& t) {
        if (!journal) return;
        *journal += name + "." + what;
        for (const Touch* touch : t) *journal += ":" + std::to_string(touch->id);
        *journal += " ";
    }
};

// A scene holding one recorder layer that takes touches, the back key and
// per-frame updates, and moves.
struct Stage {
    Ptr<Scene> scene;
    Ptr<Recorder> layer;
    // The Stage holds its own references to scene and layer, so a test can still read the counters
    // after the director has dropped the scene. The journal must outlive the layer.
    Stage(const std::string& name, std::string* journal) {
        scene = Scene::create();
        layer = Recorder::make(name, journal);
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        layer->scheduleUpdate();
        scene->addChild(layer);
    }
};

// Sends both events straight to the dispatcher with no tick in between, so the journal can be
// checked at once.
void tap(int id, Vec2 p = Vec2(10, 10)) {
    TouchDispatcher& td = Director::instance().touchDispatcher();
    td.touchesBegan({{id, p}});
    td.touchesEnded({{id, p}});
}

// The reference d is bound while the fixture is constructed, before SetUp runs, so the tests
// depend on reset() keeping the same Director object.
class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override {
        // Must come before the reset: some tests install a sink that writes to a local vector,
        // which no longer exists at this point, and the reset must not log into it.
        setLogSink({});
        Director::reset();
    }
    Director& d = Director::instance();
    HeadlessDriver driver;
    std::string journal;
};

}  // namespace

TEST_F(DirectorTest, SettingsAreStoredAndEndAsksTheHostToQuit) {
    EXPECT_EQ(d.winSize(), Size(480, 320));
    d.setWinSize(Size(1280, 800));
    d.setContentScaleFactor(1.f);
    d.setAnimationInterval(1.0 / 120);
    d.setDisplayStats(false);
    d.setProjection2D();
    EXPECT_EQ(d.winSize(), Size(1280, 800));
    // An exact comparison is right here, since the value is stored and returned without
    // arithmetic.
    EXPECT_EQ(d.animationInterval(), 1.0 / 120);
    EXPECT_FALSE(d.isDisplayStats());
    EXPECT_TRUE(d.isProjection2D());
    EXPECT_FALSE(d.shouldEnd());
    d.end();
    EXPECT_TRUE(d.shouldEnd());
    // Layers and scenes made now take the window's size.
    EXPECT_EQ(Layer::create()->contentSize(), Size(1280, 800));
}

TEST_F(DirectorTest, ReplaceTakesEffectAtTheStartOfTheNextTick) {
    Stage a("a", &journal), b("b", &journal);
    d.runWithScene(a.scene.get());
    EXPECT_EQ(d.runningScene(), a.scene.get());
    EXPECT_TRUE(a.layer->isRunning());  // at once
    // Lasts far longer than the test, so a count of 0 later on means it was removed and did not
    // simply finish.
    a.layer->runAction(MoveBy::create(10.f, Vec2(1, 0)));
    d.replaceScene(b.scene.get());
    EXPECT_EQ(d.runningScene(), a.scene.get());
    EXPECT_FALSE(b.layer->isRunning());
    driver.step();
    EXPECT_EQ(d.runningScene(), b.scene.get());
    EXPECT_EQ(a.layer->exits, 1);
    EXPECT_EQ(a.layer->numberOfRunningActions(), 0);  // cleaned up
    // The swap comes before the updates of the tick, so the old layer gets none.
    EXPECT_EQ(a.layer->updates, 0);
    EXPECT_EQ(b.layer->updates, 1);  // the new scene runs in that same tick
    EXPECT_EQ(d.sceneStackSize(), 1);
}

TEST_F(DirectorTest, PushPausesTheSceneBelowAndPopResumesIt) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    Stage a("a", &journal), b("b", &journal);
    d.runWithScene(a.scene.get());
    a.layer->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    int timer = 0;
    // With an interval of 0 the timer fires on every tick, so it can be compared with the tick
    // count directly.
    a.layer->scheduleTimer(CallbackId{}, [&](float) { ++timer; }, 0.f, kRepeatForever, 0.f);
    driver.step(11);
    // The move covers 60 units in 1 s, which is 1 a tick. The first tick only starts it, so 11
    // ticks give 10, while the timer and the updates count all 11.
    EXPECT_NEAR(a.layer->positionX(), 10, 1e-4);

    d.pushScene(b.scene.get());
    driver.step(30);
    EXPECT_EQ(d.runningScene(), b.scene.get());
    EXPECT_EQ(d.sceneStackSize(), 2);
    EXPECT_NEAR(a.layer->positionX(), 10, 1e-4);  // actions paused
    EXPECT_EQ(timer, 11);                         // timers paused
    EXPECT_EQ(a.layer->updates, 11);
    tap(1);
    d.touchDispatcher().keyBackClicked();
    EXPECT_EQ(journal, "b.began:1 b.ended:1 b.back ");  // touches and back key too

    d.popScene();
    driver.step(5);
    EXPECT_EQ(d.runningScene(), a.scene.get());
    // Five more ticks add exactly 5: resuming costs no second starting tick, and the 30 ticks
    // spent paused are not caught up.
    EXPECT_NEAR(a.layer->positionX(), 15, 1e-4);  // on from where it stopped
    EXPECT_EQ(timer, 16);
    EXPECT_EQ(b.layer->numberOfRunningActions(), 0);
    EXPECT_FALSE(b.layer->isRunning());
    journal.clear();
    tap(2);
    EXPECT_EQ(journal, "a.began:2 a.ended:2 ");

    // The last scene stays.
    ProgrammingErrorsLogOnly provoked;
    // Popping the only scene is refused with one log line. The guard above keeps a build with
    // debug checks from stopping here.
    d.popScene();
    driver.step();
    EXPECT_EQ(d.runningScene(), a.scene.get());
    EXPECT_EQ(lines.size(), 1u);
}

namespace {

// A custom transition as the game builds one: a timing layer that runs
// delay, half-way step, delay, finish.
struct GridLikeTransition : TransitionScene {
    // Returns null when the base class refuses the scene, so callers must test the result.
    static Ptr<GridLikeTransition> create(float duration, Scene* scene) {
        Ptr<GridLikeTransition> t(new GridLikeTransition);
        if (!t->initWithDuration(duration, scene)) return nullptr;
        return t;
    }
    // The base class goes first, then a fully transparent layer is added just to carry the
    // sequence. For a duration of 1.2 the scenes swap at 0.6 s and finish is called at 1.2 s.
    void onEnter() override {
        TransitionScene::onEnter();
        Ptr<LayerColor> timing = LayerColor::create(Color4B(0, 0, 0, 0));
        addChild(timing, 2, 0x7ADE);
        const float half = duration() / 2;
        timing->runAction(Sequence::create(DelayTime::create(half),
                                           CallFunc::create(this, &TransitionScene::hideOutShowIn),
                                           DelayTime::create(half), CallFunc::create(this, &TransitionScene::finish)));
    }
    // Takes the timing layer off again by its tag, so the transition ends with no children, as the
    // test below checks.
    void onExit() override {
        TransitionScene::onExit();
        removeChildByTag(0x7ADE, false);
    }
};

}  // namespace

TEST_F(DirectorTest, TransitionRunsTheIncomingSceneFromTheStartSwapsAtHalfTimeAndBlocksInput) {
    Stage out("out", &journal), in("in", &journal);
    d.runWithScene(out.scene.get());
    Ptr<GridLikeTransition> t = GridLikeTransition::create(1.2f, in.scene.get());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->outScene(), out.scene.get());
    d.replaceScene(t.get());
    driver.step();
    EXPECT_EQ(d.runningScene(), t.get());
    EXPECT_TRUE(d.isInTransition());
    EXPECT_TRUE(in.layer->isRunning());
    EXPECT_EQ(in.layer->updates, 1);   // runs from the first tick
    EXPECT_EQ(out.layer->updates, 1);  // and so does the outgoing scene
    EXPECT_FALSE(in.scene->isVisible());
    EXPECT_TRUE(out.scene->isVisible());

    // Both layers have touches and the back key enabled, so an empty journal means that the
    // transition itself holds the input back.
    tap(1);
    d.touchDispatcher().keyBackClicked();
    EXPECT_EQ(journal, "");  // nothing delivered while it runs

    // One tick has already run, so this reaches tick 36, which is 35 / 60 = 0.583 s; the next one
    // makes 36 / 60 = 0.6 s.
    driver.step(35);  // tick 36: not yet 0.6 s after the first tick
    EXPECT_FALSE(in.scene->isVisible());
    driver.step();  // tick 37: 0.6 s
    EXPECT_TRUE(in.scene->isVisible());
    EXPECT_FALSE(out.scene->isVisible());

    driver.step(36);  // tick 73: 1.2 s, the finish
    // finish() has run in this tick, but the change to the incoming scene takes effect only at the
    // start of the next.
    EXPECT_EQ(d.runningScene(), t.get());
    EXPECT_TRUE(t->isFinished());
    driver.step();
    EXPECT_EQ(d.runningScene(), in.scene.get());
    EXPECT_FALSE(d.isInTransition());
    EXPECT_EQ(out.layer->exits, 1);
    EXPECT_FALSE(out.layer->isRunning());
    EXPECT_EQ(in.layer->enters, 1);  // entered once, at the start
    EXPECT_EQ(t->childCount(), 0);
    tap(3);
    EXPECT_EQ(journal, "in.began:3 in.ended:3 ");
}

TEST_F(DirectorTest, TransitionDrawsTheIncomingSceneOnTopThenItsOwnChildren) {
    Ptr<Scene> out = Scene::create();
    out->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 10, 10));
    Ptr<Scene> in = Scene::create();
    in->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 10, 10));
    d.runWithScene(out.get());
    Ptr<TransitionScene> t = TransitionScene::create(1.f, in.get());
    t->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 10, 10));
    d.replaceScene(t.get());
    driver.step();
    // Called by hand instead of waiting for half time. It hides the outgoing scene, so that one
    // has to be shown again for both to be drawn.
    t->hideOutShowIn();
    out->setVisible(true);  // both shown, to see the order
    RenderQueue q;
    d.visit(q);
    // The queue keeps drawing order, so later quads lie on top: outgoing red, incoming green, then
    // the transition's own blue.
    ASSERT_EQ(q.quads().size(), 3u);
    EXPECT_EQ(q.quads()[0].bl.color, Color4B(255, 0, 0, 255));
    EXPECT_EQ(q.quads()[1].bl.color, Color4B(0, 255, 0, 255));
    EXPECT_EQ(q.quads()[2].bl.color, Color4B(0, 0, 255, 255));
}

TEST_F(DirectorTest, FadeTransitionGoesThroughItsColourAndSwapsAtHalfTime) {
    Stage out("out", &journal), in("in", &journal);
    d.runWithScene(out.scene.get());
    // The Ptr is a temporary, so after this line the director's own reference keeps the transition
    // alive until the tick that starts it. The test gets it back through runningScene().
    d.replaceScene(TransitionFade::create(1.f, in.scene.get(), Color3B(0, 0, 0)).get());
    driver.step();
    auto* t = dynamic_cast<TransitionFade*>(d.runningScene());
    ASSERT_NE(t, nullptr);
    Node* fade = t->childByTag(TransitionFade::kFadeLayerTag);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->opacity(), 0);
    // The first tick was time zero, so 30 more make 30 / 60 = 0.5 s, half of the fade: full
    // opacity hides the swap.
    driver.step(30);  // 0.5 s
    EXPECT_EQ(fade->opacity(), 255);
    EXPECT_TRUE(in.scene->isVisible());
    EXPECT_FALSE(out.scene->isVisible());
    driver.step(30);  // 1.0 s
    EXPECT_EQ(fade->opacity(), 0);
    // This replaces the transition, and t and fade are plain pointers into it, so neither may be
    // used after this step.
    driver.step();
    EXPECT_EQ(d.runningScene(), in.scene.get());
    EXPECT_EQ(out.layer->exits, 1);
}

TEST_F(DirectorTest, TransitionRefusesTheRunningSceneAndNullScenes) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    Ptr<Scene> s = Scene::create();
    d.runWithScene(s.get());
    ProgrammingErrorsLogOnly provoked;
    EXPECT_FALSE(TransitionFade::create(1.f, s.get()));
    EXPECT_FALSE(TransitionScene::create(1.f, nullptr));
    d.replaceScene(nullptr);
    d.pushScene(nullptr);
    // One line for each of the four refused calls; the running scene stays.
    EXPECT_EQ(lines.size(), 4u);
    driver.step();
    EXPECT_EQ(d.runningScene(), s.get());
}

TEST_F(DirectorTest, SceneReplacedDuringATransitionTakesBothScenesOffStage) {
    Stage out("out", &journal), in("in", &journal), other("other", &journal);
    d.runWithScene(out.scene.get());
    d.replaceScene(TransitionFade::create(1.f, in.scene.get()).get());
    driver.step(10);
    d.replaceScene(other.scene.get());
    driver.step();
    EXPECT_EQ(d.runningScene(), other.scene.get());
    EXPECT_FALSE(in.layer->isRunning());
    EXPECT_FALSE(out.layer->isRunning());
    // Ten ticks ran with the transition on stage. The replacement is made before the updates of
    // the eleventh, so the count stays at 10.
    EXPECT_EQ(in.layer->updates, 10);
    // 100 ticks are about 1.67 s, well past the 1 s at which the fade would have finished.
    driver.step(100);
    EXPECT_EQ(d.runningScene(), other.scene.get());  // the fade's finish never comes
    EXPECT_EQ(in.layer->updates, 10);
    tap(1);
    EXPECT_EQ(journal, "other.began:1 other.ended:1 ");
}
