// The water surface stepped headlessly through the engine: its columns,
// splashes, bubbles, point sprites and the line strip it queues.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "waves_fixture.h"

using namespace eng;
using waves_test::WavesTest;

namespace {

// Gives 0 for an empty vector, so allZero() is true for a surface without columns.
// FewerThanTwoColumnsAreNotSimulated relies on that.
float maxAbs(const std::vector<float>& v) {
    float m = 0.f;
    for (float x : v) m = std::max(m, std::fabs(x));
    return m;
}

// Compares with exactly 0, without a tolerance: a calm surface must not pick up even a rounding
// error.
bool allZero(const std::vector<float>& v) { return maxAbs(v) == 0.f; }

// ---- construction -----------------------------------------------------------------

struct BuildCase {
    // Window, tile size and water size go in; the rest is expected. The margins fit half of what
    // the window width loses when divided by the scale: 800 / 1.5 is 533.3, and half of the
    // missing 266.7 is 133.3. At scale 1 nothing is lost and the margin is 0.
    float winW, winH;
    int tile;
    float w, h;
    float scale;
    bool wide;
    int columns;
    float margin;
    int bubbles;
};

std::ostream& operator<<(std::ostream& os, const BuildCase& c) {
    return os << c.winW << "x" << c.winH << " tile " << c.tile << " water " << c.w << "x" << c.h;
}

class WavesBuild : public WavesTest, public ::testing::WithParamInterface<BuildCase> {};

// Counts are cut down, not rounded: 270 / 2 * 1.5 is 202.5 and gives 202 columns, and 270 * 81 /
// 1600 is 13.7 and gives 13 bubbles. With 54 pixel tiles the area is halved first, so 540 * 162
// gives 27.
TEST_P(WavesBuild, ScaleColumnsMarginAndBubblesFollowTheWindow) {
    const BuildCase& c = GetParam();
    // Window, tile size and log capture have to be in place before onStage(), because the surface
    // takes its measures and writes its log line while it is being built.
    window(c.winW, c.winH);
    tileSize(c.tile);
    LogCapture log;
    Waves* waves = onStage(c.w, c.h);

    EXPECT_FLOAT_EQ(waves->surfaceScale, c.scale);
    EXPECT_EQ(waves->wide, c.wide);
    EXPECT_EQ(waves->columnCount, c.columns);
    EXPECT_NEAR(waves->screenMargin, c.margin, 1e-3);
    // n columns have n - 1 gaps between them, so the first column stands at x 0 and the last
    // exactly at the width of the water.
    EXPECT_FLOAT_EQ(waves->dx(), c.w / float(c.columns - 1));
    EXPECT_FLOAT_EQ(waves->tilePixels, float(c.tile));
    EXPECT_FLOAT_EQ(waves->surfaceWidth, c.w);
    EXPECT_EQ(waves->heights.size(), size_t(c.columns));
    EXPECT_EQ(waves->previousHeights.size(), size_t(c.columns));
    EXPECT_TRUE(allZero(waves->heights));
    EXPECT_EQ(waves->points->count(), c.columns);
    ASSERT_EQ(waves->bubbles->count(), c.bubbles);

    for (const Ptr<Sprite>& b : *waves->bubbles) {
        EXPECT_EQ(b->parent(), waves);
        EXPECT_EQ(b->zOrder(), -1);
        EXPECT_EQ(b->opacity(), 25);
        EXPECT_GT(b->contentSize().width, 0.f) << "bubble.png missing";
        const float s = b->scale();
        // The scale is one of four steps. It is compared with a small tolerance because tenths are
        // not exact in a float.
        EXPECT_TRUE(std::fabs(s - 0.4f) < 1e-6f || std::fabs(s - 0.5f) < 1e-6f || std::fabs(s - 0.6f) < 1e-6f ||
                    std::fabs(s - 0.7f) < 1e-6f)
            << s;
        // The random start lies between 0 and 15 short of the width, and between 5 below the
        // bottom and 6 below the top. BubblesNeedRoomToBePlaced covers bodies where one of these
        // ranges is empty.
        EXPECT_GE(b->positionX(), 0.f);
        EXPECT_LT(b->positionX(), c.w - 15.f);
        EXPECT_GE(b->positionY(), -c.h - 5.f);
        EXPECT_LE(b->positionY(), -6.f);
    }
    for (const Ptr<Sprite>& p : *waves->points) {
        EXPECT_EQ(p->parent(), waves);
        EXPECT_EQ(p->zOrder(), 0);
        EXPECT_EQ(p->color(), Color3B(245, 252, 255));
        EXPECT_GT(p->contentSize().width, 0.f) << "frame WaterPoint.png missing";
    }
    EXPECT_TRUE(log.contains("Init Water")) << log.joined();
}

// Columns: n = int(w/2 * s) narrow, int(w/3.5 * s) wide; bubbles int(w*h*27/t)/1600.
INSTANTIATE_TEST_SUITE_P(Windows, WavesBuild,
                         ::testing::Values(BuildCase{480, 320, 27, 270, 81, 1.f, false, 135, 0.f, 13},
                                           BuildCase{800, 480, 27, 270, 81, 1.5f, false, 202, 400.f / 3.f, 13},
                                           BuildCase{1136, 640, 54, 540, 162, 1.f, true, 154, 0.f, 27},
                                           BuildCase{1280, 800, 54, 540, 162, 1.25f, true, 192, 128.f, 27}),
                         [](const ::testing::TestParamInfo<BuildCase>& i) {
                             return std::to_string(int(i.param.winW)) + "x" + std::to_string(int(i.param.winH));
                         });

TEST_F(WavesTest, ConstructionSetsTheDefaultsAndTheSharedState) {
    // Set to the other format first, so the 16-bit format found below must come from building the
    // surface.
    TextureCache::shared().setDefaultPixelFormat(PixelFormat::RGBA8888);
    Waves* waves = onStage(270, 81);
    EXPECT_FLOAT_EQ(waves->damping, 0.95f);
    EXPECT_FLOAT_EQ(waves->weight, 0.7f);
    EXPECT_EQ(waves->graphicsLevel, 2);
    EXPECT_FALSE(waves->dark);
    EXPECT_TRUE(waves->init());
    EXPECT_TRUE(waves->isScheduled(&Waves::step));
    // Every texture loaded from now on is 16-bit.
    EXPECT_EQ(TextureCache::shared().defaultPixelFormat(), PixelFormat::RGBA4444);
    EXPECT_TRUE(FrameCache::shared().isSheetLoaded("WaterPoint.plist"));
}

// The shared pointer does not keep a surface alive: dropping the last Ptr destroys it, and the
// pointer is cleared only if it named that very surface. Without that comparison, the end of an
// older surface would wipe out the newer one.
TEST_F(WavesTest, SharedInstanceIsTheNewestAndClearsWithIt) {
    Ptr<Waves> first = Waves::wavesWithBounds(Rect(0, 0, 100, 50));
    EXPECT_EQ(Waves::sharedInstance(), first.get());
    Ptr<Waves> second = Waves::wavesWithBounds(Rect(0, 0, 100, 50));
    EXPECT_EQ(Waves::sharedInstance(), second.get());
    first = nullptr;  // an older surface going leaves the pointer alone
    EXPECT_EQ(Waves::sharedInstance(), second.get());
    second = nullptr;
    EXPECT_EQ(Waves::sharedInstance(), nullptr);

    Ptr<Waves> third = Waves::wavesWithBounds(Rect(0, 0, 100, 50));
    // Clears the pointer while the third surface still lives. The surface itself stays with its
    // Ptr.
    Waves::setSharedInstanceNULL();
    EXPECT_EQ(Waves::sharedInstance(), nullptr);
}

// ---- the simulation -----------------------------------------------------------------

TEST_F(WavesTest, CalmSurfaceStaysFlat) {
    Waves* waves = onStage(270, 81);
    driver.step(300);
    EXPECT_TRUE(allZero(waves->heights));
    EXPECT_TRUE(allZero(waves->previousHeights));
    waves->vertlet();
    waves->diffuse();
    EXPECT_TRUE(allZero(waves->heights));
}

// Two equal surfaces get the same splash; the director steps one of them and the test the other.
// Since both do the same arithmetic, the heights are compared exactly, after 1, 5 and 35 ticks in
// all. A second step in one tick, or a missing one, would part them.
TEST_F(WavesTest, TimerStepsOncePerTickAndNotWhileHidden) {
    Waves* waves = onStage(270, 81);
    // The same surface off stage, stepped by hand.
    Ptr<Waves> byHand = Waves::wavesWithBounds(Rect(0, 0, 270, 81));
    const float x = xForCentre(*waves, 60);
    waves->makeSplashAt(x, -90.0);
    byHand->makeSplashAt(x, -90.0);

    for (int ticks : {1, 4, 30}) {
        driver.step(ticks);
        for (int i = 0; i < ticks; ++i) byHand->step();
        ASSERT_EQ(waves->heights, byHand->heights) << "after " << ticks << " more ticks";
        ASSERT_EQ(waves->previousHeights, byHand->previousHeights);
    }

    // Hiding stops the timer's steps as well as new splashes, so the heights must stay frozen to
    // the last bit.
    waves->setVisible(false);
    const std::vector<float> before = waves->heights;
    driver.step(10);
    EXPECT_EQ(waves->heights, before);
    waves->makeSplashAt(x, -90.0);  // hidden: no splash either
    EXPECT_EQ(waves->heights, before);
}

// A splash of -60 scales to -1 and pushes the centre by twice that, times tile / 27: -2 at 27 and
// -4 at 54. The shares fall by a fifth at every second column out to m +- 8, and the odd distances
// stay 0.
TEST_F(WavesTest, OneSplashPutsItsKernelOnTheEvenColumns) {
    for (int tile : {27, 54}) {
        tileSize(tile);
        Waves* waves = onStage(270, 81);
        const int m = 53;
        waves->makeSplashAt(xForCentre(*waves, m), -60.0);  // v' = -1
        const float s = -2.f * float(tile) / 27.f;
        std::vector<float> want(size_t(waves->columnCount), 0.f);
        const float share[] = {1.f, 0.8f, 0.6f, 0.4f, 0.2f};
        for (int k = 0; k < 5; ++k) {
            want[size_t(m - 2 * k)] = share[k] * s;
            want[size_t(m + 2 * k)] = share[k] * s;
        }
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(waves->heights[i], want[i], 1e-6) << "tile " << tile << " column " << i;
        // The splash writes the current heights and not the previous ones. The difference between
        // the two is what the next Verlet step takes as speed.
        EXPECT_TRUE(allZero(waves->previousHeights));
        waves->removeFromParent();
    }
}

// Follows the first step by hand and then watches the decay. With -2 at m and a previous height of
// 0, Verlet gives 2 * -2 - 0 = -4, and diffusion brings that to about -2.66.
TEST_F(WavesTest, SplashSpreadsAndDiesAway) {
    Waves* waves = onStage(270, 81);
    const int m = 60;
    waves->makeSplashAt(xForCentre(*waves, m), -60.0);  // s = -2 at m, -1.6 at m +- 2
    driver.step();
    // Verlet doubles the pushed columns, diffusion then mixes in the neighbours:
    // m: 0.95 * 0.7 * -4; m + 1: 0.95 * 0.3 * (-4 - 3.2) / 2.
    EXPECT_NEAR(waves->heights[m], 0.95 * 0.7 * -4.0, 1e-5);
    EXPECT_NEAR(waves->heights[m + 1], 0.95 * 0.3 * -3.6, 1e-5);
    EXPECT_NEAR(waves->heights[m - 1], 0.95 * 0.3 * -3.6, 1e-5);
    // The previous heights hold what stood there before the step, neither damped nor mixed.
    EXPECT_FLOAT_EQ(waves->previousHeights[m], -2.f);
    // The kernel ends at m + 8 and one diffusion reaches one column further, so m + 9 has moved
    // and m + 10 has not.
    EXPECT_FLOAT_EQ(waves->heights[m + 10], 0.f);
    EXPECT_NE(waves->heights[m + 9], 0.f);

    // Each step moves the disturbance one column further out and damps it.
    float prevPeak = 1e9f;
    // The peak is taken over blocks of 100 ticks because single ticks swing up and down. Over a
    // block, the damping has to win.
    for (int block = 0; block < 4; ++block) {
        float peak = 0.f;
        for (int t = 0; t < 100; ++t) {
            driver.step();
            peak = std::max(peak, maxAbs(waves->heights));
        }
        EXPECT_LT(peak, prevPeak) << "block " << block;
        prevPeak = peak;
    }
    // Column 5 lies 47 columns from the edge of the kernel, so the wave has travelled there; the
    // line below shows that it has nearly died by then.
    EXPECT_NE(waves->heights[5], 0.f);
    EXPECT_LT(maxAbs(waves->heights), 1e-3f);
}

// An end column counts itself as its missing neighbour: the first gives 0.95 * (0.7 + 0.3 * 0.5) =
// 0.8075. The mixing must read the old heights throughout; a sweep that picked up columns already
// changed would leave something in column 2, which has to stay 0.
TEST_F(WavesTest, EndColumnsStandInForTheirMissingNeighbours) {
    Waves* waves = onStage(60, 20);
    const size_t last = waves->heights.size() - 1;
    waves->heights[0] = 1.f;
    waves->heights[last] = -2.f;
    waves->diffuse();
    EXPECT_NEAR(waves->heights[0], 0.95 * (0.7 + 0.3 * (1.0 + 0.0) / 2.0), 1e-6);
    EXPECT_NEAR(waves->heights[1], 0.95 * 0.3 * 0.5, 1e-6);
    EXPECT_NEAR(waves->heights[last], 0.95 * (0.7 * -2.0 + 0.3 * (0.0 - 2.0) / 2.0), 1e-6);
    EXPECT_NEAR(waves->heights[last - 1], 0.95 * 0.3 * -1.0, 1e-6);
    EXPECT_EQ(waves->heights[2], 0.f);
}

// A speed handed to makeSplashAt and the scaled speed that should remain of it, for a narrow or a
// wide window.
struct ClampCase {
    bool wide;
    double v;
    double scaled;  // v' after the clamps
};

std::ostream& operator<<(std::ostream& os, const ClampCase& c) {
    return os << (c.wide ? "wide" : "narrow") << " v " << c.v;
}

class WavesClamp : public WavesTest, public ::testing::WithParamInterface<ClampCase> {};

// The scaled speed is read back from the kernel: twice its value at the centre and a fifth of
// that, 0.4 times, at m + 8. Narrow, -30 / 60 is -0.5 and is raised to -1, and -300 / 60 is -5 and
// is held at -2.25. A speed of 0 stays 0 and is not lifted to the minimum.
TEST_P(WavesClamp, SpeedIsScaledAndClamped) {
    const ClampCase& c = GetParam();
    // Has to come before the surface is built, since the window decides whether it is wide.
    if (c.wide) window(1136, 640);
    Waves* waves = onStage(540, 100);
    const int m = 40;
    waves->makeSplashAt(xForCentre(*waves, m), c.v);
    EXPECT_NEAR(waves->heights[m], 2.0 * c.scaled, 1e-6) << "v " << c.v;
    EXPECT_NEAR(waves->heights[m + 8], 0.4 * c.scaled, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, WavesClamp,
    ::testing::Values(
        // Narrow: v / 60; a downward splash is at least -1, at most -2.25; up to 1.
        ClampCase{false, -30, -1}, ClampCase{false, -300, -2.25}, ClampCase{false, 100, 1},
        ClampCase{false, -90, -1.5}, ClampCase{false, 30, 0.5}, ClampCase{false, 0, 0},
        // Wide: v / 120; at least -2, at most -4.5; up to 2.
        ClampCase{true, -60, -2}, ClampCase{true, -900, -4.5}, ClampCase{true, 300, 2},
        ClampCase{true, -300, -2.5}, ClampCase{true, 120, 1}),
    [](const ::testing::TestParamInfo<ClampCase>& i) {
        const int v = int(i.param.v);
        return std::string(i.param.wide ? "wide_" : "narrow_") + (v < 0 ? "minus" : "") + std::to_string(std::abs(v));
    });

// The kernel reaches eight columns to each side, and centres are accepted from 11 to n - 11, here
// 124, which keeps it inside the array. The centre lies four columns right of x, so x 269.5 falls
// in column 133 and aims at 137, beyond the last one.
TEST_F(WavesTest, SplashesAtTheEdgesChangeNothing) {
    Waves* waves = onStage(270, 81);
    const int n = waves->columnCount;  // 135
    struct Edge {
        float x;
        bool changes;
        const char* what;
    };
    const Edge edges[] = {
        {0.f, false, "x = 0"},
        {270.f, false, "x = w"},
        {-5.f, false, "left of the water"},
        {300.f, false, "right of the water"},
        {0.5f, false, "first column"},
        {xForCentre(*waves, 10), false, "centre column 10"},
        {xForCentre(*waves, 11), true, "centre column 11"},
        {xForCentre(*waves, n - 11), true, "centre column n - 11"},
        {xForCentre(*waves, n - 10), false, "centre column n - 10"},
        {269.5f, false, "last column"},
    };
    for (const Edge& e : edges) {
        // Each edge starts from flat water; otherwise one accepted splash would make all later
        // rows look changed.
        std::fill(waves->heights.begin(), waves->heights.end(), 0.f);
        waves->makeSplashAt(e.x, -300.0);
        EXPECT_EQ(!allZero(waves->heights), e.changes) << e.what;
    }
}

// ---- bubbles ------------------------------------------------------------------------

TEST_F(WavesTest, BubblesRiseBrightenAndStartAgainWithASplash) {
    graphics(3);
    Waves* waves = onStage(270, 81);
    ASSERT_GE(waves->bubbles->count(), 2);
    for (const Ptr<Sprite>& b : *waves->bubbles) b->setPositionY(-86.f);  // all at the bottom
    Sprite* top = waves->bubbles->at(0);
    Sprite* rising = waves->bubbles->at(1);
    // Close enough under the surface to arrive within one tick.
    top->setPosition(100.f, -21.f);
    top->setOpacity(60);
    rising->setPosition(50.f, -50.f);
    rising->setScale(0.6f);
    // One short of the limit, so the first tick reaches 100 and the second shows that it stops
    // there.
    rising->setOpacity(99);

    driver.step();
    // At the surface: splash at x - t/2 with 85 (v' 1.42, clamped to 1), restart at the bottom.
    const int m = int((100.f - 13.5f) / waves->dx()) + 4;
    // (100 - 13.5) / dx is 42.9, cut to 42, and four further is column 46. The height is still
    // exactly 2, so the bubble's splash comes after this tick's simulation; otherwise it would
    // already be damped and mixed.
    EXPECT_FLOAT_EQ(waves->heights[size_t(m)], 2.f);
    EXPECT_FLOAT_EQ(waves->heights[size_t(m + 8)], 0.4f);
    EXPECT_FLOAT_EQ(top->positionY(), -86.f);
    EXPECT_EQ(top->opacity(), 25);
    EXPECT_GE(top->positionX(), 0.f);
    EXPECT_LT(top->positionX(), 270.f);
    // Below it: up by scale / 1.5, brighter by 1 up to 100.
    EXPECT_FLOAT_EQ(rising->positionY(), -50.f + 0.6f / 1.5f);
    EXPECT_EQ(rising->opacity(), 100);
    driver.step();
    EXPECT_EQ(rising->opacity(), 100);
    EXPECT_NEAR(rising->positionY(), -50.f + 2.f * 0.6f / 1.5f, 1e-5);
}

// The bubble's place on the window is its x plus the layer's x plus the offset given to
// getPlayerPos: 20 + 100 - 1000 = -880 is far off, and 20 + 100 + 0 = 120 is in view. Movement
// must not depend on this, so the height is checked while it is hidden.
TEST_F(WavesTest, BubblesOffTheWindowHideButKeepRising) {
    graphics(3);
    Waves* waves = onStage(270, 81, Vec2(100, 0));
    Sprite* b = waves->bubbles->at(0);
    b->setPosition(20.f, -60.f);
    waves->getPlayerPos(Vec2(-1000, 0));
    driver.step();
    EXPECT_FALSE(b->isVisible());
    EXPECT_GT(b->positionY(), -60.f);
    waves->getPlayerPos(Vec2(0, 0));
    driver.step();
    EXPECT_TRUE(b->isVisible());
}

// 60 * 20 is 1200, short of the 1600 that one bubble takes. Columns 12 and 18 lie three from the
// centre, where the kernel puts nothing, so a height there comes from the stepping.
TEST_F(WavesTest, BodyTooSmallForBubblesStillSimulatesAndDraws) {
    Waves* waves = onStage(60, 20);  // 60 * 20 < 1600
    EXPECT_EQ(waves->bubbles->count(), 0);
    ASSERT_EQ(waves->columnCount, 30);
    waves->makeSplashAt(xForCentre(*waves, 15), -60.0);
    driver.step(3);
    EXPECT_NE(waves->heights[12], 0.f);
    EXPECT_NE(waves->heights[18], 0.f);
    EXPECT_EQ(lineStrips(), 1u);
}

// ---- graphics levels and looks --------------------------------------------------------

struct LevelCase {
    int level;
    bool points, bubbles, strip;
};

std::ostream& operator<<(std::ostream& os, const LevelCase& c) { return os << "level " << c.level; }

class WavesLevel : public WavesTest, public ::testing::WithParamInterface<LevelCase> {};

// The surface is built at level 2 and switched afterwards, so a change during play is tested too.
// The points and the strip stand in for each other: level 4 has the points, the levels below it
// the strip.
TEST_P(WavesLevel, LevelChoosesWhatShows) {
    const LevelCase& c = GetParam();
    Waves* waves = onStage(270, 81, Vec2(100, 200));
    ASSERT_GT(waves->bubbles->count(), 0);
    std::vector<Vec2> bubbleAt;
    for (const Ptr<Sprite>& b : *waves->bubbles) {
        b->setPositionY(-86.f);  // none reaches the top in these ticks
        bubbleAt.push_back(b->position());
    }
    waves->setPerformanceLevel(c.level);
    EXPECT_EQ(waves->graphicsLevel, c.level);
    // Two ticks lift a bubble by less than 1, so none gets from the bottom to the surface and none
    // is placed anew.
    driver.step(2);
    for (const Ptr<Sprite>& p : *waves->points) ASSERT_EQ(p->isVisible(), c.points) << "level " << c.level;
    for (int i = 0; i < waves->bubbles->count(); ++i) {
        Sprite* b = waves->bubbles->at(i);
        ASSERT_EQ(b->isVisible(), c.bubbles) << "level " << c.level;
        // Hidden bubbles do not move.
        EXPECT_EQ(b->position() == bubbleAt[size_t(i)], !c.bubbles) << "level " << c.level;
    }
    EXPECT_EQ(lineStrips(), c.strip ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Levels, WavesLevel,
                         ::testing::Values(LevelCase{1, false, false, true}, LevelCase{2, false, false, true},
                                           LevelCase{3, false, true, true}, LevelCase{4, true, true, false}),
                         [](const ::testing::TestParamInfo<LevelCase>& i) {
                             return "level" + std::to_string(i.param.level);
                         });

// Level 7 is kept as a number, but the looks of level 4 stay. No tick runs in between, so the
// visibility seen is what the call itself left.
TEST_F(WavesTest, OtherLevelsAreOnlyStored) {
    graphics(4);
    Waves* waves = onStage(270, 81);
    waves->setPerformanceLevel(7);
    EXPECT_EQ(waves->graphicsLevel, 7);
    for (const Ptr<Sprite>& p : *waves->points) EXPECT_TRUE(p->isVisible());
    for (const Ptr<Sprite>& b : *waves->bubbles) EXPECT_TRUE(b->isVisible());
}

// Offset and layer add up to -200, so of the 270 wide water roughly the last 70 are in view. The
// splash at column 100 falls just inside. Points outside are hidden but must still follow their
// columns.
TEST_F(WavesTest, PointsFollowTheColumnsAtLevelFourWithinTheWindow) {
    graphics(4);
    Waves* waves = onStage(270, 81, Vec2(100, 0));
    for (const Ptr<Sprite>& b : *waves->bubbles) b->setPositionY(-86.f);  // no bubble splash this tick
    waves->getPlayerPos(Vec2(-300, 0));  // the layer's left 200 pixels are off the window
    waves->makeSplashAt(xForCentre(*waves, 100), -300.0);
    driver.step();
    const float dx = waves->dx();
    int shown = 0;
    for (int i = 0; i < waves->columnCount; ++i) {
        Sprite* p = waves->points->at(i);
        EXPECT_FLOAT_EQ(p->positionX(), float(i) * dx);
        EXPECT_FLOAT_EQ(p->positionY(), waves->heights[size_t(i)] - 9.f);
        // Half a sprite's width is allowed at both sides, so a point disappears once it is wholly
        // outside the window.
        const float onWindow = float(i) * dx - 300.f + 100.f;
        const float half = p->contentSize().width / 2.f;
        EXPECT_EQ(p->isVisible(), onWindow > -half && onWindow < 480.f + half) << "point " << i;
        shown += p->isVisible() ? 1 : 0;
    }
    // Some points must show and some must not, or the comparison in the loop would prove nothing
    // about the border.
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, waves->columnCount);
    EXPECT_NE(waves->points->at(100)->positionY(), -9.f);  // the splash moved it
}

// Goes both ways, because the light colour has to be restored exactly and not merely brightened.
TEST_F(WavesTest, DarkTurnsThePointsBlackAndBack) {
    Waves* waves = onStage(270, 81);
    waves->setDark(true);
    EXPECT_TRUE(waves->dark);
    for (const Ptr<Sprite>& p : *waves->points) ASSERT_EQ(p->color(), Color3B(0, 0, 0));
    waves->setDark(false);
    EXPECT_FALSE(waves->dark);
    for (const Ptr<Sprite>& p : *waves->points) ASSERT_EQ(p->color(), Color3B(245, 252, 255));
}

// A window and its line width. The widths are 3 for each 320 of window height: 480 gives 4.5 and
// 800 gives 7.5.
struct StripCase {
    float winW, winH;
    float width;
};

std::ostream& operator<<(std::ostream& os, const StripCase& c) { return os << c.winW << "x" << c.winH; }

class WavesStrip : public WavesTest, public ::testing::WithParamInterface<StripCase> {};

// Reads the queued command instead of pixels. The splash bends the line first, so points taken
// from anything but the current heights would not match. The command and its points belong to the
// driver's frame, so no further tick may come before the checks.
TEST_P(WavesStrip, StripRunsThroughTheColumnsWithItsBlendAndWidth) {
    const StripCase& c = GetParam();
    window(c.winW, c.winH);
    graphics(3);
    Waves* waves = onStage(270, 81, Vec2(100, 200));
    for (const Ptr<Sprite>& b : *waves->bubbles) b->setPositionY(-86.f);
    waves->makeSplashAt(xForCentre(*waves, 40), -300.0);
    driver.step();
    const RenderQueue& q = driver.frame();
    const DrawCommand* strip = nullptr;
    for (const DrawCommand& cmd : q.commands())
        if (cmd.type == DrawCommand::Type::LineStrip) strip = &cmd;
    ASSERT_NE(strip, nullptr);
    EXPECT_FLOAT_EQ(strip->lineWidth, c.width);
    EXPECT_EQ(strip->lineColor, Color4B(255, 255, 255, 255));
    EXPECT_EQ(strip->blend, kBlendAlpha);
    EXPECT_EQ(strip->blendAfter, (BlendFunc{blend::kOne, blend::kOneMinusSrcAlpha}));
    // Has to hold before the loop, which uses the column count to index the strip's points.
    ASSERT_EQ(strip->count, uint32_t(waves->columnCount));
    const Affine toWorld = waves->nodeToWorldTransform();
    for (int i = 0; i < waves->columnCount; ++i) {
        const Vec2 want = toWorld.apply(Vec2(float(i) * waves->dx(), waves->heights[size_t(i)] - 9.f));
        // The queue keeps the points of its strips in one list; first is where this strip begins.
        const Vec2 got = q.linePoints()[strip->first + uint32_t(i)];
        ASSERT_NEAR(got.x, want.x, 1e-3) << i;
        ASSERT_NEAR(got.y, want.y, 1e-3) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WavesStrip,
                         ::testing::Values(StripCase{480, 320, 3.f}, StripCase{800, 480, 4.5f},
                                           StripCase{1280, 800, 7.5f}),
                         [](const ::testing::TestParamInfo<StripCase>& i) {
                             return std::to_string(int(i.param.winW)) + "x" + std::to_string(int(i.param.winH));
                         });

// ---- unsound input ----------------------------------------------------------------------

TEST_F(WavesTest, TileSizeOfZeroOrLessTakes27) {
    for (int bad : {0, -54}) {
        Settings::shared().setInt("tileSize", bad);
        Waves* waves = onStage(270, 81);
        EXPECT_FLOAT_EQ(waves->tilePixels, 27.f) << bad;
        EXPECT_EQ(waves->bubbles->count(), 13) << bad;
        const int m = 50;
        waves->makeSplashAt(xForCentre(*waves, m), -60.0);
        EXPECT_FLOAT_EQ(waves->heights[size_t(m)], -2.f) << bad;
        waves->removeFromParent();
    }
}

// By area these bodies would get 2, 1 and 2 bubbles. The first two are not wider than the 15 kept
// free at the side, and the last is too shallow: from -5.9 to -6 there is no height to choose
// from.
TEST_F(WavesTest, BubblesNeedRoomToBePlaced) {
    graphics(3);
    struct Body {
        float w, h;  // each would get bubbles by area
    };
    for (Body b : {Body{10, 400}, Body{15, 200}, Body{4000, 0.9f}}) {
        Waves* waves = onStage(b.w, b.h);
        EXPECT_EQ(waves->bubbles->count(), 0) << b.w << " x " << b.h;
        driver.step(3);
        waves->removeFromParent();
    }
}

// A width of 3 gives one column; 1, 0 and -50 give none. One column has no gap, so dx must be 0
// and not a division by 0. Comparing the size with the count also rules out a negative count.
TEST_F(WavesTest, FewerThanTwoColumnsAreNotSimulated) {
    graphics(4);
    for (float w : {-50.f, 0.f, 1.f, 3.f}) {
        Waves* waves = onStage(w, 81);
        EXPECT_LE(waves->columnCount, 1) << w;
        EXPECT_EQ(waves->heights.size(), size_t(waves->columnCount));
        EXPECT_EQ(waves->dx(), 0.f) << w;
        waves->makeSplashAt(w / 2.f, -300.0);
        driver.step(3);
        EXPECT_TRUE(allZero(waves->heights)) << w;
        EXPECT_EQ(lineStrips(), 0u) << w;
        // Level 4 draws no strip anyway, so the missing strip is checked again at level 3, where
        // wider water would have one.
        waves->setPerformanceLevel(3);
        driver.step();
        EXPECT_EQ(lineStrips(), 0u) << w;
        waves->removeFromParent();
    }
}

}  // namespace
