// A scripted run over a fixture level: run right, jump a gap, land on a
// ramp, run into a shaft and wall-jump up it. Checked by hand at a few points
// and against its golden trajectory (the player's feet on the map every 10
// ticks), so every run is the same.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "play_fixture.h"

namespace {

using play_test::Act;
using play_test::Cue;
using play_test::PlayTest;

// Columns of the course.
constexpr int kGapFrom = 12, kGapTo = 14;  // no ground
constexpr int kRamp = 16;                  // gentle ramp, two tiles
constexpr int kShaftLeft = 31, kShaftRight = 34;

pack::LevelFixture course() {
    pack::LevelFixture map(300, 18);
    map.fill(pack::Layer::Items, 0, 16, 300, 2, 3);
    map.fill(pack::Layer::Items, kGapFrom, 16, kGapTo - kGapFrom + 1, 2, 0);
    map.set(pack::Layer::Info, 2, 15, 55);   // the start
    map.set(pack::Layer::Info, 0, 17, 90);   // the view follows the player
    map.paint(kRamp, 15, {"ab"}, play_test::playLegend());
    map.paint(kRamp, 16, {"AB"}, play_test::playLegend());
    map.fill(pack::Layer::Items, kRamp + 2, 15, 40, 1, 3);        // raised ground
    map.fill(pack::Layer::Items, kShaftLeft, 2, 1, 11, 5);        // slides on the left
    map.fill(pack::Layer::Items, kShaftRight, 4, 1, 11, 2);       // slides on the right
    map.fill(pack::Layer::Items, kShaftRight + 1, 3, 10, 1, 3);   // a ledge at the top
    return map;
}

// Hold right from the start; tap a jump before the gap; at the shaft's right
// wall jump up, then wall-jump from side to side as each slide starts; hold
// the last one to clear the wall's top onto the ledge.
const std::vector<Cue> kScript = {
    {0, Act::SteerRight},  {74, Act::JumpDown},  {80, Act::JumpUp},   {240, Act::JumpDown},
    {248, Act::JumpUp},    {258, Act::JumpDown}, {264, Act::JumpUp},  {276, Act::JumpDown},
    {282, Act::JumpUp},    {294, Act::JumpDown}, {300, Act::JumpUp},  {312, Act::JumpDown},
    {340, Act::JumpUp},
};
constexpr int kTicks = 400;

// The feet on the map every 10 ticks, from tick 0 to 400.
const eng::Vec2 kGolden[] = {
    {54.f, 56.f},
    {63.6000023f, 56.f},
    {91.1555634f, 56.f},
    {130.088959f, 56.f},
    {169.200119f, 56.f},
    {208.311295f, 56.f},
    {248.13353f, 56.f},
    {288.133545f, 56.f},
    {328.133545f, 96.625f},
    {368.133545f, 131.f},
    {408.133545f, 100.125f},
    {446.133545f, 63.0667725f},
    {476.133545f, 78.0667725f},
    {511.133545f, 83.f},
    {551.133545f, 83.f},
    {591.133545f, 83.f},
    {631.133545f, 83.f},
    {671.133545f, 83.f},
    {711.133545f, 83.f},
    {751.133545f, 83.f},
    {791.133545f, 83.f},
    {831.133545f, 83.f},
    {871.133545f, 83.f},
    {906.972412f, 83.f},
    {906.894653f, 83.f},
    {907.422485f, 132.5f},
    {904.133545f, 147.5f},
    {876.890259f, 206.875f},
    {885.890259f, 234.499969f},
    {907.133545f, 281.374939f},
    {892.133545f, 319.f},
    {876.890259f, 353.375f},
    {897.890259f, 401.f},
    {921.890259f, 436.f},
    {941.890259f, 467.25f},
    {961.890259f, 465.249939f},
    {981.890259f, 418.124939f},
    {993.890259f, 407.f},
    {1001.89026f, 407.f},
    {1001.89026f, 407.f},
    {1001.89026f, 407.f},
};

class ScriptedRun : public PlayTest {
protected:
    // Plays the script; the feet on the map after every tick's input, before its step.
    std::vector<eng::Vec2> run() {
        std::vector<eng::Vec2> feet;
        if (!play(course())) return feet;
        size_t next = 0;
        for (int tick = 0; tick <= kTicks; ++tick) {
            playCues(kScript, next, tick);
            feet.push_back(onMap());
            if (tick >= 256 && tick <= 258) slideSpeeds.push_back(g->moveY);  // the first slide, before the wall jump
            step();
        }
        return feet;
    }
    std::vector<float> slideSpeeds;
};

TEST_F(ScriptedRun, EndsWhereTheNumbersPutItEveryTime) {
    const std::vector<eng::Vec2> feet = run();
    ASSERT_EQ(feet.size(), size_t(kTicks + 1));
    const float T = g->tileSize;

    if (std::getenv("MB_PRINT_TRAJECTORY")) printTrajectory(feet, 10);

    // By hand: from speed 1 the run gains a step of 1/3 * 32 / 60 pixels each
    // frame, moving by the last frame's speed: 32/180 * (2 + ... + 10) = 9.6
    // pixels in the first 10 ticks.
    EXPECT_NEAR(feet[10].x - feet[0].x, 9.6f, 1e-3);
    // The tapped jump at full speed (factor 75) peaks 1.25 * (7.5 + ... + 0.5)
    // = 75 pixels above the ground.
    float apex = 0.f;
    for (size_t i = 74; i < 110; ++i) apex = std::max(apex, feet[i].y);
    EXPECT_NEAR(apex, 2 * T + 2.f + 75.f, 1e-3);
    // It comes down on the ramp's lower half (69): 2u above its surface X/2.
    const eng::Vec2 landing = feet[108];
    const float X = landing.x - kRamp * T;
    EXPECT_GT(X, 0.f);
    EXPECT_LT(X, T);
    EXPECT_NEAR(landing.y, 2 * T + X / 2 + 2.f, 1e-3);
    // Sliding down the shaft's wall at -2.5 * 39 per second.
    for (float v : slideSpeeds) EXPECT_EQ(v, -2.5f * 39.f);
    // It ends on the ledge at the top of the shaft, 2u above its surface.
    EXPECT_EQ(feet.back().y, (18 - 3) * T + 2.f);
    EXPECT_GT(feet.back().x, (kShaftRight + 1) * T);

    size_t i = 0;
    for (const eng::Vec2& p : kGolden) {
        EXPECT_NEAR(feet[i].x, p.x, 1e-3) << "tick " << i;
        EXPECT_NEAR(feet[i].y, p.y, 1e-3) << "tick " << i;
        i += 10;
    }
    EXPECT_EQ(i, size_t(kTicks + 10));

    // A second run of the same script is the same to the last bit.
    TearDown();
    SetUp();
    slideSpeeds.clear();
    const std::vector<eng::Vec2> again = run();
    ASSERT_EQ(again.size(), feet.size());
    for (size_t k = 0; k < feet.size(); ++k) EXPECT_EQ(again[k], feet[k]) << "tick " << k;
}

}  // namespace
