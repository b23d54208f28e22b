// Horizontal movement: the world scroll in the follow band, walls, water in
// and out, hazards and the hit, the checkpoint; the run speeds' build-up to
// their caps and the braking slides.
#include <algorithm>
#include <cmath>

#include "eng/actions.h"
#include "play_fixture.h"

namespace {

using play_test::PlayTest;

// Running right at the cap inside the band: the map and the level objects
// move by whole pixels, the clouds and backgrounds by their shares, the
// player stays where he is.
TEST_F(PlayTest, FullSpeedScrollsTheMapByWholePixels) {
    pack::LevelFixture map = play_test::wideMap({"..S....."});
    map.set(pack::Layer::Info, 20, 14, level::tile::kSmallFry);
    ASSERT_TRUE(play(map));
    stand();
    g->tileMap->setPositionX(-2000.f);
    g->player->setScaleX(1.f);
    g->player->setPositionX(194.f);  // less than 15u from the anchor: no camera move
    g->runSpeedRight = 22.f;
    g->moveX = 234.667f;
    for (const eng::Ptr<eng::Sprite>& c : *g->clouds) c->setPositionX(200.f);
    eng::Sprite* enemy = g->enemies->at(0);
    enemy->objSpeed = 0.f;  // it walks on its own otherwise
    for (int frame = 0; frame < 30; ++frame) {
        const float mapX = g->tileMap->positionX(), enemyX = enemy->positionX();
        const float cloudX = g->clouds->at(0)->positionX(), bgX = g->background1->positionX();
        step();
        EXPECT_EQ(g->tileMap->positionX(), mapX - 4.f) << frame;
        EXPECT_EQ(enemy->positionX(), enemyX - 4.f);
        EXPECT_NEAR(g->clouds->at(0)->positionX() - cloudX, -0.2 * 3.9111 - 0.25, 1e-3) << "with their own drift";
        EXPECT_NEAR(g->background1->positionX() - bgX, -0.39111, 1e-4);
        EXPECT_EQ(g->player->positionX(), 194.f);
        EXPECT_EQ(g->runSpeedRight, 22.f);
        EXPECT_FLOAT_EQ(g->lastMoveX, 234.667f);
    }
    // At the right scroll limit the player runs across the screen instead.
    g->tileMap->setPositionX(g->scrollLimitRight - 1.f);
    step();
    EXPECT_EQ(g->tileMap->positionX(), g->scrollLimitRight - 1.f);
    EXPECT_NEAR(g->player->positionX(), 194.f + 3.9111f, 1e-3);
}

// The clouds' fifth of the scroll is added before the position is stored:
// near x 0 a share rounded on its own would leave the cloud a step off.
TEST_F(PlayTest, TheCloudsFifthOfTheScrollIsNotRoundedOnItsOwn) {
    play_test::Try t = play_test::playTry();
    t.graphicsLevel = 1;  // no drift of their own
    ASSERT_TRUE(play(play_test::wideMap({"..S....."}), t));
    stand();
    g->tileMap->setPositionX(-2000.f);
    g->player->setScaleX(1.f);
    g->player->setPositionX(194.f);
    g->runSpeedRight = 22.f;
    g->moveX = 234.667f;
    eng::Sprite* cloud = g->clouds->at(0);
    cloud->setPositionX(1.f);
    const float dx = -234.667f * g->frameStep * g->unit;
    ASSERT_NE(1.f + static_cast<float>(0.2 * dx), static_cast<float>(1.0 + 0.2 * dx)) << "a start that tells them apart";
    step();
    EXPECT_EQ(g->tileMap->positionX(), -2004.f);
    EXPECT_EQ(cloud->positionX(), static_cast<float>(1.0 + 0.2 * dx));
}

TEST_F(PlayTest, GoingLeftAtTheScreensLeftEdgeDoesNothing) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    stand();
    g->player->setScaleX(1.f);
    g->player->setPositionX(g->tileSize / 2.f);
    g->runSpeedLeft = 22.f;
    g->moveX = -234.667f;
    const float mapX = g->tileMap->positionX();
    step();
    EXPECT_EQ(g->player->positionX(), g->tileSize / 2.f);
    EXPECT_EQ(g->tileMap->positionX(), mapX);
    EXPECT_EQ(g->player->scaleX(), 1.f) << "the facing stays";
}

// Steering into a wall: the run speed is clamped back to 1 in every frame
// that touches it (the next build-up makes it 2), and the player never gets
// into the wall. Inside the follow band the slow steps round to no scroll
// until the speed is 3 again.
TEST_F(PlayTest, WallsClamp) {
    ASSERT_TRUE(play(play_test::wideMap({".........#", "..S......#"})));
    const float T = g->tileSize, u = g->unit;
    const float wallEdge = 9 * T;
    steerRight();
    int reached = -1, clamped = 0;
    for (int frame = 0; frame < 180; ++frame) {
        const float before = g->runSpeedRight;
        step();
        const float rightLow = std::floor(onMap().x + T / 2 - 3 * u);
        EXPECT_LT(rightLow, wallEdge) << frame;
        if (reached < 0 && g->runSpeedRight < before) reached = frame;
        if (reached >= 0) {
            EXPECT_LE(g->runSpeedRight, 3.f) << frame;
            if (g->runSpeedRight == 2.f) ++clamped;
        }
    }
    EXPECT_GT(reached, 0);
    EXPECT_GT(clamped, 40) << "the finger keeps the player at the wall";
    EXPECT_NEAR(onMap().x + T / 2 - 3 * u, wallEdge - 0.5f, 0.6f);

    // A braking slide that reaches a wall becomes -1 (in the air, where the
    // slide recovers only every third frame, so it shows).
    steerLift();
    stand();
    putOnMap({wallEdge - T / 2 + 3 * u - 1.f, onMap().y});
    g->airborne = true;
    GameScene::airSlideCounter = 0;
    g->runSpeedRight = -20.f;
    g->moveX = 64.f;
    step();
    EXPECT_EQ(g->runSpeedRight, -1.f);
}

// Falling in through the surface splashes, plays the dive, puts the player
// behind the water and starts the swim; jumping out through it again splashes
// and ends the swim.
TEST_F(PlayTest, WaterInAndOut) {
    ASSERT_TRUE(play(play_test::wideMap({"..S.......", "....~~~~~~", "....wwwwww"})));
    ASSERT_EQ(g->waterSurfaces->count(), 1);
    // Clears the surface (its own bubbles push it too), steps one frame and
    // tells whether it moved within two columns of the player.
    auto splashedInFrame = [this] {
        Waves* w = g->waterSurfaces->at(0);
        std::fill(w->heights.begin(), w->heights.end(), 0.f);
        std::fill(w->previousHeights.begin(), w->previousHeights.end(), 0.f);
        step();
        const float p = g->player->positionX() - g->tileMap->positionX() - w->positionX();
        const int i = static_cast<int>(std::lround(p / w->dx()));
        for (int k = std::max(0, i - 2); k <= std::min(w->columnCount - 1, i + 2); ++k)
            if (w->heights[static_cast<size_t>(k)] != 0.f) return true;
        return false;
    };
    const float T = g->tileSize;
    stand();
    g->airborne = true;
    putOnMap({7 * T, 4 * T});
    bool splash = false;
    for (int frame = 0; frame < 60 && g->swimFrames == 0; ++frame) splash = splashedInFrame();
    EXPECT_TRUE(splash) << "in the frame the feet reach the surface";
    EXPECT_EQ(g->swimFrames, 1);
    EXPECT_EQ(played("DiveInWater.ogg"), 1);
    EXPECT_EQ(g->player->zOrder(), -1);
    EXPECT_EQ(g->moveState, 3);

    // Down to the bottom, then a stroke up through the surface.
    driver.stepUntil([this] { return !g->airborne; }, 300);
    ASSERT_FALSE(g->airborne);
    EXPECT_GT(g->swimFrames, 5);
    jumpTouch();
    EXPECT_EQ(g->moveState, 10);
    EXPECT_EQ(played("Swim.ogg"), 1);
    splash = false;
    for (int frame = 0; frame < 60 && g->swimFrames != 0; ++frame) splash = splashedInFrame();
    EXPECT_TRUE(splash);
    EXPECT_EQ(g->swimFrames, 0);
    EXPECT_EQ(g->player->zOrder(), 3);
    EXPECT_EQ(g->playerFrame, 4);
    EXPECT_EQ(played("DiveInWater.ogg"), 1);
}

// The under-water world has no surfaces to splash and keeps its swim state
// through a surface tile; its deep water starts a swim quietly.
TEST_F(PlayTest, TheUnderwaterWorldIgnoresTheSurfaceTile) {
    ASSERT_TRUE(play(play_test::wideMap({"..S.......", "....~~~~~~", "....wwwwww"}), play_test::playTry(30)));
    EXPECT_EQ(g->waterSurfaces->count(), 0);
    const float T = g->tileSize;
    stand();
    g->swimFrames = 0;
    g->airborne = true;
    putOnMap({7 * T, 4 * T});
    const int z = g->player->zOrder();
    driver.stepUntil([this] { return g->swimFrames != 0; }, 120);
    EXPECT_LT(onMap().y, 3 * T) << "only the deep water below the surface";
    EXPECT_EQ(g->swimFrames, 1);
    EXPECT_EQ(g->player->zOrder(), 0);
    EXPECT_NE(z, 0);
    EXPECT_EQ(played("DiveInWater.ogg"), 0);
}

TEST_F(PlayTest, WalkingIntoDeepWaterStartsTheSwimQuietly) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....www"})));
    steerRight();
    driver.stepUntil([this] { return g->swimFrames != 0; }, 120);
    EXPECT_NE(g->swimFrames, 0);
    EXPECT_EQ(g->player->zOrder(), 0);
    EXPECT_EQ(g->moveState, 3);
    EXPECT_EQ(played("DiveInWater.ogg"), 0);
}

// A hazard at foot height hurts once the countdown has run out: 59 frames of
// safety after each hit; the last health point starts the death sequence,
// which runs once: no hit after it, health never below 0, and the overlay's
// lost screen takes over (and gives the next try its two health points).
TEST_F(PlayTest, HazardsHurtOnlyWhenNotInvulnerable) {
    ASSERT_TRUE(play(play_test::wideMap({"..S^...."})));
    stand();
    g->gui->health = 3;
    putOnMap({3.5f * g->tileSize, onMap().y});
    std::vector<int> hits;
    int lowest = g->gui->health;
    for (int frame = 1; frame <= 240; ++frame) {
        const int before = g->gui->health;
        step();
        if (g->gui->health != before) hits.push_back(frame);
        lowest = std::min(lowest, g->gui->health);
        if (frame == 119) {
            EXPECT_EQ(loggedLine("33"), 1u) << "no blink, the death sequence reports the reached level";
            EXPECT_TRUE(g->gui->levelLost);
        }
    }
    EXPECT_EQ(hits, (std::vector<int>{1, 60, 119}));
    EXPECT_GE(lowest, 0);
    EXPECT_EQ(g->gui->health, 2);
    EXPECT_EQ(g->playerFrame, 7);
    EXPECT_EQ(loggedLine("33"), 1u) << "one report of the reached level";
    EXPECT_EQ(played("LooseShamrock.ogg"), 2);
}

struct HazardCase {
    const char* name;
    std::vector<std::string> picture;
    int invulnerable;
    bool hurts;
};

class Hazards : public PlayTest, public ::testing::WithParamInterface<HazardCase> {};

TEST_P(Hazards, AtFootHeight) {
    const HazardCase& c = GetParam();
    ASSERT_TRUE(play(play_test::wideMap(c.picture)));
    stand();
    g->gui->health = 3;
    g->invulnerableFrames = c.invulnerable;
    putOnMap({3.5f * g->tileSize, onMap().y});
    step();
    EXPECT_EQ(g->gui->health, c.hurts ? 2 : 3);
    EXPECT_EQ(g->invulnerableFrames, c.hurts ? 59 : std::max(c.invulnerable - 1, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Hazards,
    ::testing::Values(HazardCase{"itemsHazard", {"..S^...."}, 0, true},
                      HazardCase{"waterHazard", {"..Sx...."}, 0, true},
                      HazardCase{"whileInvulnerable", {"..S^...."}, 600, false},
                      HazardCase{"lastFrameOfTheCountdown", {"..S^...."}, 1, true},
                      HazardCase{"onlyAtHeadHeight", {"...^....", "..S....."}, 0, false}),
    [](const ::testing::TestParamInfo<HazardCase>& i) { return std::string(i.param.name); });

// A hit while the last one still blinks starts a fresh blink from a shown
// player, so the player never stays hidden.
TEST_F(PlayTest, OverlappingHitsLeaveThePlayerShown) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    g->gui->health = 3;
    g->Getroffen1();
    step();
    ASSERT_FALSE(g->player->isVisible()) << "the blink hides the player first";
    g->Getroffen1();
    EXPECT_EQ(g->invulnerableFrames, 59);
    step(30);
    EXPECT_EQ(g->player->numberOfRunningActions(), 1);
    step(40);
    EXPECT_TRUE(g->player->isVisible());
    EXPECT_EQ(g->gui->health, 1);
}

TEST_F(PlayTest, NoHitAfterTheWin) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    g->gui->health = 1;
    g->levelFinished = true;
    g->Getroffen1();
    EXPECT_EQ(g->gui->health, 1);
    EXPECT_EQ(g->invulnerableFrames, 0);
    EXPECT_NE(g->playerFrame, 7);
    EXPECT_FALSE(g->gui->levelLost);
}

TEST_F(PlayTest, TheCheckpointIsTakenOnce) {
    ASSERT_TRUE(play(play_test::wideMap({"..S..K.."})));
    stand();
    g->gui->health = 2;
    const int score = g->gui->score;
    const eng::Vec2 flag = g->checkpointFlag->position();
    putOnMap({5.5f * g->tileSize, onMap().y});
    step();
    EXPECT_EQ(played("CheckPointFlag.ogg"), 1);
    EXPECT_EQ(g->gui->checkPoint, 1);
    EXPECT_EQ(g->gui->health, 3);
    EXPECT_EQ(g->gui->score - score, 1500);
    step(40);
    EXPECT_EQ(played("CheckPointFlag.ogg"), 1);
    EXPECT_EQ(g->gui->health, 3);
    EXPECT_EQ(g->gui->score - score, 1500);
    EXPECT_FLOAT_EQ(g->checkpointFlag->positionY(), flag.y + 38.f * g->unit) << "raised in 0.5 s";
}

TEST_F(PlayTest, TheCheckpointDoesNothingInTheGuardianArena) {
    ASSERT_TRUE(play(play_test::wideMap({"..S..K.."})));
    g->gui->checkPoint = 2;
    putOnMap({5.5f * g->tileSize, onMap().y});
    step(3);
    EXPECT_EQ(played("CheckPointFlag.ogg"), 0);
    EXPECT_EQ(g->gui->checkPoint, 2);
}

struct RunCase {
    const char* name;
    bool ice, swimming, runFaster;
    int frames;  // from 1 to the cap
    float cap, moveX;
};

class RunUp : public PlayTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunUp, ReachesItsCap) {
    const RunCase& c = GetParam();
    pack::LevelFixture map = play_test::wideMap({"..S....."});
    if (c.ice) map.fill(pack::Layer::Info, 0, 16, 300, 1, level::tile::kIce);
    ASSERT_TRUE(play(map));
    stand();
    if (c.swimming) g->swimFrames = 1;
    if (c.runFaster) g->runFasterFrames = 1000;
    steerRight();
    ASSERT_EQ(g->runSpeedRight, 1.f);
    step(c.frames - 1);
    if (!c.swimming) {
        EXPECT_LT(g->runSpeedRight, c.cap) << "one frame short";
    }
    step();
    EXPECT_EQ(g->runSpeedRight, c.cap);
    step(20);
    EXPECT_EQ(g->runSpeedRight, c.cap);
    EXPECT_FLOAT_EQ(g->moveX, c.moveX);
    EXPECT_FLOAT_EQ(g->lastMoveX, c.moveX);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunUp,
    ::testing::Values(RunCase{"dry", false, false, false, 21, 22.f, 234.667f},
                      RunCase{"ice", true, false, false, 84, 22.f, 234.667f},
                      RunCase{"runFaster", false, false, true, 25, 26.f, 277.333f},
                      RunCase{"swimming", false, true, true, 9, 10.f, 106.66667f}),
    [](const ::testing::TestParamInfo<RunCase>& i) { return std::string(i.param.name); });

struct SlideCase {
    const char* name;
    bool ice, inAir;
    float start;
    std::vector<std::pair<int, float>> speeds;  // after frame n
};

class Slides : public PlayTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(Slides, RecoverToRest) {
    const SlideCase& c = GetParam();
    pack::LevelFixture map = play_test::wideMap({"..S....."});
    if (c.ice) map.fill(pack::Layer::Info, 0, 16, 300, 1, level::tile::kIce);
    ASSERT_TRUE(play(map));
    stand();
    if (c.inAir) {
        putOnMap({onMap().x, 12 * g->tileSize});
        g->airborne = true;
    }
    g->runSpeedRight = c.start;
    int frame = 0;
    for (const auto& [n, speed] : c.speeds) {
        step(n - frame);
        frame = n;
        EXPECT_EQ(g->runSpeedRight, speed) << "frame " << n;
        if (speed < 0.f && !c.inAir) {
            EXPECT_FLOAT_EQ(g->moveX, -speed / 10.f * 32.f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Slides,
    ::testing::Values(SlideCase{"ground", false, false, -44.f, {{1, -25.f}, {2, -24.f}, {25, -1.f}, {26, 0.f}}},
                      SlideCase{"ice", true, false, -44.f, {{1, -25.f}, {2, -24.75f}, {100, -0.25f}, {101, 0.f}}},
                      SlideCase{"air", false, true, -44.f, {{3, -43.f}, {9, -41.f}, {18, -38.f}}}),
    [](const ::testing::TestParamInfo<SlideCase>& i) { return std::string(i.param.name); });

// After a turn the old side slides on and decides the move; the new side
// only runs once the slide is over.
TEST_F(PlayTest, ASlideDecidesTheMoveOverTheNewSide) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    stand();
    g->runSpeedRight = -2.f;
    g->runSpeedLeft = 3.f;
    step();
    EXPECT_EQ(g->runSpeedLeft, 3.f) << "no build-up during the slide";
    EXPECT_EQ(g->runSpeedRight, -1.f);
    EXPECT_FLOAT_EQ(g->moveX, 3.2f);
    step();
    EXPECT_EQ(g->runSpeedRight, 0.f);
    EXPECT_EQ(g->moveX, 0.f);
    step();
    EXPECT_EQ(g->runSpeedLeft, 4.f);
}

// A slide that lands is cut to -25 in its first frame on the ground.
TEST_F(PlayTest, AnAirSlideIsCutOnLanding) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    stand();
    putOnMap({onMap().x, onMap().y + 20.f});
    g->airborne = true;
    g->runSpeedRight = -44.f;
    driver.stepUntil([this] { return !g->airborne; }, 60);
    ASSERT_FALSE(g->airborne);
    EXPECT_LT(g->runSpeedRight, -25.f) << "not cut in the air";
    step();
    EXPECT_EQ(g->runSpeedRight, -25.f);
}

}  // namespace
