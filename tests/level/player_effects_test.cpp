// The player's picture cycles and effects: the run cycle's rate by speed,
// the swim and rope cycles, the afterimages of the run-faster and
// jump-higher power-ups, the invulnerability pulse, and the wall slide's
// dust, one puff per 8 frames counted across level scenes.
#include <string>
#include <vector>

#include "play_fixture.h"

namespace {

using pack::Layer;
using play_test::PlayTest;

// The tests below mostly call the scene's animation methods directly on a player at rest, so a
// counter moves only by the calls the test makes. Where whole ticks are stepped, the scene's own
// update does the calling.
class PlayerEffects : public PlayTest {
protected:
    // Null when the scene could not be built, so callers wrap it in ASSERT_TRUE and stop before
    // touching g.
    GameScene* start() {
        if (!play(play_test::wideMap({"..S......."}))) return nullptr;
        stand();
        return g;
    }
    // Tile-map children at z 4 that arrived since the last call: the new afterimages.
    std::vector<eng::Sprite*> newAfterimages() {
        std::vector<eng::Sprite*> fresh;
        // Two new sprites are both found in one call only if the children stand in order of
        // arrival, because the mark moves on inside the loop. The returned pointers own nothing,
        // so use them before a later tick can remove the sprites.
        for (const eng::Ptr<eng::Node>& n : g->tileMap->children())
            if (n->zOrder() == 4 && n->orderOfArrival() > lastArrival_) {
                fresh.push_back(static_cast<eng::Sprite*>(n.get()));
                lastArrival_ = n->orderOfArrival();
            }
        return fresh;
    }
    // Zero lets the first call report every child at z 4, so a test makes one call and drops the
    // result before it starts counting.
    uint64_t lastArrival_ = 0;
};

// ---- the run cycle ---------------------------------------------------------------------------

struct RateCase {
    const char* name;
    float moveX;
    bool ice, steering;
    // What one call of walkAnimation adds to animFrames.
    float step;
};

class RunRate : public PlayerEffects, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RunRate, StepsTheCounterBySpeed) {
    const RateCase& c = GetParam();
    pack::LevelFixture map = play_test::wideMap({"..S......."});
    // The ice lies over the upper ground row in columns 0 to 19, well around the start in column
    // 2.
    if (c.ice) map.fill(Layer::Info, 0, 16, 20, 1, level::tile::kIce);
    ASSERT_TRUE(play(map));
    stand();
    step();  // the probes under his feet
    // The speeds are set after the tick, since a tick runs the scene's own update and could change
    // them. Steering and actual speed are separate inputs: on ice at 32 the counter gains 1.5 with
    // steering and 0.5 without.
    g->runSpeedRight = c.steering ? 3.f : 0.f;
    g->moveX = c.moveX;
    // From 12 the smallest and largest steps lead to 12.5 and 13.5, so every row stays within 11
    // to 15 and can expect the same picture.
    g->animFrames = 12.f;
    // Any value other than 1 would do here; it makes the reset to 1 visible.
    g->idleFrames = 7;
    g->walkAnimation();
    EXPECT_FLOAT_EQ(g->animFrames, 12.f + c.step);
    EXPECT_EQ(g->playerFrame, 26) << "counts 11 to 15 show the third run picture";
    EXPECT_EQ(g->idleFrames, 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Speeds, RunRate,
    ::testing::Values(RateCase{"full_speed", 234.667f, false, true, 1.f}, RateCase{"from_150", 150.f, false, true, 1.f},
                      RateCase{"below_150", 149.9f, false, true, 0.75f}, RateCase{"from_100", 100.f, false, true, 0.75f},
                      RateCase{"below_100", 90.f, false, true, 0.5f}, RateCase{"leftwards", -90.f, false, true, 0.5f},
                      RateCase{"ice_starting", 32.f, true, true, 1.5f}, RateCase{"ice_braking", 32.f, true, false, 0.5f},
                      RateCase{"ice_fast", 120.f, true, true, 0.75f}),
    [](const ::testing::TestParamInfo<RateCase>& i) { return std::string(i.param.name); });
// clang-format on

TEST_F(PlayerEffects, AtFullSpeedEachRunPictureShowsFiveOrSixFrames) {
    ASSERT_TRUE(start());
    steerRight();
    step(60);
    // Below full speed the counter may gain less than 1 a frame and pictures would last longer, so
    // the measurement must not begin earlier.
    ASSERT_EQ(std::fabs(g->lastMoveX), 234.667f);
    std::vector<int> runs;  // frames per picture
    int last = g->playerFrame, length = 0;
    for (int i = 0; i < 160; ++i) {
        step();
        if (g->playerFrame == last) {
            ++length;
            continue;
        }
        // A run is recorded when its picture gives way to the next, so the one cut off by the end
        // of the loop is never counted. Pictures below 24 do not belong to the run cycle.
        if (last >= 24) runs.push_back(length);
        last = g->playerFrame;
        length = 1;
    }
    // At six frames a picture, 160 frames still bring about 26 changes, so 20 leaves room and
    // guards against judging an almost empty list.
    ASSERT_GE(runs.size(), 20u);
    runs.erase(runs.begin());  // it was already under way
    for (int n : runs) {
        EXPECT_GE(n, 5);
        EXPECT_LE(n, 6);
    }
}

TEST_F(PlayerEffects, PastTheLastPictureTheCounterStartsAgainShowingNothing) {
    ASSERT_TRUE(start());
    g->moveX = 200.f;
    // At speed 200 the call adds 1, giving 41.5, which is past the end of the cycle. The counter
    // returns to 0 and that call picks no picture, so the idle one set below stays.
    g->animFrames = 40.5f;
    g->player->setDisplayFrameWithName("Pobb_Idle_0002.png");
    g->playerFrame = 2;
    g->walkAnimation();
    EXPECT_EQ(g->animFrames, 0.f);
    EXPECT_EQ(g->playerFrame, 2);
}

// ---- swim and rope cycles --------------------------------------------------------------------

TEST_F(PlayerEffects, SwimCycleSixPicturesOfFiveFramesInTheWater) {
    ASSERT_TRUE(start());
    g->swimFrames = 3;
    g->airborne = true;
    g->animFrames = 0.f;
    std::vector<int> shown;
    // Calls 1 to 5 show picture 8, calls 26 to 30 show picture 13, and call 31 is the one that
    // wraps.
    for (int i = 0; i < 31; ++i) {
        g->swimAnimation();
        shown.push_back(g->playerFrame);
    }
    std::vector<int> want;
    for (int k = 0; k < 6; ++k) want.insert(want.end(), 5, 8 + k);
    want.push_back(13);  // the counter passed 30: it starts again, showing nothing
    EXPECT_EQ(shown, want);
    EXPECT_EQ(g->animFrames, 0.f);
    // Standing in the water nothing changes.
    g->airborne = false;
    g->swimAnimation();
    EXPECT_EQ(g->animFrames, 0.f);
}

TEST_F(PlayerEffects, RopeCycleSwingsForthAndBackOverFortyFrames) {
    ASSERT_TRUE(start());
    g->onRope = true;
    // Steering selects another set of five pictures, starting at 14 instead of 19; the order of
    // the swing is the same.
    for (bool steering : {false, true}) {
        g->runSpeedRight = steering ? 2.f : 0.f;
        g->animFrames = 0.f;
        std::vector<int> changes;
        int last = g->playerFrame;
        for (int i = 0; i < 40; ++i) {
            g->schwingAnimation();
            if (g->playerFrame != last) changes.push_back(g->playerFrame);
            last = g->playerFrame;
        }
        const int b = steering ? 14 : 19;
        // Only changes are listed: eight in 40 calls. The last one, back to b + 1, comes with the
        // call that also returns the counter to 0.
        EXPECT_EQ(changes, (std::vector<int>{b, b + 1, b + 2, b + 3, b + 4, b + 3, b + 2, b + 1}))
            << steering;
        EXPECT_EQ(g->animFrames, 0.f);
        EXPECT_EQ(g->idleFrames, 1);
    }
    // A counter left between the marks by the run shows nothing until it passes 40.
    g->animFrames = 12.5f;
    g->playerFrame = 26;
    int frames = 0;
    // The speed is still 2 from the loop's second pass, so the picture that ends this wait is 15,
    // the steering set's b + 1. The limit of 60 keeps a picture that never changes from hanging
    // the test.
    while (g->playerFrame == 26 && frames < 60) {
        g->schwingAnimation();
        ++frames;
    }
    EXPECT_EQ(frames, 28);  // 13.5, 14.5 ... 40.5
    EXPECT_EQ(g->playerFrame, 15);
}

// ---- afterimages -----------------------------------------------------------------------------

TEST_F(PlayerEffects, ASixHundredFramePowerUpLeaves599Afterimages) {
    ASSERT_TRUE(start());
    steerRight();
    step(10);
    newAfterimages();
    g->runFasterFrames = 600;
    int made = 0, seen = 0;
    // Twenty ticks more than the power-up lasts, to show that nothing is left behind after it
    // ends. Tick 600 counts 1 down to 0 and makes no image, hence 599.
    for (int i = 0; i < 620; ++i) {
        step();
        // Collected after every tick, so that each image's opacity is read in the tick that made
        // it.
        for (eng::Sprite* s : newAfterimages()) {
            ++made;
            if (s->opacity() == 200) ++seen;
            EXPECT_EQ(s->anchorPoint(), eng::Vec2(0.5f, 0.1f));
            EXPECT_EQ(s->scaleX(), g->player->scaleX());
        }
        if (i == 598) {
            EXPECT_EQ(g->runFasterFrames, 1) << "the last one is made counting 2 down to 1";
        }
    }
    EXPECT_EQ(made, 599);
    EXPECT_EQ(seen, 599) << "running, every one is seen";
    EXPECT_EQ(g->runFasterFrames, 0);
}

struct TrailCase {
    const char* name;
    bool runFaster, jumpHigher, rising, airborne, running, swimming, onRope, unseen;
    const char* picture;
    // An afterimage is made in every row; this tells whether it has opacity 200 or 0.
    bool seen;
};

class Trail : public PlayerEffects, public ::testing::WithParamInterface<TrailCase> {};

TEST_P(Trail, ShowsWhatThePowerUpChanges) {
    // Run-faster shows its trail while running, jump-higher while rising or falling, and both
    // together even at rest. Swimming, the rope or an unseen player hide it whatever the power-up.
    const TrailCase& c = GetParam();
    ASSERT_TRUE(start());
    newAfterimages();
    g->runFasterFrames = c.runFaster ? 100 : 0;
    g->jumpHigherFrames = c.jumpHigher ? 100 : 0;
    g->rising = c.rising;
    g->airborne = c.airborne;
    g->runSpeedRight = c.running ? 5.f : 0.f;
    // Counts 11 to 15 show the third run picture, so 17 falls in the fourth, Pobb_Run_0004.png.
    g->animFrames = 17.f;
    g->swimFrames = c.swimming ? 4 : 0;
    g->onRope = c.onRope;
    g->player->setOpacity(c.unseen ? 0 : 255);
    g->calcGhostEffect();
    const std::vector<eng::Sprite*> made = newAfterimages();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(shows(made[0], c.picture));
    EXPECT_EQ(made[0]->opacity(), c.seen ? 200 : 0);
    // The image is a child of the tile map, so its position is compared with the feet in map
    // coordinates and not on the screen.
    EXPECT_EQ(made[0]->position(), onMap());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    States, Trail,
    ::testing::Values(
        TrailCase{"run_faster_running", true, false, false, false, true, false, false, false, "Pobb_Run_0004.png", true},
        TrailCase{"run_faster_standing", true, false, false, false, false, false, false, false, "Pobb_Idle_0001.png", false},
        TrailCase{"jump_higher_rising", false, true, true, false, false, false, false, false, "Pobb_Jump_0001.png", true},
        TrailCase{"jump_higher_falling", false, true, false, true, false, false, false, false, "Pobb_Jump_0002.png", true},
        TrailCase{"jump_higher_running", false, true, false, false, true, false, false, false, "Pobb_Run_0004.png", false},
        TrailCase{"both_standing", true, true, false, false, false, false, false, false, "Pobb_Idle_0001.png", true},
        TrailCase{"swimming", true, true, false, true, false, true, false, false, "Pobb_Jump_0002.png", false},
        TrailCase{"on_the_rope", true, true, true, false, false, false, true, false, "Pobb_Jump_0001.png", false},
        TrailCase{"player_unseen", true, true, false, false, true, false, false, true, "Pobb_Run_0004.png", false}),
    [](const ::testing::TestParamInfo<TrailCase>& i) { return std::string(i.param.name); });
// clang-format on

// ---- the invulnerability pulse -------------------------------------------------------------

TEST_F(PlayerEffects, InvulnerabilityPulsesTheGreenAwayAndBackIn34Frames) {
    ASSERT_TRUE(start());
    g->invulnerableFrames = 500;
    std::vector<int> green;
    for (int i = 0; i < 35; ++i) {
        g->calcGhostEffect();
        green.push_back(g->player->color().g);
        EXPECT_EQ(g->player->color().r, 255);
        EXPECT_EQ(g->player->color().b, 255);
    }
    std::vector<int> want;
    // The state grows by 15 a call and green folds at 255: 15 gives 240, 255 gives 0, 270 gives 15
    // and 495 gives 240 again. These are the first 33 calls; the 34th reaches 510.
    for (int v = 15; v <= 495; v += 15) want.push_back(v <= 255 ? 255 - v : v - 255);
    want.push_back(255);  // 510: white, and again from the start
    want.push_back(240);
    EXPECT_EQ(green, want);
    EXPECT_EQ(g->ghostState, 15);

    // At 60 frames or fewer left the colour stays plain.
    g->invulnerableFrames = 60;
    // The state stands at 15 from the loop, so a pulse still running would give green 225 here.
    g->calcGhostEffect();
    EXPECT_EQ(g->player->color(), eng::Color3B(255, 255, 255));
}

TEST_F(PlayerEffects, UnderWaterThePlainColourIsTheTint) {
    play_test::Try t = play_test::playTry(30);  // world 6
    ASSERT_TRUE(play(play_test::wideMap({"..S......."}), t));
    g->invulnerableFrames = 0;
    g->calcGhostEffect();
    EXPECT_EQ(g->player->color(), eng::Color3B(221, 227, 230));
    g->invulnerableFrames = 100;
    g->calcGhostEffect();
    // The pulse replaces the tint instead of darkening it: red and blue go to 255, and the first
    // step takes 15 from a full green.
    EXPECT_EQ(g->player->color(), eng::Color3B(255, 240, 255));
}

// ---- wall dust -----------------------------------------------------------------------------

TEST_F(PlayerEffects, WallDustEveryEighthFrameCountedAcrossLevelScenes) {
    ASSERT_TRUE(start());
    const float u = g->unit;
    // The counter is static and keeps whatever earlier scenes in the same process left in it, so
    // the test must set its own starting point.
    GameScene::wallFogFrames = 0;
    g->wallRight = true;
    for (int i = 0; i < 5; ++i) g->wallFog();
    EXPECT_EQ(played("WallSlide.ogg"), 0);

    // A new level scene: the count goes on from 5, so its third frame puffs.
    g = build(play_test::wideMap({"..S......."}), play_test::playTry());
    ASSERT_TRUE(g);
    g->wallRight = true;
    g->wallFog();
    g->wallFog();
    EXPECT_EQ(played("WallSlide.ogg"), 0);
    g->wallFog();
    EXPECT_EQ(played("WallSlide.ogg"), 1);
    eng::Sprite* puff = nullptr;
    for (const eng::Ptr<eng::Node>& n : g->tileMap->children()) {
        // Other kinds of node may hang on the map, hence the checked cast. The dust texture
        // together with z 10 picks out the puff.
        auto* s = dynamic_cast<eng::Sprite*>(n.get());
        if (s && s->texture() == g->dustBatch->texture() && s->zOrder() == 10) puff = s;
    }
    ASSERT_TRUE(puff);
    EXPECT_EQ(puff->position(), onMap() + eng::Vec2(25.f * u, 2.f * u));
    EXPECT_EQ(puff->objKind, 2.f);
    EXPECT_EQ(puff->objPhase, 1.f);

    // The left wall puffs on the other side; no wall, no puff, the count goes on.
    g->wallRight = false;
    g->wallLeft = true;
    // Eight calls in a row pass the mark exactly once wherever the count stands, so this adds one
    // puff.
    for (int i = 0; i < 8; ++i) g->wallFog();
    EXPECT_EQ(played("WallSlide.ogg"), 2);
    g->wallLeft = false;
    for (int i = 0; i < 8; ++i) g->wallFog();
    EXPECT_EQ(played("WallSlide.ogg"), 2);

    // Twenty frames of sliding make two or three puffs by where the count stood.
    for (int start = 0; start < 8; ++start) {
        GameScene::wallFogFrames = start;
        audio_->clear();
        g->wallRight = true;
        for (int i = 0; i < 20; ++i) g->wallFog();
        // The puffs are the whole eights in start + 20: from 3 the count reaches 23, which makes
        // two, and from 4 it reaches 24, which makes three.
        EXPECT_EQ(played("WallSlide.ogg"), start >= 4 ? 3 : 2) << start;
    }
}

}  // namespace
