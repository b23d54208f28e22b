// The level's frame step: which parts run under the three flags (lost,
// input blocked, won), the held jump against a tap, and the level clock
// running out inside the step.
#include "play_fixture.h"

namespace {

using play_test::PlayTest;

struct GateCase {
    const char* name;
    bool lost, blocked, finished;
    // What the frame did.
    bool dead, camera, braked, overlayStep, rest;
};

class FrameGates : public PlayTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(FrameGates, OnlyTheirPartsRun) {
    const GateCase& c = GetParam();
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));

    // The player 100u right of his anchor, running, swimming, blinking;
    // the jump button shown pressed; the overlay's clock started.
    g->player->setPositionX(280.f);
    g->player->setScaleX(1.f);
    g->runSpeedRight = 10.f;
    g->swimFrames = 1;
    g->invulnerableFrames = 5;
    g->jumpHeld = g->jumpButtonDown = true;
    g->gui->jumpButton(true);
    g->gui->secondTick = 0;
    g->gui->levelLost = c.lost;
    g->gui->inputBlocked = c.blocked;
    g->levelFinished = c.finished;
    const float mapX = g->tileMap->positionX();

    step();

    EXPECT_EQ(g->swimFrames, 2) << "the swim counter always counts";
    EXPECT_EQ(g->playerFrame == 7, c.dead);
    EXPECT_EQ(shows(g->player, "Pobb_Dead.png"), c.dead);
    EXPECT_EQ(g->tileMap->positionX(), c.camera ? mapX - 2.f : mapX);
    if (c.braked) {
        // Twice the speed as a braking slide, one step back already where the
        // rest of the frame runs.
        EXPECT_EQ(g->runSpeedRight, c.rest ? -19.f : -20.f);
        EXPECT_FALSE(g->jumpHeld);
        EXPECT_FALSE(g->jumpButtonDown);
        EXPECT_TRUE(shows(g->gui->jumpButtonIcon, "Button_Jump.png"));
    } else {
        EXPECT_EQ(g->runSpeedRight, 10.f);
        EXPECT_TRUE(shows(g->gui->jumpButtonIcon, "Button_Jump_p.png"));
    }
    EXPECT_EQ(g->gui->secondTick, c.overlayStep ? 1 : 0);
    EXPECT_EQ(g->invulnerableFrames, c.rest ? 4 : 5);
}

// Swimming holds the run at 10, so an unbraked run stays at 10.
INSTANTIATE_TEST_SUITE_P(
    Flags, FrameGates,
    ::testing::Values(GateCase{"lost", true, false, false, true, false, false, false, false},
                      GateCase{"lostWhileBlocked", true, true, true, true, false, false, false, false},
                      GateCase{"blocked", false, true, false, false, true, true, false, false},
                      GateCase{"blockedAfterTheWin", false, true, true, false, true, true, false, true},
                      GateCase{"playing", false, false, false, false, true, false, true, true},
                      GateCase{"won", false, false, true, false, true, false, false, true}),
    [](const ::testing::TestParamInfo<GateCase>& i) { return std::string(i.param.name); });

// A second blocked frame changes no speed: both are at most 0 by then.
TEST_F(PlayTest, ASecondBlockedFrameChangesNoSpeed) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    g->runSpeedLeft = 7.f;
    g->gui->inputBlocked = true;
    step();
    EXPECT_EQ(g->runSpeedLeft, -14.f);
    EXPECT_EQ(g->runSpeedRight, 0.f);
    step();
    EXPECT_EQ(g->runSpeedLeft, -14.f);
    EXPECT_EQ(g->runSpeedRight, 0.f);
}

TEST_F(PlayTest, TheHiddenModeHoldsInvulnerabilityAtOne) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    g->hiddenMode = true;
    g->invulnerableFrames = 600;
    step();
    EXPECT_EQ(g->invulnerableFrames, 1);
    step(100);
    EXPECT_EQ(g->invulnerableFrames, 1);
}

// The impulse after each frame of a jump started from the ground: held, the
// hold gives back the rise's 0.5 from the 12th to the 30th frame; tapped, the
// rise spends it in 16 frames.
TEST_F(PlayTest, AHeldJumpAgainstATap) {
    struct Row {
        int frame;
        float held, tapped;
    };
    const Row rows[] = {{1, 7.5f, 7.5f},  {10, 3.f, 3.f},  {11, 2.5f, 2.5f}, {12, 2.5f, 2.f},
                        {15, 2.5f, 0.5f}, {16, 2.5f, 0.f}, {20, 2.5f, 0.f},  {21, 2.5f, 0.f},
                        {30, 2.5f, 0.f},  {31, 2.f, 0.f},  {34, 0.5f, 0.f},  {35, 0.f, 0.f}};
    for (bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "tapped");
        ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
        ASSERT_EQ(g->moveState, 1);
        jumpTouch();
        if (!held) jumpLift();
        EXPECT_EQ(played("Jump.wav"), 1);
        int frame = 0;
        for (const Row& r : rows) {
            step(r.frame - frame);
            frame = r.frame;
            EXPECT_EQ(g->jumpImpulse, held ? r.held : r.tapped) << "frame " << r.frame;
            EXPECT_EQ(g->rising, (held ? r.held : r.tapped) > 0.f) << "frame " << r.frame;
            if (frame == 20) {
                EXPECT_EQ(g->moveState, 2) << "20 frames held keep the second jump";
            }
            if (frame == 21) {
                EXPECT_EQ(g->moveState, held ? 0 : 2);
            }
        }
        // The hold ends by itself after its 29th counted frame.
        EXPECT_FALSE(g->jumpHeld);
        EXPECT_EQ(g->jumpFrames, held ? 1 : 0);
    }
}

TEST_F(PlayTest, ASwimStrokeThatLeavesTheWaterIsHeldAtMostFourFramesMore) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    g->moveState = 10;
    g->jumpHeld = true;
    g->rising = true;
    g->jumpImpulse = 7.f;
    g->jumpFrames = 5;
    g->swimFrames = 0;  // out of the water
    step();
    EXPECT_EQ(g->jumpFrames, 26);
    EXPECT_EQ(g->jumpImpulse, 6.5f) << "no impulse before the 11th counted frame";
    step(3);
    EXPECT_TRUE(g->jumpHeld);
    EXPECT_EQ(g->jumpFrames, 29);
    EXPECT_EQ(g->jumpImpulse, 6.5f);
    step();
    EXPECT_FALSE(g->jumpHeld);
    EXPECT_EQ(g->jumpFrames, 1);
}

// The overlay's clock runs inside the frame step, one second per 61 frames,
// only while play runs.
TEST_F(PlayTest, TheClockRunsOutInsideTheFrameStep) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    g->gui->timeLeft = 2;
    g->gui->secondTick = 0;

    g->gui->inputBlocked = true;
    step(200);
    EXPECT_EQ(g->gui->timeLeft, 2) << "a blocked level keeps its time";
    g->gui->inputBlocked = false;

    step(61);
    EXPECT_EQ(g->gui->timeLeft, 2);
    step();
    EXPECT_EQ(g->gui->timeLeft, 1) << "the first second ends in the 62nd frame";
    step(61);
    EXPECT_EQ(g->gui->timeLeft, 0);
    EXPECT_FALSE(g->gui->timeOver);
    step(60);
    EXPECT_FALSE(g->gui->timeOver);
    step();
    EXPECT_TRUE(g->gui->timeOver) << "the time runs out a second after it shows 000";
    // The overlay's lost screen raises its flag, and the death sequence runs
    // in the same frame.
    EXPECT_TRUE(g->gui->levelLost);
    EXPECT_EQ(loggedLine("33"), 1u) << "the reached level reported";

    // Once the lost screen has raised its flag, only the dead picture is shown
    // and nothing moves, the view included.
    g->player->setPositionX(400.f);
    g->runSpeedRight = 5.f;
    const eng::Vec2 map = g->tileMap->position();
    step(5);
    EXPECT_EQ(g->playerFrame, 7);
    EXPECT_EQ(g->tileMap->position(), map);
    EXPECT_EQ(g->player->positionX(), 400.f);
    EXPECT_EQ(g->runSpeedRight, 5.f);
}

// Falling below the map starts the death sequence in the frame the feet
// pass one tile below the layer's bottom; it runs once.
TEST_F(PlayTest, FallingBelowTheMapCallsGameOver) {
    pack::LevelFixture map = play_test::wideMap({"..S....."});
    map.fill(pack::Layer::Items, 5, 16, 3, 2, 0);  // a pit
    ASSERT_TRUE(play(map));
    putOnMap({6.5f * g->tileSize, 0.5f * g->tileSize});
    g->airborne = true;
    g->fallSpeed = -2.f;

    const int frames = driver.stepUntil([this] { return g->player->positionY() < -g->tileSize; }, 200);
    ASSERT_LT(frames, 200);
    EXPECT_NE(g->playerFrame, 7) << "only checked at the next frame's collision";
    step();
    EXPECT_EQ(loggedLine("33"), 1u) << "the reached level reported";
    EXPECT_TRUE(g->gui->levelLost);
    EXPECT_EQ(g->moveY, 0.f);
    EXPECT_EQ(g->moveX, 0.f);
    step(120);
    EXPECT_EQ(g->playerFrame, 7);
    EXPECT_TRUE(shows(g->player, "Pobb_Dead.png"));
    g->GameOver();  // a second road finds the dead picture
    EXPECT_EQ(loggedLine("33"), 1u) << "one report of the reached level";
}

}  // namespace
