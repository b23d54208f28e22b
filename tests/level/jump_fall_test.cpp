// Vertical motion: the rise, free fall to its terminal speed, the landing
// window and the snap onto the ground, hard and soft landings, wall slides,
// water drag, and the slopes.
#include <cmath>

#include "level/tile_classes.h"
#include "play_fixture.h"

namespace {

using play_test::PlayTest;

// Puts the player in the air with the feet `above` pixels over the top of
// the ground (the grid line at 2 tiles), falling at `fall`.
void hover(GameScene* g, float above, float fall) {
    // Clears the leftover motion, so the next step starts from moveY 0. A frame moves by the
    // velocity of the frame before, so one step after hover() changes the fall speed but leaves
    // the height alone, unless a landing snaps it.
    g->runSpeedRight = g->runSpeedLeft = 0.f;
    g->moveX = g->moveY = 0.f;
    g->rising = false;
    g->airborne = true;
    g->fallSpeed = fall;
    g->jumpImpulse = 0.f;
    // Measured from the grid line, not from where the feet rest: a standing player's feet are 2u
    // above that line. The x position stays as the caller left it.
    g->player->setPositionY(g->tileMap->positionY() + 2.f * g->tileSize + above);
}

// Lifting the finger before the first step gives the short jump. The impulse loses 0.5 a frame and
// stands at 0.5 after frame 15.
TEST_F(PlayTest, AnUnheldJumpRisesFifteenFrames) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    jumpTouch();
    jumpLift();
    const float y0 = g->player->positionY();
    step(15);
    EXPECT_TRUE(g->rising);
    EXPECT_EQ(g->jumpImpulse, 0.5f);
    EXPECT_EQ(g->moveY, 0.5f * 60.f);
    // The sixteenth frame ends the rise but still moves by the 0.5 left from frame 15, so the
    // height is compared only after it: 7.5 down to 0.5 in fifteen terms makes 60.
    step();
    EXPECT_FALSE(g->rising);
    EXPECT_TRUE(g->airborne);
    EXPECT_EQ(g->moveY, (-2.f - 0.5f) * 39.f) << "the fall starts in the same frame";
    EXPECT_EQ(g->playerFrame, 4);
    // Each frame moves by the last frame's velocity: up 7.5 + 7 + ... + 0.5
    // pixels at factor 60 and u = 1.
    EXPECT_NEAR(g->player->positionY() - y0, 60.f, 1e-3);
}

// No jumpLift() here, so the touch stays down through every step. The rise is still going after 34
// frames, where the tapped jump has stopped after its fifteenth.
TEST_F(PlayTest, AHeldJumpPeaksInItsThirtyFifthFrame) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    jumpTouch();
    step(34);
    EXPECT_TRUE(g->rising);
    step();
    EXPECT_FALSE(g->rising);
    EXPECT_EQ(g->moveState, 0) << "held past 20 frames: no second jump";
}

TEST_F(PlayTest, FreeFallReachesItsTerminalSpeed) {
    pack::LevelFixture map = play_test::wideMap({"..S....."});
    // Opens a pit four columns wide in the two ground rows, with the player over its middle part.
    // Above a floor column the fall would be held at -14 and could not reach -16.
    map.fill(pack::Layer::Items, 6, 16, 4, 2, 0);
    ASSERT_TRUE(play(map));
    putOnMap({7.5f * g->tileSize, 14 * g->tileSize});
    hover(g, 12 * g->tileSize, -2.f);
    // Gravity takes 0.5 a frame: -2 - 27 * 0.5 = -15.5, and the 28th frame makes -16. At 39/60 of
    // a pixel per unit of speed, all 33 frames drop the player about 210 pixels, so the twelve
    // tiles keep it in the air.
    step(27);
    EXPECT_EQ(g->fallSpeed, -15.5f);
    step();
    EXPECT_EQ(g->fallSpeed, -16.f) << "28 frames from -2";
    EXPECT_EQ(g->playerFrame, 5);
    step(5);
    EXPECT_EQ(g->fallSpeed, -16.f);
    EXPECT_EQ(g->moveY, -16.f * 39.f);
}

TEST_F(PlayTest, AboveAFloorColumnTheFallIsHeldAtFourteen) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    // 20 pixels lies outside the landing window of about 9u, so the player is still falling after
    // the step and the hold at -14 can be seen without a landing.
    hover(g, 20.f, -16.f);
    step();
    EXPECT_EQ(g->fallSpeed, -14.f);
    EXPECT_EQ(g->moveY, -14.f * 39.f);
    EXPECT_TRUE(g->airborne);
}

struct LandCase {
    const char* name;
    float width, height;  // the window: u = 1 or 2
    float above;          // feet above the grid line, in u
    float fall;
    bool lands, hard;
};

class Landing : public PlayTest, public ::testing::WithParamInterface<LandCase> {};

TEST_P(Landing, WindowAndHardness) {
    const LandCase& c = GetParam();
    ASSERT_TRUE(play(play_test::wideMap({"..S....."}), play_test::inWindow(c.width, c.height)));
    const float u = g->unit;
    hover(g, c.above * u, c.fall);
    // Starts with the double jump used up, so the 1 expected after a landing shows that the
    // landing itself gave the jumps back.
    g->moveState = 3;
    const float y = g->player->positionY();
    const int mapChildren = g->tileMap->childCount();
    step();
    EXPECT_EQ(!g->airborne, c.lands);
    if (c.lands) {
        // y - above * u is the grid line again, and the feet come to rest 2u over it. From 9.1u
        // that is a snap down of 7.1u within one frame.
        EXPECT_FLOAT_EQ(g->player->positionY(), y - c.above * u + 2.f * u);
        EXPECT_EQ(g->moveState, 1);
        EXPECT_EQ(g->fallSpeed, 0.f);
        EXPECT_EQ(g->moveY, 0.f);
        EXPECT_EQ(g->playerFrame, 1);
    } else {
        // Without a landing the height is unchanged, because hover() left moveY at 0 for this
        // frame to move by; only gravity's 0.5 shows.
        EXPECT_EQ(g->player->positionY(), y);
        EXPECT_EQ(g->fallSpeed, c.fall - 0.5f);
    }
    EXPECT_EQ(played("Land.ogg"), c.hard ? 1 : 0);
    EXPECT_EQ(g->tileMap->childCount() - mapChildren, c.hard ? 4 : 0) << "landing dust";
}

// The cases come in pairs around a limit: 9.1 lands and 9.2 does not, at both window scales, so
// the window grows with u; a fall of -4.5 is soft and -5 is hard, with sound and four dust nodes.
INSTANTIATE_TEST_SUITE_P(
    Cases, Landing,
    ::testing::Values(LandCase{"inTheWindow", 480, 320, 9.1f, -3.f, true, false},
                      LandCase{"aboveTheWindow", 480, 320, 9.2f, -3.f, false, false},
                      LandCase{"inTheWindowAtU2", 1280, 800, 9.1f, -3.f, true, false},
                      LandCase{"aboveTheWindowAtU2", 1280, 800, 9.2f, -3.f, false, false},
                      LandCase{"soft", 480, 320, 4.f, -4.5f, true, false},
                      LandCase{"hard", 480, 320, 4.f, -5.f, true, true}),
    [](const ::testing::TestParamInfo<LandCase>& i) { return std::string(i.param.name); });

TEST_F(PlayTest, StandingSnapsToTheNearerGridLine) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    const float u = g->unit, T = g->tileSize;
    const float line = g->tileMap->positionY() + 2.f * T;
    // The player is not airborne, so the landing window of about 9u does not apply and the snap
    // reaches further. The change from down to up lies between these two heights.
    for (float above : {16.f, 17.f}) {
        stand();
        g->airborne = false;
        g->player->setPositionY(line + above * u);
        step();
        // 16u: s = 14u, down onto the line + 2u; 17u: s = 15u, up to the next line + 2u.
        EXPECT_FLOAT_EQ(g->player->positionY(), above == 16.f ? line + 2.f * u : line + T + 2.f * u) << above;
    }
}

// highestLevel decides whether the player has the slide ability: 33 has it, 24 does not. wall is a
// letter the test turns into a tile number.
struct SlideWallCase {
    const char* name;
    char wall;
    bool leftOfThePlayer;
    int highestLevel;
    bool slides;
};

class WallSlides : public PlayTest, public ::testing::WithParamInterface<SlideWallCase> {};

TEST_P(WallSlides, OnSlideTilesWithTheAbility) {
    const SlideWallCase& c = GetParam();
    pack::LevelFixture map = play_test::wideMap({"..S....."});
    // One column of wall beside the player's column 6, rows 8 to 15, standing on the ground. That
    // covers 2 to 10 tiles of height, so the player at 5 tiles above the ground line has wall
    // beside it.
    map.fill(pack::Layer::Items, c.leftOfThePlayer ? 5 : 7, 8, 1, 8, c.wall == 'L' ? 5 : c.wall == 'R' ? 2 : 3);
    play_test::Try t;
    t.highestLevel = c.highestLevel;
    ASSERT_TRUE(play(map, t));
    const float T = g->tileSize;
    // Beside the wall (the side probe half a tile out), in the air, the
    // double jump used up.
    putOnMap({c.leftOfThePlayer ? 6 * T + 10.f : 6.5f * T, 0.f});
    // Sets the height alone, replacing the 0 given to putOnMap(); the column from that call stays.
    hover(g, 5 * T, -6.f);
    g->moveState = 3;
    // Faces the player away from the wall, so that the flipped scale expected below can only come
    // from the slide turning it round.
    g->player->setScaleX(c.leftOfThePlayer ? 1.f : -1.f);
    step();
    EXPECT_EQ(g->wallLeft, c.slides && c.leftOfThePlayer);
    EXPECT_EQ(g->wallRight, c.slides && !c.leftOfThePlayer);
    if (c.slides) {
        EXPECT_EQ(g->fallSpeed, -2.5f) << "raised to -2, then gravity";
        EXPECT_EQ(g->moveState, 2) << "the double jump comes back";
        EXPECT_EQ(g->playerFrame, 6);
        EXPECT_EQ(g->player->scaleX(), c.leftOfThePlayer ? -1.f : 1.f);
        // The speed holds because each frame repeats the same two steps: -2.5 is raised to -2,
        // then gravity makes it -2.5 again.
        step(10);
        EXPECT_EQ(g->fallSpeed, -2.5f);
    } else {
        EXPECT_EQ(g->fallSpeed, -6.5f);
        EXPECT_EQ(g->moveState, 3);
    }
}

// The third case puts the left slide tile on the player's right: the tile must match the side it
// is touched on, or it acts as a plain wall.
INSTANTIATE_TEST_SUITE_P(Cases, WallSlides,
                         ::testing::Values(SlideWallCase{"leftSlideTile", 'L', true, 33, true},
                                           SlideWallCase{"rightSlideTile", 'R', false, 33, true},
                                           SlideWallCase{"leftSlideTileOnTheRight", 'L', false, 33, false},
                                           SlideWallCase{"plainWall", '#', true, 33, false},
                                           SlideWallCase{"withoutTheAbility", 'L', true, 24, false}),
                         [](const ::testing::TestParamInfo<SlideWallCase>& i) { return std::string(i.param.name); });

// Entering the water at -16, the fall loses 15 % per frame (after the -0.2)
// until it is -2.5 or above.
TEST_F(PlayTest, WaterDragSlowsTheFall) {
    pack::LevelFixture map = play_test::wideMap({"..S....."});
    map.fill(pack::Layer::Items, 6, 16, 4, 2, 0);
    ASSERT_TRUE(play(map));
    putOnMap({7.5f * g->tileSize, 14 * g->tileSize});
    hover(g, 12 * g->tileSize, -16.f);
    g->swimFrames = 1;
    double expected = -16.0;
    for (int frame = 0; frame < 20; ++frame) {
        step();
        // The order matters: gravity in water is 0.2, and the drag is tested on the result. The
        // first frame gives -16.2 * 0.85 = -13.77. After fifteen frames the speed is above -2.5,
        // and from then on it swings between about -2.24 and -2.44.
        expected -= 0.2;
        if (expected < -2.5) expected *= 0.85;
        EXPECT_NEAR(g->fallSpeed, expected, 1e-4) << frame;
    }
    EXPECT_GT(g->fallSpeed, -2.7f);
}

// A ramp: ground, a steep slope up (82 over its filler 93), two tiles of
// raised ground, a steep slope down (62 over its filler 73), ground again.
pack::LevelFixture ramp() {
    // The slope up is column 10, the raised ground 11 and 12, the slope down 13. The fillers go
    // one row lower, in row 16. The tests below rely on these columns.
    pack::LevelFixture map = play_test::wideMap({"..S......./##\\......"});
    map.paint(10, 16, {"|..!"}, play_test::playLegend());
    return map;
}

TEST_F(PlayTest, SlopesWalkedUpAndDownWithTheirCaps) {
    ASSERT_TRUE(play(ramp()));
    const float T = g->tileSize, u = g->unit;
    g->runSpeedRight = 21.f;
    steerRight();
    g->runSpeedRight = 22.f;
    bool climbed = false, descended = false;
    float fastestDown = 0.f;
    for (int frame = 0; frame < 120; ++frame) {
        // The first frame off a slope neither pulls nor snaps.
        const bool settled = g->slopeState == 0;
        step();
        const eng::Vec2 feet = onMap();
        const int col = static_cast<int>(std::floor(feet.x / T));
        // X is how far the feet are into their column, so the surface is 2T + X on the way up and
        // 3T - X on the way down, plus the 2u at which feet rest.
        const float X = feet.x - col * T;
        if (g->slopeState != 0 && col == 10) {
            climbed = true;
            EXPECT_FLOAT_EQ(feet.y, 2 * T + X + 2 * u) << frame;
            EXPECT_LE(g->runSpeedRight, 12.f) << frame;
        }
        if (g->slopeState != 0 && col == 13) {
            descended = true;
            EXPECT_FLOAT_EQ(feet.y, 2 * T + T - X + 2 * u) << frame;
            fastestDown = std::max(fastestDown, g->runSpeedRight);
        }
        if ((col == 11 || col == 12) && settled && g->slopeState == 0) {
            EXPECT_FLOAT_EQ(feet.y, 3 * T + 2 * u) << "on the raised ground";
        }
        if (col >= 15 && settled && g->slopeState == 0) {
            EXPECT_FLOAT_EQ(feet.y, 2 * T + 2 * u) << "down again";
        }
    }
    // The checks in the loop run only when the player is on the right column, so these flags prove
    // that both slopes were really walked.
    EXPECT_TRUE(climbed);
    EXPECT_TRUE(descended);
    EXPECT_GT(fastestDown, 12.f) << "downhill the right run is not capped";
}

TEST_F(PlayTest, ASlopeCapsOnlyItsUphillSpeed) {
    ASSERT_TRUE(play(ramp()));
    const float T = g->tileSize, u = g->unit;
    // Exactly on the falling slope's surface: 20 pixels into column 13 the ground is 20 below the
    // raised level. Running left from here is uphill.
    putOnMap({13 * T + 20.f, 3 * T - 20.f + 2 * u});
    stand();
    g->airborne = false;
    g->runSpeedLeft = 20.f;
    step();
    EXPECT_NE(g->slopeState, 0);
    EXPECT_EQ(g->runSpeedLeft, 12.f) << "62 rises to the left";
    // The gentle ones cap at 18.
    pack::LevelFixture gentle = play_test::wideMap({"..S.......ab"});
    gentle.paint(10, 16, {"AB"}, play_test::playLegend());
    // A second level in one test needs the fixture taken down and built anew. T and u are copies
    // from the first scene and still hold, as both scenes use the default window.
    TearDown();
    SetUp();
    ASSERT_TRUE(play(gentle));
    putOnMap({10 * T + 10.f, 2 * T + 5.f + 2 * u});
    stand();
    g->airborne = false;
    g->runSpeedRight = 22.f;
    step();
    EXPECT_NE(g->slopeState, 0);
    EXPECT_EQ(g->runSpeedRight, 18.f);
    EXPECT_FLOAT_EQ(onMap().y, 2 * T + 5.f + 2 * u) << "the lower half rises X/2";
}

struct SlopeLandCase {
    const char* name;
    float above;  // feet above the surface, in u; negative: sunk below it
    bool lands;
};

// Flat ground has a limit above the feet's line; a slope also lifts a player who has sunk below
// its surface.
class SlopeLanding : public PlayTest, public ::testing::WithParamInterface<SlopeLandCase> {};

TEST_P(SlopeLanding, WithinNinePointTwoOrFromBelow) {
    const SlopeLandCase& c = GetParam();
    ASSERT_TRUE(play(ramp()));
    const float T = g->tileSize, u = g->unit;
    const float X = 13.f;
    // At X = 13 the surface is 15 pixels over the grid line with u = 1. Sunk by 20, the feet are 5
    // below that line, in the filler's row, and must still come up to the slope.
    const float surface = 2 * T + X + 2 * u;
    putOnMap({10 * T + X, surface + c.above * u});
    stand();
    g->airborne = true;
    g->fallSpeed = -3.f;
    step();
    EXPECT_EQ(g->slopeState != 0, c.lands);
    if (c.lands) {
        EXPECT_FLOAT_EQ(onMap().y, surface);
        EXPECT_FALSE(g->airborne);
        EXPECT_EQ(g->moveState, 1);
        EXPECT_EQ(played("Land.ogg"), 1) << "at any fall speed";
    } else {
        EXPECT_TRUE(g->airborne);
        EXPECT_EQ(played("Land.ogg"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SlopeLanding,
                         ::testing::Values(SlopeLandCase{"nineAbove", 9.0f, true},
                                           SlopeLandCase{"ninePointThreeAbove", 9.3f, false},
                                           SlopeLandCase{"sunkIntoTheSlope", -5.f, true},
                                           SlopeLandCase{"sunkIntoTheFiller", -20.f, true}),
                         [](const ::testing::TestParamInfo<SlopeLandCase>& i) { return std::string(i.param.name); });

}  // namespace
