// The routes of the pack's levels: each parses as an input script and is the
// one the level design makes, its segments follow one another, and the
// segments that need no more than running, jumping, slopes, water and walls
// take the player to their exits when played through the level scene in
// the headless host.
#include <cmath>
#include <set>

#include "design_parts.h"
#include "eng/file_utils.h"
#include "level/level_tables.h"
#include "route_play.h"

namespace levels_test {
namespace {

std::string readPackFile(const std::string& name) {
    const eng::LoadResult<eng::Bytes> bytes = eng::FileUtils::readPath(packDir() + "/" + name);
    return bytes.ok() ? std::string(bytes.value().begin(), bytes.value().end()) : std::string();
}

bool isTouchPoint(float x, float y) {
    for (const design::TouchPoint& p : {design::kSteerRightAt, design::kSteerLeftAt, design::kJumpAt, design::kThrowAt})
        if (p.x == x && p.y == y) return true;
    return false;
}

bool isLast(design::Segment s) {
    return s == design::Segment::Goal || s == design::Segment::GuardianGoal || s == design::Segment::TowerTop;
}

TEST(LevelRoutes, EveryRouteParsesAndChainsItsSegments) {
    constexpr int kLevelTicks = 250 * 61;  // the level time, a second every 61 frames
    for (int level = 1; level <= 64; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const design::LevelPlan plan = design::planLevel(level);
        const std::string name = "Routes/Level" + std::to_string(level) + ".txt";
        const std::string text = readPackFile(name);
        EXPECT_EQ(text, design::routeScript(plan)) << name << " is not the design's route";
        std::vector<mb::InputEvent> events;
        std::string error;
        ASSERT_TRUE(mb::parseInputScript(text, name, events, error)) << error;
        ASSERT_FALSE(events.empty());
        EXPECT_GE(events.front().tick, design::kRouteStart);
        EXPECT_LE(events.back().tick, plan.routeTicks);
        for (const mb::InputEvent& e : events) {
            const bool touch = e.kind == mb::InputEvent::Kind::Down;
            EXPECT_TRUE(!touch || isTouchPoint(e.x, e.y)) << name << ":" << e.line;
        }

        ASSERT_FALSE(plan.segments.empty());
        EXPECT_EQ(plan.segments.front().firstTick, design::kRouteStart);
        for (size_t i = 1; i < plan.segments.size(); ++i) {
            const design::PlacedSegment& a = plan.segments[i - 1];
            const design::PlacedSegment& b = plan.segments[i];
            EXPECT_EQ(b.firstTick, a.lastTick + 1) << "segment " << i + 1;
            EXPECT_TRUE(b.entry == a.exit) << "segment " << i + 1 << " starts where " << i << " did not end";
            EXPECT_FALSE(isLast(a.kind)) << "segment " << i;
        }
        EXPECT_TRUE(isLast(plan.segments.back().kind));
        if (!level::isGuardianLevel(level)) {
            EXPECT_LT(plan.routeTicks, kLevelTicks);
        }
    }
}

// The parts of level play a route may rely on today: all but culling (the
// objects that wait out of view until the player comes near), the rope and
// the guardian's fight. Coins, pots and power-ups may be taken or not; the
// path is the same.
constexpr unsigned kPlayableToday = ~(design::kNeedsCulling | design::kNeedsRope | design::kNeedsGuardian);

// Each segment up to the first that needs more: at its last tick the player
// stands still, pressed against the post at its exit; a level's goal is
// won.
TEST(LevelRoutes, SegmentsThatNeedNoMoreThanTodaysPlayReachTheirExits) {
    // World 1, every level whose whole route needs only today's play (it is
    // won), and the first level that comes to a wall-jump shaft on the way.
    std::set<int> levels = {1, 2, 3, 4, 5, 6, 7, 8};
    int whole = 0, climb = 0;
    for (int level = 9; level <= 64; ++level) {
        bool all = true;
        for (const design::PlacedSegment& s : design::planLevel(level).segments) {
            if (s.needs & ~kPlayableToday) {
                all = false;
                break;
            }
            if (s.kind == design::Segment::PotClimb && !climb) climb = level;
        }
        if (all) levels.insert(level), ++whole;
    }
    EXPECT_GE(whole, 2) << "levels won by today's play";
    ASSERT_NE(climb, 0) << "no level comes to a wall-jump shaft";
    levels.insert(climb);
    for (int level : levels) {
        SCOPED_TRACE("level " + std::to_string(level));
        const design::LevelPlan plan = design::planLevel(level);
        RoutePlay play(plan);
        std::string error;
        ASSERT_TRUE(play.start({level, 3, 5}, error)) << error;
        int checked = 0;
        for (const design::PlacedSegment& s : plan.segments) {
            if (s.needs & ~kPlayableToday) break;
            play.playTo(s.lastTick);
            if (s.kind == design::Segment::Goal || s.kind == design::Segment::TowerTop) {
                EXPECT_TRUE(play.scene()->levelFinished) << "level " << level << " not won";
                break;
            }
            const std::string what = std::to_string(checked + 1) + " " + design::segmentInfo(s.kind).name + " " + s.detail;
            const design::Cell at = play.feetCell();
            ASSERT_TRUE(at == s.exit) << what << ": at (" << at.col << ", " << at.row << "), not at (" << s.exit.col
                                      << ", " << s.exit.row << ")";
            const GameScene* g = play.scene();
            EXPECT_FALSE(g->airborne || g->rising) << what;
            EXPECT_LE(g->runSpeedRight, 0.f) << what;
            EXPECT_LE(g->runSpeedLeft, 0.f) << what;
            // At a post (a tower's climb ends on its planks, by the wall).
            const float inCell = play.feetOnMap().x / g->tileSize - float(at.col);
            if (s.kind != design::Segment::TowerClimb) {
                EXPECT_NEAR(inCell, 1.f - design::kPressedOffset, 0.05f) << what << ": not pressed against the post";
            }
            ++checked;
        }
        EXPECT_GE(checked, 1);
    }
}

}  // namespace
}  // namespace levels_test
