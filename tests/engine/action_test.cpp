/*
 * Drives the action system tick by tick and checks both the final state of nodes and the exact
 * tick in which things happen. Nodes are put into the fixture's scene, given actions, and moved on
 * with the driver at 60 ticks a second. The first tick of an action applies its start state
 * without adding time, which is why many step counts are one more than the duration suggests: 0.5
 * s takes 31. The later tests cover ownership and order, such as callbacks that remove their node,
 * replace the scene or start new actions while a step is under way.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "eng/actions.h"
#include "eng/debug_check.h"
#include "eng/director.h"
#include "eng/layer.h"
#include "eng/node.h"

using namespace eng;

namespace {

class ActionTest : public EngineTest {
protected:
    // The node goes into the running scene, since actions do not advance outside it. The returned
    // pointer keeps the node alive if a test takes it out again.
    Ptr<Node> addNode() {
        Ptr<Node> n = Node::create();
        scene->addChild(n);
        return n;
    }
    // Ticks until the node has no running action; returns the ticks taken.
    int ticksUntilIdle(Node* n, int max = 1000) {
        // The limit keeps an action that does not end from hanging the test.
        return driver.stepUntil([n] { return n->numberOfRunningActions() == 0; }, max);
    }
};

}  // namespace

// Started before a tick, an action applies its start state in that tick and
// is done in the tick where its elapsed time reaches the duration: at 60
// ticks a second 1 + ceil(60 d) ticks.
TEST_F(ActionTest, EndStatesAreExactAndTickCountsFollowTheDuration) {
    struct Case {
        const char* name;
        // A factory, so the action is made in the round that uses it and goes to a node with a
        // known state.
        std::function<Ptr<Action>()> make;
        // Counts the starting tick too. For 0.07 s, 60 * 0.07 = 4.2 rounds up to 5, plus 1 gives
        // 6; a length of zero leaves just the 1.
        int ticks;
        std::function<void(Node*)> check;
    };
    // Some results need working out. Tint by 300 on a blue of 200 stops at 255 instead of
    // wrapping. Three repeats of 0.1 s take 18 ticks plus one, so later rounds cost no starting
    // tick of their own. A spawn lasts as long as its longest part, here 0.2 s or 13 ticks.
    const Case cases[] = {
        {"move by", [] { return MoveBy::create(0.1f, Vec2(60, -7.5f)); }, 7,
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(10 + 60, 20 - 7.5f)); }},
        {"move to", [] { return MoveTo::create(0.25f, Vec2(3.3f, 4.4f)); }, 16,
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(3.3f, 4.4f)); }},
        {"jump by", [] { return JumpBy::create(0.5f, Vec2(0, 30), 40, 1); }, 31,
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(10, 50)); }},
        {"jump to", [] { return JumpTo::create(0.5f, Vec2(-4, 9), 40, 3); }, 31,
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(-4, 9)); }},
        {"scale to", [] { return ScaleTo::create(0.07f, 1.04f); }, 6,
         [](Node* n) { EXPECT_EQ(n->scaleX(), 1.04f); EXPECT_EQ(n->scaleY(), 1.04f); }},
        {"scale to x and y", [] { return ScaleTo::create(0.2f, -1.f, 0.5f); }, 13,
         [](Node* n) { EXPECT_EQ(n->scaleX(), -1.f); EXPECT_EQ(n->scaleY(), 0.5f); }},
        {"scale by", [] { return ScaleBy::create(0.2f, 3.f, 0.5f); }, 13,
         [](Node* n) { EXPECT_EQ(n->scaleX(), 6.f); EXPECT_EQ(n->scaleY(), 1.f); }},
        {"rotate by", [] { return RotateBy::create(0.3f, 90.f); }, 19,
         [](Node* n) { EXPECT_EQ(n->rotation(), 100.f); }},
        {"rotate to", [] { return RotateTo::create(0.3f, -8.f); }, 19,
         [](Node* n) { EXPECT_EQ(n->rotation(), -8.f); }},
        {"skew to", [] { return SkewTo::create(5.f, 4.f, 1.f); }, 301,
         [](Node* n) { EXPECT_EQ(n->skewX(), 4.f); EXPECT_EQ(n->skewY(), 1.f); }},
        {"skew by", [] { return SkewBy::create(0.1f, -7.5f, 2.f); }, 7,
         [](Node* n) { EXPECT_EQ(n->skewX(), -7.5f); EXPECT_EQ(n->skewY(), 2.f); }},
        {"fade in", [] { return FadeIn::create(0.2f); }, 13, [](Node* n) { EXPECT_EQ(n->opacity(), 255); }},
        {"fade out", [] { return FadeOut::create(1.5f); }, 91, [](Node* n) { EXPECT_EQ(n->opacity(), 0); }},
        {"fade to", [] { return FadeTo::create(0.1f, 100); }, 7, [](Node* n) { EXPECT_EQ(n->opacity(), 100); }},
        {"tint to", [] { return TintTo::create(0.5f, 200, 10, 0); }, 31,
         [](Node* n) { EXPECT_EQ(n->color(), Color3B(200, 10, 0)); }},
        {"tint by", [] { return TintBy::create(0.5f, -55, 0, 300); }, 31,
         [](Node* n) { EXPECT_EQ(n->color(), Color3B(145, 200, 255)); }},
        {"delay", [] { return DelayTime::create(0.07f); }, 6, [](Node*) {}},
        {"zero-length move", [] { return MoveBy::create(0.f, Vec2(5, 5)); }, 1,
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(15, 25)); }},
        {"zero-length fade", [] { return FadeTo::create(0.f, 7); }, 1, [](Node* n) { EXPECT_EQ(n->opacity(), 7); }},
        {"eased rotation", [] { return EaseInOut::create(RotateBy::create(2.5f, 12.f), 1.f); }, 151,
         [](Node* n) { EXPECT_EQ(n->rotation(), 22.f); }},
        {"repeat", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(1, 0)), 3); }, 19,
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(13, 20)); }},
        {"spawn", [] { return Spawn::create(FadeOut::create(0.1f), MoveBy::create(0.2f, Vec2(0, 5))); }, 13,
         [](Node* n) { EXPECT_EQ(n->opacity(), 0); EXPECT_EQ(n->position(), Vec2(10, 25)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ptr<Node> n = addNode();
        // Start values away from the defaults separate relative actions from absolute ones:
        // rotating by 90 must end at 100, while rotating to -8 ends at -8, and scaling 2 by 3
        // gives 6.
        n->setPosition(10, 20);
        n->setRotation(10);
        n->setScale(2.f, 2.f);
        n->setColor(Color3B(200, 200, 200));
        n->runAction(c.make());
        EXPECT_EQ(ticksUntilIdle(n.get()), c.ticks);
        c.check(n.get());
        n->removeFromParent();
    }
}

TEST_F(ActionTest, FirstStepAppliesTheStartStateAndLaterTicksAddTheirTime) {
    Ptr<Node> n = addNode();
    // Full opacity beforehand means the 0 after one tick can come from nothing but the fade's
    // start state.
    n->setOpacity(255);
    n->runAction(FadeIn::create(0.5f));
    driver.step();
    EXPECT_EQ(n->opacity(), 0);  // the start state, no time yet
    driver.step(15);
    // Half of 255 is 127.5, so 128 also pins down that opacity is rounded and not cut off.
    EXPECT_EQ(n->opacity(), 128);  // 0.25 s of 0.5 s
}

TEST_F(ActionTest, EasingCurvesFollowTheirRates) {
    struct Case {
        const char* name;
        Ptr<ActionEase> ease;
        float t, expected;
    };
    auto move = [] { return MoveBy::create(1.f, Vec2(1, 0)); };
    // Ease-in is t^rate, so 0.5^2 = 0.25, and ease-out is t^(1/rate), so 0.25^(1/2) = 0.5. In-out
    // joins two halves: 0.5 * (2t)^rate below the middle, and 1 - 0.5 * (2 - 2t)^rate above it.
    // For t = 0.9 and rate 3 that is 1 - 0.5 * 0.2^3 = 0.996.
    const Case cases[] = {
        {"in, rate 2", EaseIn::create(move(), 2.f), 0.5f, 0.25f},
        {"in, rate 3", EaseIn::create(move(), 3.f), 0.5f, 0.125f},
        {"out, rate 2", EaseOut::create(move(), 2.f), 0.25f, 0.5f},
        {"in-out below one half", EaseInOut::create(move(), 2.f), 0.25f, 0.125f},
        {"in-out at one half", EaseInOut::create(move(), 2.f), 0.5f, 0.5f},
        {"in-out above one half", EaseInOut::create(move(), 2.f), 0.75f, 0.875f},
        {"in-out, rate 3", EaseInOut::create(move(), 3.f), 0.9f, 0.996f},
        {"in-out, rate 1 is linear", EaseInOut::create(move(), 1.f), 0.3f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.ease->ease(c.t), c.expected, 1e-5);
        // Both ends are compared exactly, not within a tolerance, because an eased action has to
        // finish on its precise end state.
        EXPECT_EQ(c.ease->ease(0.f), 0.f);
        EXPECT_EQ(c.ease->ease(1.f), 1.f);
    }
    // Through the engine: half of a 1 s ease-in of rate 2 moves a quarter.
    Ptr<Node> n = addNode();
    n->runAction(EaseIn::create(MoveBy::create(1.f, Vec2(100, 0)), 2.f));
    // One starting tick and 30 of time make 0.5 s, and 0.5^2 * 100 = 25.
    driver.step(31);
    EXPECT_NEAR(n->positionX(), 25.f, 1e-3);
}

TEST_F(ActionTest, RelativeActionsStack) {
    Ptr<Node> n = addNode();
    n->setPosition(5, 5);
    // Two moves on one node must each add their own change. If either wrote a position worked out
    // from its own start alone, it would wipe out what the other had done.
    n->runAction(MoveBy::create(0.5f, Vec2(100, 0)));
    n->runAction(MoveBy::create(0.25f, Vec2(40, 50)));
    driver.step(16);  // the second is over, the first half way
    EXPECT_NEAR(n->positionX(), 5 + 50 + 40, 1e-3);
    EXPECT_NEAR(n->positionY(), 55, 1e-3);
    ticksUntilIdle(n.get());
    EXPECT_NEAR(n->positionX(), 145, 1e-3);
    EXPECT_NEAR(n->positionY(), 55, 1e-3);

    Ptr<Node> r = addNode();
    r->runAction(RotateBy::create(0.2f, 90));
    r->runAction(RotateBy::create(0.1f, -30));
    r->runAction(ScaleBy::create(0.2f, 2.f));
    r->runAction(ScaleBy::create(0.1f, 3.f));
    // Rotations add up, 90 - 30 = 60, while scales multiply, 2 * 3 = 6, although the shorter
    // action of each pair ends half way through the longer.
    ticksUntilIdle(r.get());
    EXPECT_NEAR(r->rotation(), 60, 1e-3);
    EXPECT_NEAR(r->scaleX(), 6, 1e-4);
    EXPECT_NEAR(r->scaleY(), 6, 1e-4);
}

TEST_F(ActionTest, SequenceStartsTheNextActionInTheTickThePreviousEnds) {
    Ptr<Node> n = addNode();
    std::vector<uint64_t> fired;
    auto mark = [&] { fired.push_back(Director::instance().tickCount()); };
    n->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create(mark), MoveBy::create(0.1f, Vec2(60, 0)),
                                  CallFunc::create(mark), CallFunc::create(mark)));
    driver.step(31);
    ASSERT_EQ(fired, std::vector<uint64_t>{31});  // 0.5 s after the first tick
    EXPECT_EQ(n->positionX(), 0.f);               // the move's start state
    // The move began in tick 31, so its 0.1 s is up six ticks later, in tick 37. Both callbacks
    // behind it take no time and fire in that same tick.
    driver.step(6);
    EXPECT_EQ(fired, (std::vector<uint64_t>{31, 37, 37}));
    EXPECT_EQ(n->positionX(), 60.f);
    EXPECT_EQ(n->numberOfRunningActions(), 0);

    // A sequence of instant actions is over in one tick.
    int calls = 0;
    n->runAction(Sequence::create(CallFunc::create([&] { ++calls; }), DelayTime::create(0.f),
                                  CallFunc::create([&] { ++calls; })));
    driver.step();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(n->numberOfRunningActions(), 0);
}

TEST_F(ActionTest, RepeatForeverRestartsEveryRound) {
    Ptr<Node> n = addNode();
    int calls = 0;
    n->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }))));
    // 61 ticks hold 60 ticks of time, which is ten rounds of six. If every round spent a starting
    // tick of its own, a round would take seven and there would be just 8 calls.
    driver.step(61);
    EXPECT_EQ(calls, 10);
    // A round of no length goes once per tick.
    Ptr<Node> m = addNode();
    int each = 0;
    m->runAction(RepeatForever::create(CallFunc::create([&] { ++each; })));
    // Without the limit of one round per tick, an endless repeat of an instant action would not
    // let the step return.
    driver.step(5);
    EXPECT_EQ(each, 5);
    EXPECT_EQ(m->numberOfRunningActions(), 1);
}

TEST_F(ActionTest, BlinkRestoresTheVisibilityItStartedWith) {
    for (bool visible : {true, false}) {
        SCOPED_TRACE(visible);
        Ptr<Node> n = addNode();
        n->setVisible(visible);
        n->runAction(Blink::create(1.f, 5));
        std::vector<bool> seen;
        // A 1 s blink ends in tick 61, so these 60 samples are taken while it is still running.
        // Both states must turn up among them, and the single step after the loop is the one that
        // restores the start value.
        for (int i = 0; i < 60; ++i) {
            driver.step();
            seen.push_back(n->isVisible());
        }
        EXPECT_NE(std::count(seen.begin(), seen.end(), true), 0);
        EXPECT_NE(std::count(seen.begin(), seen.end(), false), 0);
        driver.step();
        EXPECT_EQ(n->isVisible(), visible);
        EXPECT_EQ(n->numberOfRunningActions(), 0);
    }
    // Stopped half way, too.
    Ptr<Node> n = addNode();
    Action* blink = n->runAction(Blink::create(1.f, 3));
    // Stops early in the first of three blinks, while the node is hidden, so that stopAction has
    // something to restore.
    driver.step(6);
    ASSERT_FALSE(n->isVisible());
    n->stopAction(blink);
    EXPECT_TRUE(n->isVisible());
}

TEST_F(ActionTest, OrbitTurnMirrorsHalfWayAndEndsAsItStarted) {
    Ptr<Node> n = addNode();
    n->setScale(0.8f);
    n->runAction(OrbitCamera::create(0.5f, 1, 100, 0, 360, 0, 0));
    // After 0.25 s of 0.5 s the orbit has turned 180 of 360 degrees, and the cosine of 180 degrees
    // is -1, the mirrored view.
    driver.step(16);
    EXPECT_NEAR(n->orbitScaleX(), -1.f, 1e-3);
    EXPECT_EQ(n->scaleX(), 0.8f);  // the node's own scale is not touched
    ticksUntilIdle(n.get());
    EXPECT_EQ(n->orbitScaleX(), 1.f);
}

TEST_F(ActionTest, StopByPointerOrTagPauseResumeAndCount) {
    Ptr<Node> n = addNode();
    Action* a = n->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    Action* b = n->runAction(RotateBy::create(1.f, 60));
    b->setTag(7);
    Ptr<Action> c = FadeOut::create(1.f);
    c->setTag(7);
    n->runAction(c);
    EXPECT_EQ(n->numberOfRunningActions(), 3);
    EXPECT_EQ(n->actionByTag(7), b);  // the first with the tag
    // Half way through the 1 s actions nothing has ended by itself, so the counts below change
    // through the stop calls alone and the plain pointer a is still valid.
    driver.step(31);
    n->stopActionByTag(7);
    EXPECT_EQ(n->numberOfRunningActions(), 2);
    EXPECT_EQ(n->actionByTag(7), c.get());
    n->stopAction(a);
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    // Taken after the rotation was stopped. The same value at the end shows that stopping leaves
    // the node where it was and does not jump to the end state.
    const float rotation = n->rotation();
    n->pauseSchedulerAndActions();
    const uint8_t op = n->opacity();
    driver.step(10);
    EXPECT_EQ(n->opacity(), op);
    n->resumeSchedulerAndActions();
    driver.step();
    EXPECT_LT(n->opacity(), op);
    EXPECT_EQ(n->rotation(), rotation);  // stopped, not finished
    n->stopAllActions();
    EXPECT_EQ(n->numberOfRunningActions(), 0);
    // A null action and an unknown tag must both be accepted without effect.
    n->stopAction(nullptr);
    n->stopActionByTag(12345);
}

TEST_F(ActionTest, IndependentActionsAreSteppedInTheOrderTheyWereStarted) {
    Ptr<Node> a = addNode();
    Ptr<Node> b = addNode();
    std::string order;
    // b starts first although a was added to the scene first, so the result tells starting order
    // from scene order. Grouping by node would give b1 b2 a1.
    b->runAction(CallFunc::create([&] { order += "b1 "; }));
    a->runAction(CallFunc::create([&] { order += "a1 "; }));
    b->runAction(CallFunc::create([&] { order += "b2 "; }));
    driver.step();
    EXPECT_EQ(order, "b1 a1 b2 ");
}

TEST_F(ActionTest, ActionsWaitForTheirNodeToEnterTheRunningScene) {
    Ptr<Node> n = Node::create();
    n->runAction(MoveBy::create(0.1f, Vec2(60, 0)));
    // More than the whole duration passes off stage. That none of it counts shows below, where the
    // move still needs its full seven ticks.
    driver.step(20);
    EXPECT_EQ(n->positionX(), 0.f);
    scene->addChild(n);
    driver.step(7);
    EXPECT_EQ(n->positionX(), 60.f);
}

TEST_F(ActionTest, RemovalWithCleanupStopsActionsWithoutKeepsThemForLater) {
    Ptr<Node> parent = addNode();
    Ptr<Node> child = Node::create();
    Ptr<Node> grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    child->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    grandchild->runAction(RotateBy::create(0.5f, 30));
    driver.step(16);
    child->removeFromParent(false);
    driver.step(30);  // off stage: waits
    EXPECT_NEAR(child->positionX(), 15.f, 1e-3);
    parent->addChild(child, 2);  // back "with its actions"
    // The remaining 0.25 s is exactly 15 ticks. An action that comes back goes on from its elapsed
    // time, with neither a restart nor a new starting tick.
    driver.step(15);
    EXPECT_EQ(child->positionX(), 30.f);
    EXPECT_EQ(grandchild->rotation(), 30.f);

    child->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    grandchild->runAction(RotateBy::create(0.5f, 30));
    child->removeFromParent(true);
    EXPECT_EQ(child->numberOfRunningActions(), 0);
    EXPECT_EQ(grandchild->numberOfRunningActions(), 0);
    parent->addChild(child);
    // Longer than the 31 ticks a 0.5 s move needs, so an action that survived the clean-up would
    // have carried the child on to 60.
    driver.step(40);
    EXPECT_EQ(child->positionX(), 30.f);
}

namespace {
// Notes its own destruction, so tests can see when a node goes.
struct Mortal : Node {
    explicit Mortal(bool* gone) : gone_(gone) {}
    ~Mortal() override { *gone_ = true; }
    // Written from the destructor, so the flag it points to must outlive the node.
    bool* gone_;
};
}  // namespace

TEST_F(ActionTest, CallbackMayRemoveItsOwnNodeWhichLivesUntilTheStepReturns) {
    bool gone = false;
    bool aliveAfterRemoval = false;
    bool restRan = false;
    {
        // The block ends before the step, which leaves the scene as the owner. Taking the node out
        // in the callback then drops that reference while its own action is still being stepped.
        Ptr<Node> n(new Mortal(&gone));
        scene->addChild(n);
        n->runAction(Sequence::create(CallFuncN::create([&](Node* self) {
                                          self->removeFromParent(true);
                                          // Still here: the step holds it.
                                          aliveAfterRemoval = !gone && self->parent() == nullptr;
                                          self->setTag(5);
                                      }),
                                      CallFunc::create([&] { restRan = true; })));
    }
    EXPECT_FALSE(gone);
    driver.step();
    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_TRUE(gone);
    EXPECT_FALSE(restRan);  // removal with clean-up stopped the sequence

    // RemoveSelf, without clean-up: the rest of the sequence still runs.
    bool gone2 = false;
    {
        Ptr<Node> n(new Mortal(&gone2));
        scene->addChild(n);
        n->runAction(Sequence::create(RemoveSelf::create(false), CallFunc::create([&] { restRan = true; })));
    }
    driver.step();
    EXPECT_TRUE(restRan);
    EXPECT_TRUE(gone2);
}

TEST_F(ActionTest, CallbackMayStartNewActionsOnItsNode) {
    Ptr<Node> n = addNode();
    // The callback stops the very sequence it is called from and then starts another action. The
    // step must neither touch the stopped sequence again nor advance the newcomer in this tick.
    n->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([](Node* self) {
                                      self->stopAllActions();
                                      self->runAction(MoveBy::create(0.1f, Vec2(6, 0)));
                                  })));
    driver.step(7);
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    EXPECT_EQ(n->positionX(), 0.f);  // the new action starts in the next tick
    driver.step(7);
    EXPECT_EQ(n->positionX(), 6.f);
    EXPECT_EQ(n->numberOfRunningActions(), 0);
}

TEST_F(ActionTest, CallbackMayReplaceTheScene) {
    Ptr<Scene> next = Scene::create();
    Ptr<Node> n = addNode();
    // The replacement is asked for in the middle of a step, so it waits for the next tick; the
    // scene being stepped stays in place until then. The long move behind the callback would still
    // be running if the clean-up missed it.
    n->runAction(Sequence::create(CallFunc::create([&] { Director::instance().replaceScene(next.get()); }),
                                  MoveBy::create(1.f, Vec2(1, 0))));
    driver.step();
    EXPECT_EQ(Director::instance().runningScene(), scene.get());  // from the next tick on
    driver.step();
    EXPECT_EQ(Director::instance().runningScene(), next.get());
    EXPECT_FALSE(scene->isRunning());
    EXPECT_EQ(n->numberOfRunningActions(), 0);  // the old scene was cleaned up
}

namespace {
struct Counter : Ref {
    // One callback adds 1 and the other adds 10 when given a node, so a total of 11 shows that
    // both ran once and that the node was passed on.
    int calls = 0;
    void hit() { ++calls; }
    void hitNode(Node* n) { calls += n ? 10 : 0; }
};
}  // namespace

TEST_F(ActionTest, MemberCallbacksKeepTheirTargetAlive) {
    Ptr<Node> n = addNode();
    Counter* raw = nullptr;
    {
        Ptr<Counter> c = makeRef<Counter>();
        raw = c.get();
        n->runAction(Sequence::create(CallFunc::create(c.get(), &Counter::hit),
                                      CallFuncN::create(c.get(), &Counter::hitNode)));
        // The local pointer and the two callback actions hold one reference each.
        EXPECT_EQ(c->referenceCount(), 3);
    }
    // The raw pointer is still good here because the waiting actions own the object. This new
    // reference keeps it readable after they have finished.
    Ptr<Counter> keep(raw);
    driver.step();
    EXPECT_EQ(keep->calls, 11);
    EXPECT_EQ(keep->referenceCount(), 1);  // the finished actions let go
}

TEST_F(ActionTest, RunningOneActionTwiceIsRefused) {
    captureLog();
    Ptr<Node> a = addNode();
    Ptr<Node> b = addNode();
    Ptr<Action> move = MoveBy::create(0.1f, Vec2(6, 0));
    a->runAction(move);
    ProgrammingErrorsLogOnly provoked;
    b->runAction(move);
    // The refusal leaves the second node without an action and writes one log line, while the
    // first node's move goes on undisturbed to its end.
    EXPECT_EQ(b->numberOfRunningActions(), 0);
    EXPECT_EQ(logLines.size(), 1u);
    driver.step(7);
    EXPECT_EQ(a->positionX(), 6.f);
    b->runAction(move);  // free again once done
    driver.step(7);
    EXPECT_EQ(b->positionX(), 6.f);
}
