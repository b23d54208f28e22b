// The moves the level design builds its routes from, measured again through
// the level scene: from standing pressed against a post, each hop lands
// where and when the design expects, along the path it expects. A change of
// the movement rules shows here before it shows as a route that misses.
#include "design_parts.h"
#include "play_fixture.h"

namespace {

using play_test::PlayTest;

struct HopCase {
    const char* name;
    design::Hop hop;
    int level;  // 30 is under water: every jump is a swim stroke
    const design::PathPoint* path;
    int pathTicks;
};

class DesignMoves : public PlayTest {
protected:
    // Runs the player right against the post at column 9 and lets him settle.
    void pressAgainstPost(int level) {
        ASSERT_TRUE(play(play_test::wideMap({"S........#"}), play_test::playTry(level)));
        steerRight();
        step(level == 30 ? 200 : 80);
        steerLift();
        step(design::kSettle + 12);
    }
};

TEST_F(DesignMoves, HopsFromAPostLandWhereTheRoutesExpect) {
    const HopCase cases[] = {
        {"tap hop", design::kTapHop, 2, design::kTapHopPath, design::kTapHopPathTicks},
        {"long hop", design::kLongHop, 2, design::kLongHopPath, design::kLongHopPathTicks},
        {"double hop", design::kDoubleHop, 2, nullptr, 0},
        {"tap stroke", design::kTapStroke, 30, nullptr, 0},
        {"long stroke", design::kLongStroke, 30, nullptr, 0},
    };
    for (const HopCase& c : cases) {
        SCOPED_TRACE(c.name);
        pressAgainstPost(c.level);
        const float T = g->tileSize;
        // Pressed a fixed distance left of the post's edge, standing still.
        EXPECT_NEAR(onMap().x / T, 9.f - design::kPressedOffset, 0.02f);
        EXPECT_FALSE(g->airborne || g->rising);
        const eng::Vec2 from = onMap();
        steerRight();
        jumpTouch();
        int landed = 0;
        for (int t = 1; t <= 120 && !landed; ++t) {
            if (t == c.hop.hold) jumpLift();
            if (c.hop.secondJumpAt && t == c.hop.secondJumpAt) jumpTouch();
            if (c.hop.secondJumpAt && t == c.hop.secondJumpAt + c.hop.secondHold) jumpLift();
            step();
            if (c.path && t <= c.pathTicks) {
                EXPECT_NEAR((onMap().x - from.x) / T, c.path[t].x, 0.01f) << "tick " << t;
                EXPECT_NEAR(onMap().y - from.y, c.path[t].y, 0.1f) << "tick " << t;
            }
            if (t > 3 && !g->airborne && !g->rising) landed = t;
        }
        EXPECT_EQ(landed, c.hop.landsAfter);
        EXPECT_NEAR((onMap().x - from.x) / T, c.hop.reach, 0.01f);
        TearDown();
        SetUp();
    }
}

}  // namespace
