/*
 * Tests when and in what order the scheduler runs actions, per-tick updates and timers, and checks
 * the random generator at the end. Probe nodes record the tick number and elapsed time of each
 * firing, and can add their name to a shared journal, so a test steps the driver a fixed number of
 * ticks and compares the whole record. Such a comparison catches extra and misplaced calls as well
 * as missing ones. Expected tick numbers count from the start of the test, ticks spent paused
 * included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "eng/actions.h"
#include "eng/director.h"
#include "eng/node.h"
#include "eng/random.h"

using namespace eng;

namespace {

// A node that writes what runs into a shared journal.
struct Probe : Node {
    std::string name;
    std::string* journal = nullptr;
    std::vector<uint64_t> fired;
    std::vector<float> times;
    std::function<void(Probe*)> onTimer;

    static Ptr<Probe> make(const std::string& name, std::string* journal) {
        Ptr<Probe> p(new Probe);
        p->name = name;
        p->journal = journal;
        return p;
    }
    void update(float) override {
        if (journal) *journal += name + ".update ";
    }
    void tickTimer(float dt) {
        fired.push_back(Director::instance().tickCount());
        times.push_back(dt);
        if (journal) *journal += name + ".timer ";
        if (onTimer) onTimer(this);
    }
    // The offset of 1000 tells this callback's firings apart from tickTimer's in the same list.
    void other() { fired.push_back(1000 + Director::instance().tickCount()); }
};

class SchedulerTest : public EngineTest {};

}  // namespace

TEST_F(SchedulerTest, TimersFireWhenTheirIntervalIsReachedAtMostOncePerTickWithoutCarryOver) {
    struct Case {
        float ticksPerSecond;
        float interval;
        std::vector<uint64_t> firstFirings;
    };
    // The first firing is the interval in ticks, rounded up: 0.07 s at 60 ticks/s is 4.2 ticks, so
    // tick 5. Time beyond the interval is dropped, so the second comes at tick 10; carrying the
    // rest over would give tick 9. An interval shorter than a tick, such as 1/120 s at 60 ticks/s,
    // fires once per tick and not twice.
    const Case cases[] = {
        {60, 0.07f, {5, 10, 15}},       // object animation
        {60, 0.083f, {5, 10, 15}},      // overlay icons
        {60, 0.12f, {8, 16, 24}},
        {60, 1.f / 60, {1, 2, 3}},      // sheet effects
        {60, 1.f / 120, {1, 2, 3}},     // water surfaces: once per tick
        {60, 0.7f, {42, 84}},           // sparkles
        {60, 0.f, {1, 2, 3}},
        {120, 0.07f, {9, 18, 27}},
        {120, 0.083f, {10, 20, 30}},
        {120, 1.f / 60, {2, 4, 6}},
        {120, 1.f / 120, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ticksPerSecond << " ticks/s, interval " << c.interval);
        Director::reset();
        Ptr<Scene> s = Scene::create();
        Director::instance().runWithScene(s.get());
        Ptr<Probe> p = Probe::make("p", nullptr);
        s->addChild(p);
        p->schedule(&Probe::tickTimer, c.interval);
        HeadlessDriver d(1.f / c.ticksPerSecond);
        // The run ends on the last expected firing, and any firing in between that is not listed
        // fails the comparison.
        d.step(static_cast<int>(c.firstFirings.back()));
        EXPECT_EQ(p->fired, c.firstFirings);
    }
}

TEST_F(SchedulerTest, OneTickRunsActionsThenUpdatesThenTimersEachInOrderOfScheduling) {
    std::string journal;
    Ptr<Probe> a = Probe::make("a", &journal);
    Ptr<Probe> b = Probe::make("b", &journal);
    scene->addChild(a);
    scene->addChild(b);
    // Scheduled in mixed order on purpose.
    b->schedule(&Probe::tickTimer, 0.f);
    a->scheduleUpdate();
    a->schedule(&Probe::tickTimer, 0.f);
    b->scheduleUpdate();
    b->runAction(RepeatForever::create(CallFunc::create([&] { journal += "b.action "; })));
    a->runAction(RepeatForever::create(CallFunc::create([&] { journal += "a.action "; })));
    driver.step();
    // Within each phase the order is that of the calls above, not that of the nodes in the scene:
    // b comes first among actions and timers, a among updates.
    EXPECT_EQ(journal, "b.action a.action a.update b.update b.timer a.timer ");
}

TEST_F(SchedulerTest, WhatIsScheduledDuringATickStartsInTheNextTick) {
    std::string journal;
    Ptr<Probe> a = Probe::make("a", &journal);
    Ptr<Probe> b = Probe::make("b", &journal);
    scene->addChild(a);
    scene->addChild(b);
    // a's timer schedules b's timer and update on its first firing.
    a->onTimer = [&](Probe*) {
        // a's timer fires in each tick, so this check makes sure that b is set up only once, in
        // tick 1.
        if (!b->isScheduled(&Probe::tickTimer)) {
            b->schedule(&Probe::tickTimer, 1.f / 60);
            b->scheduleUpdate();
        }
    };
    a->schedule(&Probe::tickTimer, 0.f);
    driver.step();
    EXPECT_EQ(journal, "a.timer ");
    journal.clear();
    driver.step();
    // b's update runs before a's timer because all updates precede all timers, although it was
    // scheduled from that timer.
    EXPECT_EQ(journal, "b.update a.timer b.timer ");
    // b's first firing took one tick of time: it accumulated from tick 2 only.
    ASSERT_EQ(b->times.size(), 1u);
    EXPECT_FLOAT_EQ(b->times[0], 1.f / 60);
}

TEST_F(SchedulerTest, TimersMayUnscheduleThemselvesAndUnschedulingTheUnscheduledDoesNothing) {
    Ptr<Probe> p = Probe::make("p", nullptr);
    scene->addChild(p);
    p->unschedule(&Probe::tickTimer);  // nothing scheduled: no effect
    p->unscheduleUpdate();
    p->onTimer = [](Probe* self) {
        // The timer is removed from inside its own callback, and the remaining seven ticks must
        // stay silent.
        if (self->fired.size() == 3) self->unschedule(&Probe::tickTimer);
    };
    p->schedule(&Probe::tickTimer, 0.f);
    driver.step(10);
    EXPECT_EQ(p->fired, (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_FALSE(p->isScheduled(&Probe::tickTimer));

    // Scheduling again only changes the interval.
    p->onTimer = nullptr;
    p->fired.clear();
    p->schedule(&Probe::tickTimer, 0.5f);
    p->schedule(&Probe::tickTimer, 0.f);
    driver.step(2);
    // Ten ticks have already passed. The second call replaced 0.5 s with 0, so the timer fires at
    // once in ticks 11 and 12; a second timer beside the first would have added further entries.
    EXPECT_EQ(p->fired, (std::vector<uint64_t>{11, 12}));
}

TEST_F(SchedulerTest, RepeatDelayAndOneShotTimers) {
    Ptr<Probe> p = Probe::make("p", nullptr);
    scene->addChild(p);
    p->scheduleOnce(&Probe::other, 3.5f);  // the tutorial start
    // A repeat count of 2 means three firings in all: 0.5 s is tick 30, then 6 ticks apart. The
    // one-shot's 3.5 s is tick 210, recorded as 1210.
    p->schedule(&Probe::tickTimer, 0.1f, 2, 0.5f);
    driver.step(300);
    // First after the delay (tick 30), then twice more every 0.1 s.
    EXPECT_EQ(p->fired, (std::vector<uint64_t>{30, 36, 42, 1210}));
    EXPECT_FALSE(p->isScheduled(&Probe::tickTimer));
    EXPECT_FALSE(p->isScheduled(&Probe::other));
}

TEST_F(SchedulerTest, PausedTargetsContinueWhereTheyStopped) {
    Ptr<Probe> p = Probe::make("p", nullptr);
    scene->addChild(p);
    p->schedule(&Probe::tickTimer, 0.1f);  // fires every 6th tick
    p->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    driver.step(4);
    Director::instance().pause();
    driver.step(50);
    EXPECT_TRUE(p->fired.empty());
    // The move covers one unit per tick, yet four ticks give 3: the action's first tick only
    // starts it and adds no time.
    EXPECT_NEAR(p->positionX(), 3.f, 1e-4);
    Director::instance().resume();
    driver.step(2);
    // Paused ticks still count, so 4 + 50 + 2 = 56, but the timer saw only the six ticks that it
    // needed.
    EXPECT_EQ(p->fired, std::vector<uint64_t>{56});
    p->pauseSchedulerAndActions();
    driver.step(50);
    EXPECT_EQ(p->fired.size(), 1u);
    EXPECT_NEAR(p->positionX(), 5.f, 1e-4);
    p->resumeSchedulerAndActions();
    driver.step(6);
    EXPECT_EQ(p->fired.size(), 2u);
    EXPECT_NEAR(p->positionX(), 11.f, 1e-4);
}

TEST_F(SchedulerTest, RemovalWithCleanupStopsTimersAndUpdatesWithoutKeepsThem) {
    std::string journal;
    Ptr<Probe> p = Probe::make("p", &journal);
    scene->addChild(p);
    p->scheduleUpdate();
    p->schedule(&Probe::tickTimer, 0.f);
    // Without cleanup the schedule is kept but sleeps while the node is outside the scene, and
    // wakes when the node is added again. After removal with cleanup, adding the node back
    // restores nothing.
    p->removeFromParent(false);
    driver.step();
    EXPECT_EQ(journal, "");
    scene->addChild(p);
    driver.step();
    EXPECT_EQ(journal, "p.update p.timer ");
    p->removeFromParent(true);
    scene->addChild(p);
    journal.clear();
    driver.step();
    EXPECT_EQ(journal, "");
}

TEST_F(SchedulerTest, ATimerRemovingItsNodeKeepsItAliveUntilItReturns) {
    bool alive = false;
    {
        Ptr<Probe> p = Probe::make("p", nullptr);
        scene->addChild(p);
        p->onTimer = [&](Probe* self) {
            // The inner scope has ended by now, so the scene held the test's last reference.
            // Reading the name after the removal works only if the node is kept alive during its
            // callback.
            self->removeFromParent(true);
            alive = self->name == "p";
        };
        p->schedule(&Probe::tickTimer, 0.f);
    }
    driver.step(3);
    EXPECT_TRUE(alive);
    EXPECT_EQ(scene->childCount(), 0);
}

TEST(Random, SeededSequencesRepeat) {
    seedRandom(1234);
    std::vector<uint32_t> a;
    for (int i = 0; i < 8; ++i) a.push_back(eng::random());
    seedRandom(1234);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(eng::random(), a[static_cast<size_t>(i)]);
    // A generator that returned one constant would pass the repeat check, so at least one value
    // must differ from the first.
    bool varied = false;
    for (uint32_t v : a) varied |= v != a[0];
    EXPECT_TRUE(varied);
    for (int i = 0; i < 100; ++i) {
        const float f = random01();
        EXPECT_GE(f, 0.f);
        EXPECT_LT(f, 1.f);
    }
}
