// Touches during play, through the engine's touch dispatch: the window's
// regions in both window classes, the steering and turning, the lifts, the
// jump start in every situation, the thrown cone and the hidden sequence.
#include <cmath>

#include "level/game_scene_play.h"
#include "play_fixture.h"

namespace {

using play_test::PlayTest;

// What a single touch turned out to do. Pause is also the answer when no throw, jump or steering
// shows in the state, so TouchZones::what checks both run speeds before it returns that value.
enum class Did { Pause, Throw, Jump, Left, Right };

// Gives EXPECT_STREQ a word to print, so a failing region reads as "jump" against "throw" rather
// than as two numbers. A new enumerator needs its own case here, or it comes out as "?".
const char* nameOf(Did d) {
    switch (d) {
        case Did::Pause: return "pause";
        case Did::Throw: return "throw";
        case Did::Jump: return "jump";
        case Did::Left: return "left";
        case Did::Right: return "right";
    }
    return "?";
}

// A point in the window and what a touch there does, with cones held and without. Many points sit
// in pairs across a border: in the small window y 271 pauses and y 270 jumps, x 401 throws and x
// 400 jumps, x 105 steers right and x 104.9 left. Moving a border means moving both points of its
// pair.
struct ZoneCase {
    float x, y;
    Did withCones, withoutCones;
};

struct WindowCase {
    const char* name;
    float width, height;
    std::vector<ZoneCase> zones;
};

class TouchZones : public PlayTest, public ::testing::WithParamInterface<WindowCase> {
protected:
    // Back to a player standing still, facing right, with `cones` held.
    void reset(int cones) {
        // One scene serves all the zones, so whatever the previous touch changed is put back by
        // hand. Thrown cones stay in the projectile list, which is why the test counts them after
        // this call and passes the number on to what().
        stand();
        g->airborne = false;
        g->moveState = 1;
        g->jumpButtonDown = g->jumpHeld = false;
        g->leftPadDown = false;
        g->player->setScaleX(1.f);
        g->gui->zapfen = cones;
    }

    // Works out the result of a press from the scene's state. A throw shows as a longer projectile
    // list and must have cost exactly one cone; anything else must leave the count alone. Steering
    // is recognised by a speed of exactly 1, the speed a finger gives a player at rest, so the
    // answer holds only if reset() came right before the press.
    Did what(int cones, int projectilesBefore) const {
        const bool threw = g->projectiles->count() > projectilesBefore;
        EXPECT_EQ(g->gui->zapfen, threw ? cones - 1 : cones);
        if (threw) return Did::Throw;
        if (g->jumpButtonDown) return Did::Jump;
        if (g->leftPadDown && g->runSpeedLeft == 1.f) return Did::Left;
        if (!g->leftPadDown && g->runSpeedRight == 1.f) return Did::Right;
        // Reached when nothing else matched. A touch that left some other speed behind, say 4,
        // fails here instead of passing as a pause.
        EXPECT_EQ(g->runSpeedLeft, 0.f);
        EXPECT_EQ(g->runSpeedRight, 0.f);
        return Did::Pause;
    }
};

TEST_P(TouchZones, EachRegionDoesItsPart) {
    const WindowCase& w = GetParam();
    ASSERT_TRUE(play(play_test::wideMap({"..S....."}), play_test::inWindow(w.width, w.height)));
    int id = 10;
    // With no cones the corner has to fall back to a jump; with three it throws. The other zones
    // must give the same result in both rounds.
    for (int cones : {0, 3}) {
        for (const ZoneCase& z : w.zones) {
            reset(cones);
            const int before = g->projectiles->count();
            // Each press takes a new id and the lift below uses the same one, so no finger from an
            // earlier zone is still down when the next zone is tried.
            press(z.x, z.y, ++id);
            const Did expected = cones ? z.withCones : z.withoutCones;
            EXPECT_STREQ(nameOf(what(cones, before)), nameOf(expected))
                << "(" << z.x << ", " << z.y << ") with " << cones << " cones";
            // The lift has effects of its own, such as turning a run into a slide. Going back to
            // the standing state first keeps the press just checked from feeding into them.
            reset(cones);
            lift(z.x, z.y, id);
        }
    }
}

// 480 x 320: f = 1, s = 1. 1280 x 720: f = 2, s = 1.125, so the strip starts
// at 607.5, the corner at x 1100 and y 225, the split at 185.625.
INSTANTIATE_TEST_SUITE_P(
    Windows, TouchZones,
    ::testing::Values(
        WindowCase{"small",
                   480.f,
                   320.f,
                   {{300.f, 271.f, Did::Pause, Did::Pause},
                    {10.f, 300.f, Did::Pause, Did::Pause},
                    {300.f, 270.f, Did::Jump, Did::Jump},
                    {401.f, 101.f, Did::Throw, Did::Jump},
                    {400.f, 101.f, Did::Jump, Did::Jump},
                    {401.f, 100.f, Did::Jump, Did::Jump},
                    {241.f, 50.f, Did::Jump, Did::Jump},
                    {240.f, 50.f, Did::Right, Did::Right},
                    {105.f, 50.f, Did::Right, Did::Right},
                    {104.9f, 50.f, Did::Left, Did::Left}}},
        WindowCase{"wide",
                   1280.f,
                   720.f,
                   {{700.f, 608.f, Did::Pause, Did::Pause},
                    {20.f, 700.f, Did::Pause, Did::Pause},
                    {700.f, 607.f, Did::Jump, Did::Jump},
                    {1101.f, 226.f, Did::Throw, Did::Jump},
                    {1100.f, 226.f, Did::Jump, Did::Jump},
                    {1101.f, 225.f, Did::Jump, Did::Jump},
                    {641.f, 50.f, Did::Jump, Did::Jump},
                    {640.f, 50.f, Did::Right, Did::Right},
                    {186.f, 50.f, Did::Right, Did::Right},
                    {185.f, 50.f, Did::Left, Did::Left}}}),
    [](const ::testing::TestParamInfo<WindowCase>& i) { return std::string(i.param.name); });

// Touches that arrive together are handled in the order of the set. The point at y 300 lies in the
// pause strip, and the two after it, a jump at x 360 and a left steer at x 50, must then have no
// effect.
TEST_F(PlayTest, APauseTouchEndsTheSet) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    touches().touchesBegan({{1, {300.f, 300.f}}, {2, {360.f, 60.f}}, {3, {50.f, 60.f}}});
    EXPECT_FALSE(g->jumpButtonDown);
    EXPECT_FALSE(g->rising);
    EXPECT_EQ(g->runSpeedLeft, 0.f);
    // Lifts the same three ids, so the second set starts with no finger down.
    touches().touchesEnded({{1, {300.f, 300.f}}, {2, {360.f, 60.f}}, {3, {50.f, 60.f}}});

    // In the other order the jump and the steering come first.
    touches().touchesBegan({{4, {360.f, 60.f}}, {5, {50.f, 60.f}}, {6, {300.f, 300.f}}});
    EXPECT_TRUE(g->jumpButtonDown);
    EXPECT_TRUE(g->rising);
    EXPECT_EQ(g->runSpeedLeft, 1.f);
}

// Each flag has to block touches by itself: the first round sets inputBlocked alone, the second
// levelLost alone. The fingers are not lifted in between, so the second round uses the new ids 3
// and 4.
TEST_F(PlayTest, TouchesAreDroppedWhileInputIsBlockedOrTheLevelLost) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    for (bool lost : {false, true}) {
        g->gui->inputBlocked = !lost;
        g->gui->levelLost = lost;
        steerLeft(lost ? 3 : 1);
        jumpTouch(lost ? 4 : 2);
        EXPECT_EQ(g->runSpeedLeft, 0.f);
        EXPECT_FALSE(g->jumpButtonDown);
    }
}

// State before a steering touch, the touch, and the state expected after it. A facing of 1 is
// right and -1 is left. An empty sound means that neither flip sound may play.
struct SteerCase {
    const char* name;
    bool moved;  // the finger slides to x, else it comes down there
    bool wasLeft;  // the steering finger was left of the split
    float right, left, facing;
    bool inAir;
    float x;
    // Afterwards.
    float rightAfter, leftAfter, facingAfter;
    const char* sound;
};

class Steering : public PlayTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(Steering, TurnsAndBrakes) {
    const SteerCase& c = GetParam();
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    // A slide needs a finger that is already down, so one is placed on the side the case names: 50
    // is left of the split at 105 and 170 is right of it. What this press does to the speeds is
    // overwritten by the lines below, so it must stay ahead of them.
    if (c.moved) press(c.wasLeft ? 50.f : 170.f, 60.f);
    stand();
    g->leftPadDown = c.wasLeft;
    g->runSpeedRight = c.right;
    g->runSpeedLeft = c.left;
    g->player->setScaleX(c.facing);
    g->airborne = c.inAir;
    // Drops the flip sound the first press may have played, so that the counts below belong to the
    // touch under test.
    audio_->clear();

    if (c.moved)
        slide(c.x, 60.f);
    else
        press(c.x, 60.f);

    // In slideAcrossAlreadyFacingLeft the speeds change from 10 and 0 to -2 and 1, yet no sound is
    // due, because the player already faced that way. The sound goes with the change of facing,
    // not with the crossing.
    EXPECT_EQ(g->runSpeedRight, c.rightAfter);
    EXPECT_EQ(g->runSpeedLeft, c.leftAfter);
    EXPECT_EQ(g->player->scaleX(), c.facingAfter);
    // Both sounds are counted in each case, so playing the wrong one fails just as playing none
    // does.
    EXPECT_EQ(played("pobeFlip1.wav"), std::string(c.sound) == "pobeFlip1.wav" ? 1 : 0);
    EXPECT_EQ(played("pobeFlip2.ogg"), std::string(c.sound) == "pobeFlip2.ogg" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Steering,
    ::testing::Values(
        // New fingers: the old direction brakes by a fifth (a tenth in the air),
        // the new one restarts from a fifth of its whole-number speed, or 1.
        SteerCase{"leftWhileRunningRight", false, false, 22, 0, 1, false, 50, -4, 1, -1, "pobeFlip2.ogg"},
        SteerCase{"leftWhileRunningRightInTheAir", false, false, 22, 0, 1, true, 50, -2, 1, -1, "pobeFlip2.ogg"},
        SteerCase{"leftAgainWhileRunningLeft", false, true, 0, 22, -1, false, 50, 0, 4, -1, ""},
        SteerCase{"rightFromRest", false, false, 0, 0, 1, false, 170, 1, 0, 1, ""},
        SteerCase{"rightWhileRunningLeft", false, true, 0, 13, -1, false, 170, 1, -2, 1, "pobeFlip1.wav"},
        // Slides: only a crossing of the split turns, and the new side starts at 1.
        SteerCase{"slideAcrossToTheLeft", true, false, 22, 0, 1, false, 50, -4, 1, -1, "pobeFlip2.ogg"},
        SteerCase{"slideAcrossInTheAir", true, false, 22, 0, 1, true, 50, -2, 1, -1, "pobeFlip2.ogg"},
        SteerCase{"slideAcrossAlreadyFacingLeft", true, false, 10, 0, -1, false, 50, -2, 1, -1, ""},
        SteerCase{"slideAcrossToTheRight", true, true, 0, 22, -1, false, 105, 1, -4, 1, "pobeFlip1.wav"},
        SteerCase{"slideOnTheSameSide", true, false, 22, 0, 1, false, 200, 22, 0, 1, ""},
        SteerCase{"slideIntoTheRightHalf", true, true, 0, 22, -1, false, 300, 0, 22, -1, ""}),
    [](const ::testing::TestParamInfo<SteerCase>& i) { return std::string(i.param.name); });

// State before a lift and what is expected after it. A running speed turns into a slide of twice
// its size with the sign reversed: 20 becomes -40 and 7 becomes -14. A speed that is already
// negative, such as -6, is left as it is.
struct LiftCase {
    const char* name;
    float x, y;
    int cones;
    bool jumpDown;
    float right, left;
    // Afterwards.
    bool jumpHeld;
    float rightAfter, leftAfter;
};

class Lifts : public PlayTest, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(Lifts, EndTheJumpOrStartTheSlide) {
    const LiftCase& c = GetParam();
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    // Puts the finger down where it will be lifted. The press may itself throw, jump or steer, so
    // the state of the case is written after it and not before.
    press(c.x, c.y);
    stand();
    g->gui->zapfen = c.cones;
    g->jumpButtonDown = g->jumpHeld = c.jumpDown;
    g->runSpeedRight = c.right;
    g->runSpeedLeft = c.left;
    // All four buttons are set to their pressed look, so a normal picture after the lift shows
    // that the lift released that button.
    g->gui->jumpButton(true);
    g->gui->shootButton(true);
    g->gui->leftButton(true);
    g->gui->rightButton(true);

    lift(c.x, c.y);

    EXPECT_EQ(g->jumpHeld, c.jumpHeld);
    // The two jump flags are set together above and must end together: a lift either ends both or
    // leaves both.
    EXPECT_EQ(g->jumpButtonDown, c.jumpHeld);
    EXPECT_EQ(g->runSpeedRight, c.rightAfter);
    EXPECT_EQ(g->runSpeedLeft, c.leftAfter);
    // The borders of the small window worked out again: 240 is half of 480, and the corner begins
    // beyond x 400 and y 100.
    const bool rightHalf = c.x > 240.f;
    const bool corner = rightHalf && c.x > 400.f && c.y > 100.f;
    EXPECT_EQ(shows(g->gui->jumpButtonIcon, "Button_Jump.png"), c.jumpDown && !c.jumpHeld);
    // A finger lifted in the corner counts as the throwing finger, unless no cones are held and a
    // jump is down; then it is the jump finger and leaves the shoot button alone. With two cones
    // the same lift releases the shoot button and the jump stays held.
    EXPECT_EQ(shows(g->gui->shootButtonIcon, "Button_Shoot.png"), corner && !(c.cones == 0 && c.jumpDown));
    // A steering lift releases the looks of the side that ran, or both.
    const bool releasedRight = !rightHalf && !(c.right <= 0.f && c.left > 0.f);
    // Running right releases the right button alone and running left the left one alone. Standing
    // still, or braking at -6, matches neither condition, so both are released.
    const bool releasedLeft = !rightHalf && !(c.right > 0.f);
    EXPECT_EQ(shows(g->gui->rightButtonIcon, "Button_Right.png"), releasedRight);
    EXPECT_EQ(shows(g->gui->leftButtonIcon, "Button_Left.png"), releasedLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Lifts,
    ::testing::Values(LiftCase{"steeringWhileRunningLeft", 50, 60, 0, false, 0, 20, false, 0, -40},
                      LiftCase{"steeringWhileRunningRight", 170, 60, 0, false, 7, 0, false, -14, 0},
                      LiftCase{"steeringWhileStanding", 50, 60, 0, false, 0, 0, false, 0, 0},
                      LiftCase{"steeringWhileBraking", 50, 60, 0, false, -6, 0, false, -6, 0},
                      LiftCase{"jumpFinger", 300, 60, 0, true, 0, 0, false, 0, 0},
                      LiftCase{"jumpFingerInTheCornerWithoutCones", 450, 200, 0, true, 0, 0, false, 0, 0},
                      LiftCase{"theCornerWithCones", 450, 200, 2, true, 0, 0, true, 0, 0},
                      LiftCase{"jumpFingerOutsideTheCornerWithCones", 300, 200, 2, true, 0, 0, false, 0, 0},
                      LiftCase{"rightHalfWithNoJumpFinger", 300, 60, 0, false, 5, 0, false, 5, 0}),
    [](const ::testing::TestParamInfo<LiftCase>& i) { return std::string(i.param.name); });

// Which jump a touch started. With Rope and None the touch still sets jumpButtonDown, but no rise
// begins.
enum class Kind { Wall, Rope, Ground, Double, Swim, None };

// The situation before a jump touch and the result. A ropeTarget of -1 means no ring in reach. The
// factor follows the faster side: 60 below 10, 68 from 10, 75 from 20, and 75 off a wall. For Rope
// and None the factor is not compared, so those rows carry 0.
struct JumpCase {
    const char* name;
    bool wallLeft, wallRight;
    int ropeTarget;
    bool inAir;
    int moveState, swimFrames;
    float right, left;
    // Afterwards.
    Kind kind;
    int moveStateAfter;
    float factor;
    float rightAfter, leftAfter;
};

class JumpStart : public PlayTest, public ::testing::WithParamInterface<JumpCase> {};

// The rows fix the order of choice: a wall wins over a rope ring, and water turns a ground or
// second jump into a swim stroke. In the air with no jump left, a stroke needs more than five
// swimFrames: 6 swims, 5 does nothing.
TEST_P(JumpStart, PicksTheJumpBySituation) {
    const JumpCase& c = GetParam();
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    stand();
    g->wallLeft = c.wallLeft;
    g->wallRight = c.wallRight;
    g->ropeTarget = c.ropeTarget;
    g->airborne = c.inAir;
    g->moveState = c.moveState;
    g->swimFrames = c.swimFrames;
    g->runSpeedRight = c.right;
    g->runSpeedLeft = c.left;
    // 42, 9 and the set lock are markers that no jump row expects afterwards. If they survive, no
    // jump was started; a jump has to overwrite all three.
    g->jumpFactor = 42.f;
    g->jumpFrames = 9;
    g->blockBreakLock = true;
    // The hook sound belongs to a hook that was not showing yet, so the hook is hidden before the
    // touch.
    g->ropeHook->setVisible(false);
    const int mapChildren = g->tileMap->childCount();
    audio_->clear();

    jumpTouch();

    EXPECT_TRUE(g->jumpButtonDown);
    EXPECT_EQ(g->moveState, c.moveStateAfter);
    // A wall jump clears the speed towards the wall and sets the other side to -50, unless that
    // side is already running: with a right speed of 5 off a left wall it stays 5.
    EXPECT_EQ(g->runSpeedRight, c.rightAfter);
    EXPECT_EQ(g->runSpeedLeft, c.leftAfter);
    const bool jumps = c.kind != Kind::Rope && c.kind != Kind::None;
    EXPECT_EQ(g->rising, jumps);
    EXPECT_EQ(g->jumpHeld, jumps);
    EXPECT_EQ(g->blockBreakLock, !jumps);
    EXPECT_EQ(g->jumpFrames, jumps ? 0 : 9);
    EXPECT_EQ(g->jumpImpulse, !jumps ? 0.f : c.kind == Kind::Swim ? 7.f : 8.f);
    EXPECT_EQ(g->jumpFactor, jumps ? c.factor : 42.f);
    EXPECT_EQ(g->onRope, c.kind == Kind::Rope);
    EXPECT_EQ(played("Jump.wav"), jumps && c.kind != Kind::Swim ? 1 : 0);
    EXPECT_EQ(played("Swim.ogg"), c.kind == Kind::Swim ? 1 : 0);
    EXPECT_EQ(played("ShootHook.ogg"), c.kind == Kind::Rope ? 1 : 0);
    // The dust is counted as new children of the map, so the number before the touch has to be
    // taken ahead of it. The second jump adds four, the other kinds none.
    EXPECT_EQ(g->tileMap->childCount() - mapChildren, c.kind == Kind::Double ? 4 : 0) << "dust puffs";
    if (jumps && c.kind != Kind::Swim) {
        EXPECT_EQ(g->playerFrame, 4);
        EXPECT_TRUE(shows(g->player, "Pobb_Jump_0001.png"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JumpStart,
    ::testing::Values(
        JumpCase{"wallOnTheLeft", true, false, -1, true, 3, 0, 0, 4, Kind::Wall, 2, 75, -50, 0},
        JumpCase{"wallOnTheLeftWhileRunningAway", true, false, -1, true, 3, 0, 5, 4, Kind::Wall, 2, 75, 5, 0},
        JumpCase{"wallOnTheRightBeatsTheRope", false, true, 0, true, 3, 0, 3, 0, Kind::Wall, 2, 75, 0, -50},
        JumpCase{"ropeRingInReach", false, false, 0, true, 3, 0, 0, 0, Kind::Rope, 2, 0, 0, 0},
        JumpCase{"groundSlow", false, false, -1, false, 1, 0, 9.9f, 0, Kind::Ground, 2, 60, 9.9f, 0},
        JumpCase{"groundAt10", false, false, -1, false, 1, 0, 10, 0, Kind::Ground, 2, 68, 10, 0},
        JumpCase{"groundAt19.9", false, false, -1, false, 1, 0, 0, 19.9f, Kind::Ground, 2, 68, 0, 19.9f},
        JumpCase{"groundAt20", false, false, -1, false, 1, 0, 20, 0, Kind::Ground, 2, 75, 20, 0},
        JumpCase{"groundAfterAHeldJump", false, false, -1, false, 0, 0, 0, 0, Kind::Ground, 1, 60, 0, 0},
        JumpCase{"groundWithTheSecondJumpLeft", false, false, -1, false, 2, 0, 0, 0, Kind::Double, 3, 60, 0, 0},
        JumpCase{"groundInWater", false, false, -1, false, 1, 3, 0, 0, Kind::Swim, 10, 60, 0, 0},
        JumpCase{"airSecondJump", false, false, -1, true, 2, 0, 12, 0, Kind::Double, 3, 68, 12, 0},
        JumpCase{"airSecondJumpInWater", false, false, -1, true, 2, 2, 0, 0, Kind::Swim, 10, 60, 0, 0},
        JumpCase{"airNoJumpLeft", false, false, -1, true, 3, 0, 0, 0, Kind::None, 3, 0, 0, 0},
        JumpCase{"airHeldOut", false, false, -1, true, 0, 0, 0, 0, Kind::None, 0, 0, 0, 0},
        JumpCase{"airSixFramesInWater", false, false, -1, true, 3, 6, 0, 0, Kind::Swim, 10, 60, 0, 0},
        JumpCase{"airFiveFramesInWater", false, false, -1, true, 3, 5, 0, 0, Kind::None, 3, 0, 0, 0}),
    [](const ::testing::TestParamInfo<JumpCase>& i) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so
        // "groundAt19.9" is registered as "groundAt19_9".
        std::string n = i.param.name;
        for (char& ch : n)
            if (ch == '.') ch = '_';
        return n;
    });

// Letting go of the rope while neither running nor falling carries the
// swing on as a braking slide in its direction; a tap while running does not.
TEST_F(PlayTest, LettingGoOfTheRopeCarriesTheSwingOn) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    struct Row {
        float lastMoveX, right, fall;
        float rightAfter, leftAfter;
    };
    // The slide is a quarter of lastMoveX, cut to a whole number and made negative: -100 gives -25
    // on the right side, 103 gives 25.75 and so -25 on the left. The last two rows, running at 3
    // and falling at -1, get no slide.
    for (const Row& r : {Row{-100.f, 0.f, 0.f, -25.f, 0.f}, Row{103.f, 0.f, 0.f, 0.f, -25.f},
                         Row{-100.f, 3.f, 0.f, 3.f, 0.f}, Row{-100.f, 0.f, -1.f, 0.f, 0.f}}) {
        stand();
        g->onRope = true;
        g->ropeTarget = 0;
        g->ropeHook->setVisible(true);
        g->lastMoveX = r.lastMoveX;
        g->runSpeedRight = r.right;
        g->fallSpeed = r.fall;
        // A value unlike lastMoveX. A quarter of 50 would be 12, so a result of -25 proves which
        // of the two was read.
        g->moveX = 50.f;
        audio_->clear();
        g->pushJump();
        EXPECT_FALSE(g->onRope);
        EXPECT_EQ(g->ropeAngularSpeed, 6.f);
        EXPECT_EQ(g->runSpeedRight, r.rightAfter);
        EXPECT_EQ(g->runSpeedLeft, r.leftAfter);
        EXPECT_EQ(played("ShootHook.ogg"), 0) << "the hook was showing";
        EXPECT_EQ(g->ropeHook->opacity(), 255);
    }
}

// Throws once in each direction from the same spot. Speed and rotation take their sign from the
// facing, while the start position does not depend on it.
TEST_F(PlayTest, AThrownConeStartsAboveThePlayer) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    for (float facing : {1.f, -1.f}) {
        g->player->setScaleX(facing);
        g->gui->zapfen = 2;
        // Read before the throw: the new cone takes this tag, lastProjectileTag records it, and
        // the counter moves on by one.
        const int tag = g->projectileTag;
        audio_->clear();
        // The first finger is not lifted, so the second throw needs another id.
        press(450.f, 200.f, facing > 0 ? 1 : 2);
        ASSERT_GT(g->projectiles->count(), 0);
        // New cones go to the end of the list. The check above keeps the index from becoming -1.
        eng::Sprite* cone = g->projectiles->at(g->projectiles->count() - 1);
        EXPECT_EQ(cone->position(), g->player->position() + eng::Vec2(0.f, 20.f * g->unit));
        EXPECT_EQ(cone->objKind, 1.f);
        EXPECT_EQ(cone->objSpeed, 7.f * g->unit * facing);
        EXPECT_EQ(cone->objPhase, 1.f);
        EXPECT_EQ(cone->scale(), 0.75f);
        EXPECT_EQ(cone->rotation(), 90.f * facing);
        EXPECT_EQ(cone->tag(), tag);
        EXPECT_EQ(g->lastProjectileTag, tag);
        EXPECT_EQ(g->projectileTag, tag + 1);
        EXPECT_EQ(cone->parent(), g);
        EXPECT_EQ(cone->zOrder(), 2);
        EXPECT_EQ(g->gui->zapfen, 1);
        EXPECT_EQ(played("Shoot.wav"), 1);
        ASSERT_EQ(cone->childCount(), 1);
        const eng::Node* streak = cone->children()[0].get();
        EXPECT_EQ(streak->zOrder(), -1);
        EXPECT_EQ(streak->opacity(), 0);
        EXPECT_EQ(streak->rotation(), -90.f);
        EXPECT_EQ(streak->position(), eng::Vec2(0.5f * g->tileSize, -10.f * g->unit));
        EXPECT_TRUE(shows(g->gui->shootButtonIcon, "Button_Shoot_p.png"));
    }
    // The streak fades in to 150 over 0.4 s.
    step(30);
    EXPECT_EQ(g->projectiles->at(0)->children()[0]->opacity(), 150);
}

// The wall takes away the throw, and the touch does not turn into a jump instead: the cone count
// and jumpButtonDown stay as they were, and the pressed picture is the one visible answer.
TEST_F(PlayTest, AgainstAWallTheCornerThrowsNothingButShowsTheButton) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    g->gui->zapfen = 2;
    g->wallRight = true;
    press(450.f, 200.f);
    EXPECT_EQ(g->projectiles->count(), 0);
    EXPECT_EQ(g->gui->zapfen, 2);
    EXPECT_FALSE(g->jumpButtonDown);
    EXPECT_TRUE(shows(g->gui->shootButtonIcon, "Button_Shoot_p.png"));
}

// Twelve steering touches in the fixed order, then a jump touch: the hidden
// invulnerability mode, with a notice only while cones are held.
TEST_F(PlayTest, TheHiddenSequence) {
    // The notice depends on the cones held, so the whole sequence runs once without and once with
    // them. Each round needs a fresh scene, since the mode and the step count would carry over.
    for (int cones : {0, 2}) {
        SCOPED_TRACE(cones);
        ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
        g->gui->zapfen = cones;
        // Selects which notice picture is shown; the search below looks for the English one.
        eng::Settings::shared().setString("Language", "ENG");
        int id = 100;
        auto steer = [&](bool left) {
            ++id;
            press(left ? 50.f : 170.f, 60.f, id);
            lift(left ? 50.f : 170.f, 60.f, id);
        };
        // A wrong side starts the count again; throws leave it alone.
        steer(!level::play::kHiddenSequence[0]);
        EXPECT_EQ(g->hiddenModeStep, 0);
        for (int i = 0; i < 6; ++i) steer(level::play::kHiddenSequence[i]);
        EXPECT_EQ(g->hiddenModeStep, 6);
        if (cones) {
            press(450.f, 200.f, ++id);
            lift(450.f, 200.f, id);
            EXPECT_EQ(g->hiddenModeStep, 6);
        }
        for (int i = 6; i < level::play::kHiddenSequenceLength; ++i) steer(level::play::kHiddenSequence[i]);
        EXPECT_EQ(g->hiddenModeStep, 12);
        const int children = g->childCount();
        // Puts the player on the ground with a jump available, because the closing touch is
        // expected to start an ordinary jump as well as the mode.
        stand();
        g->airborne = false;
        g->moveState = 1;
        jumpTouch(++id);
        EXPECT_TRUE(g->hiddenMode);
        EXPECT_TRUE(g->rising) << "the jump starts too";
        EXPECT_EQ(g->player->zOrder(), 0);
        EXPECT_EQ(g->hiddenModeStep, 12);
        EXPECT_EQ(g->childCount() - children, cones ? 2 : 0);
        const eng::Sprite* notice = nullptr;
        // The notice is found by its picture, as the scene hands out no pointer to it. Without
        // cones the search must come back empty.
        for (const eng::Ptr<eng::Node>& n : g->children()) {
            const auto* s = dynamic_cast<const eng::Sprite*>(n.get());
            if (s && shows(s, "Cheat_English.png")) notice = s;
        }
        EXPECT_EQ(notice != nullptr, cones != 0);
        if (notice) {
            EXPECT_EQ(notice->position(), eng::Vec2(240.f, 160.f));
            EXPECT_EQ(notice->zOrder(), 1);
            EXPECT_EQ(notice->opacity(), 0);
            EXPECT_EQ(notice->scale(), 0.7f);
        }
        step(60);
        EXPECT_EQ(g->invulnerableFrames, 1);
        // Rebuilds the fixture by hand for the next round. The pair has to stay together and in
        // this order: GoogleTest runs TearDown once more at the end and needs a scene that is set
        // up.
        TearDown();
        SetUp();
    }
}

// A jump touch before the full count starts the sequence again.
TEST_F(PlayTest, AnEarlyJumpTouchStartsTheSequenceAgain) {
    ASSERT_TRUE(play(play_test::wideMap({"..S....."})));
    // Five correct steps, each with its own id and lifted at once. A true entry in the sequence
    // stands for the left side, as in steer() above.
    for (int i = 0; i < 5; ++i) {
        press(level::play::kHiddenSequence[i] ? 50.f : 170.f, 60.f, i + 1);
        lift(level::play::kHiddenSequence[i] ? 50.f : 170.f, 60.f, i + 1);
    }
    EXPECT_EQ(g->hiddenModeStep, 5);
    jumpTouch(20);
    EXPECT_EQ(g->hiddenModeStep, 0);
    EXPECT_FALSE(g->hiddenMode);
}

}  // namespace
