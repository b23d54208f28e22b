// The routes of the pack's levels: each parses as an input script and is the
// one the level design makes, and its segments follow one another. (Played
// through the level scene by the level wins test.)
#include "design_parts.h"
#include "eng/file_utils.h"
#include "level/level_tables.h"
#include "route_play.h"

namespace levels_test {
namespace {

// An unreadable file gives an empty string, so a missing route shows up as a mismatch with the
// design's script and not as an error of its own.
std::string readPackFile(const std::string& name) {
    const eng::LoadResult<eng::Bytes> bytes = eng::FileUtils::readPath(packDir() + "/" + name);
    return bytes.ok() ? std::string(bytes.value().begin(), bytes.value().end()) : std::string();
}

// The comparison is exact, with no tolerance: a coordinate in the route has to read back as the
// very float of one of the four design points.
bool isTouchPoint(float x, float y) {
    for (const design::TouchPoint& p : {design::kSteerRightAt, design::kSteerLeftAt, design::kJumpAt, design::kThrowAt})
        if (p.x == x && p.y == y) return true;
    return false;
}

// The kinds that may close a plan. The test wants one of them in last place and none before it.
bool isLast(design::Segment s) {
    return s == design::Segment::Goal || s == design::Segment::GuardianGoal || s == design::Segment::TowerTop;
}

TEST(LevelRoutes, EveryRouteParsesAndChainsItsSegments) {
    // 15250 ticks, which a route has to stay strictly below.
    constexpr int kLevelTicks = 250 * 61;  // the level time, a second every 61 frames
    for (int level = 1; level <= 64; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const design::LevelPlan plan = design::planLevel(level);
        const std::string name = "Routes/Level" + std::to_string(level) + ".txt";
        const std::string text = readPackFile(name);
        EXPECT_EQ(text, design::routeScript(plan)) << name << " is not the design's route";
        std::vector<mb::InputEvent> events;
        std::string error;
        // A failed ASSERT leaves the whole test, so the levels after this one are not looked at
        // either.
        ASSERT_TRUE(mb::parseInputScript(text, name, events, error)) << error;
        ASSERT_FALSE(events.empty());
        EXPECT_GE(events.front().tick, design::kRouteStart);
        EXPECT_LE(events.back().tick, plan.routeTicks);
        for (const mb::InputEvent& e : events) {
            const bool touch = e.kind == mb::InputEvent::Kind::Down;
            EXPECT_TRUE(!touch || isTouchPoint(e.x, e.y)) << name << ":" << e.line;
        }

        // front() and back() below are undefined on an empty plan, hence ASSERT.
        ASSERT_FALSE(plan.segments.empty());
        EXPECT_EQ(plan.segments.front().firstTick, design::kRouteStart);
        for (size_t i = 1; i < plan.segments.size(); ++i) {
            const design::PlacedSegment& a = plan.segments[i - 1];
            const design::PlacedSegment& b = plan.segments[i];
            // A segment whose last tick is 400 must be followed by one that starts on 401; a gap
            // and an overlap both fail. Messages count segments from 1, so b is number i + 1.
            EXPECT_EQ(b.firstTick, a.lastTick + 1) << "segment " << i + 1;
            EXPECT_TRUE(b.entry == a.exit) << "segment " << i + 1 << " starts where " << i << " did not end";
            EXPECT_FALSE(isLast(a.kind)) << "segment " << i;
        }
        EXPECT_TRUE(isLast(plan.segments.back().kind));
        // Guardian levels are exempt from the time limit.
        if (!level::isGuardianLevel(level)) {
            EXPECT_LT(plan.routeTicks, kLevelTicks);
        }
    }
}

}  // namespace
}  // namespace levels_test
