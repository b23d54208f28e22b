// The level's frame step: one call per engine frame advances the whole level
// in a fixed order, each step reading what the earlier ones of the frame
// wrote. Three flags decide how much runs: nothing but the dead picture once
// the level is lost, only the camera while the overlay blocks input (unless
// the level is already won), everything otherwise.
#include "level/game_scene.h"
#include "level/game_scene_play.h"
#include "level_ui/game_gui.h"

using namespace level::play;

namespace {

// The held jump, in its counted frames: after the first ten the impulse
// gets back what the rise takes off each frame, up to the 29th; a plain
// jump held to its 20th frame gives up the second jump.
constexpr int kHoldWinsFrom = 10;
constexpr int kHoldLast = 28;
constexpr int kSecondJumpHeldOut = 20;
// A swim stroke held out of the water counts on from here, at most.
constexpr int kStrokeOutOfWater = 26;

void holdJump(GameScene& g) {
    int d = g.jumpFrames;
    if (g.moveState == kSwimStroke) {
        if (d > kHoldWinsFrom) g.jumpImpulse += kImpulseStep;
        if (g.swimFrames == 0 && d < kStrokeOutOfWater - 1) {
            d = kStrokeOutOfWater;  // out of the water: a few frames more at most
        } else if (d > kHoldLast) {
            g.jumpHeld = false;
            d = 1;
        } else {
            ++d;
        }
    } else if (g.moveState == kSecondJump) {
        ++d;
    } else if (d <= kHoldWinsFrom) {
        ++d;
    } else {
        g.jumpImpulse += kImpulseStep;
        if (d == kSecondJumpHeldOut) {
            g.moveState = kJumpHeldOut;
            d = kSecondJumpHeldOut + 1;
        } else if (d <= kHoldLast) {
            ++d;
        } else {
            g.jumpHeld = false;
            d = 1;
        }
    }
    g.jumpFrames = d;
}

}  // namespace

void GameScene::update(float) {
    if (swimFrames != 0) ++swimFrames;

    if (gui->levelLost) {
        showPlayerFrame(*this, kFrameDead);
        return;
    }

    Camera();

    if (gui->inputBlocked) {
        // Play resumes with a braking slide from twice the speed.
        if (runSpeedRight > 0.f) {
            runSpeedRight = -2.f * runSpeedRight;
            runSpeedLeft = 0.f;
        } else if (runSpeedLeft > 0.f) {
            runSpeedLeft = -2.f * runSpeedLeft;
            runSpeedRight = 0.f;
        }
        jumpHeld = false;
        jumpButtonDown = false;
        gui->jumpButton(false);
        gui->shootButton(false);
        gui->rightButton(false);
        gui->leftButton(false);
        if (!levelFinished) return;
    } else if (!levelFinished) {
        gui->Update();
    }

    checkCoins();
    // The clock may have run out in this frame's overlay step: a lost level
    // is not won as well.
    if (!gui->levelLost) Gewonnen1();
    moveItems();
    if (gui->levelLost) GameOver();

    if (performanceLevel > 1) Wolken();

    if (hiddenMode) {
        invulnerableFrames = 1;
    } else {
        if (invulnerableFrames > 0) --invulnerableFrames;
        if (invulnerableFrames <= 0) invulnerableFrames = 0;
    }

    calcGhostEffect();

    if (jumpHeld) holdJump(*this);

    Collision();
    Bewegen();
    Beschleunigen();
    Rutschen();
    schraegeTiles();
    Jump();
    Fallen();
    swimAnimation();
    schwingAnimation();
    calcStoneEffekt();
    wallFog();
    checkRope();
    checkVisibility();
    calcSeil();
}
