// The player's vertical motion: the rise that spends the jump impulse, the
// fall with gravity, wall slides, water drag, the landing window and its
// snap onto the ground, and the slopes, which put the feet on their surface.
// Each leaves the vertical velocity in moveY for the next frame's move; only
// the snaps set the position directly.
#include <cmath>

#include "eng/actions.h"
#include "level/game_scene.h"
#include "level/game_scene_play.h"

using namespace level::play;
using level::Cell;

namespace {

// ---- tuning -----------------------------------------------------------------------
// The vertical velocity is the fall speed times the fall factor.
constexpr float kFallFactor = 39.f;
// Fall speed lost per frame; in water a little, taken off in double.
constexpr float kGravity = 0.5f;
constexpr double kSwimGravity = 0.2;
constexpr float kTerminalFall = -16.f;
// In the cell above the floor the fall is capped harder, swimming still more.
constexpr float kTerminalFallAboveFloor = -14.f;
constexpr float kTerminalSinkAboveFloor = -2.f;
// The fastest slide down a wall.
constexpr float kWallSlideFall = -2.f;
// The falling picture shows from this fall speed on.
constexpr float kFallingPictureFrom = -3.f;
// Water drag slows a sinking player from this fall speed on.
constexpr float kDragFrom = -2.5f;
constexpr double kWaterDrag = 0.85;
// A landing this fast throws dust and is heard.
constexpr float kHardLanding = -5.f;
// The jump-higher power-up's share of extra rise.
constexpr double kJumpHigherBoost = 1.2;
// Feet this close above a floor line (or a slope's surface), in u, land on it...
constexpr double kLandingWindow = 9.2;
// ... and stand this far above it.
constexpr float kStandHeight = 2.f;
// A standing player this close above the line below, in u, is set back onto
// it; from here on onto the line above.
constexpr double kSnapReach = 15.0;

// Dust thrown by a hard landing, in u: start offset, move, turn.
void landingDust(GameScene& g) {
    struct Puff {
        eng::Vec2 offset, move;
        float turn;
    };
    static const Puff kPuffs[] = {
        {{-10.f, -2.f}, {-10.f, -5.f}, 250.f},
        {{10.f, -3.f}, {10.f, -5.f}, -250.f},
        {{-4.f, 0.f}, {-5.f, -5.f}, 150.f},
        {{4.f, -1.f}, {5.f, -5.f}, -150.f},
    };
    const float u = g.unit;
    const eng::Vec2 feet = g.player->position() - g.tileMap->position();
    for (const Puff& p : kPuffs) {
        eng::Ptr<eng::Sprite> puff = g.batchSprite(g.dustBatch);
        g.tileMap->addChild(puff, 0);
        puff->setPosition(feet + p.offset * u);
        puff->runAction(eng::Spawn::create(
            eng::Sequence::create(eng::MoveBy::create(0.65f, p.move * u),
                                  eng::CallFuncN::create(&g, &GameScene::Loeschen2)),
            eng::RotateBy::create(0.65f, p.turn), eng::FadeOut::create(0.65f)));
    }
}

void landedPicture(GameScene& g) {
    if (g.runSpeedRight != 0.f || g.runSpeedLeft != 0.f)
        showPlayerFrame(g, kFrameRun);
    else
        showPlayerFrame(g, kFrameIdle);
}

}  // namespace

void GameScene::Jump() {
    if (!rising) return;
    jumpImpulse -= kImpulseStep;
    if (jumpImpulse <= 0.f) {
        jumpImpulse = 0.f;
        rising = false;
        airborne = true;
        fallSpeed = kRiseEndFallSpeed;
        if (swimFrames == 0 && !onRope) showPlayerFrame(*this, kFrameJumpTop);
    }
    moveY = jumpImpulse * jumpFactor;
    if (jumpHigherFrames > 0) moveY = static_cast<float>(moveY * kJumpHigherBoost);
}

void GameScene::Fallen() {
    if (onRope) return;
    wallLeft = false;
    wallRight = false;

    const float T = tileSize, u = unit;
    const Cell rightFoot = probeCell(*this, level::kRightFoot);
    if (rising || rightFoot.row > levelHeightTiles + 1.f) {
        slopeState = slopeState == 2 ? 1 : 0;
        return;
    }
    if (slopeState != 0) return;

    const float y = player->positionY();
    const Cell leftFoot = probeCell(*this, level::kLeftFoot);
    const int floorRow = cellAt(*this, eng::Vec2(0.f, std::floor(y + kStandHeight * u))).row + 1;
    const bool supported = level::isFloorTile(level::tileAt(itemsLayer, leftFoot.col, floorRow)) ||
                           level::isFloorTile(level::tileAt(itemsLayer, rightFoot.col, floorRow)) || onPlatform;

    if (!supported) {
        bool sliding = false;
        if (swimFrames == 0 && canWallSlide) {
            const int leftSide = level::tileAt(itemsLayer, probeCell(*this, level::kLeftSide));
            const int rightSide = level::tileAt(itemsLayer, probeCell(*this, level::kRightSide));
            if (level::isLeftSlideTile(leftSide)) {
                wallLeft = true;
                player->setScaleX(-1.f);
                sliding = true;
            } else if (level::isRightSlideTile(rightSide)) {
                wallRight = true;
                player->setScaleX(1.f);
                sliding = true;
            }
            if (sliding) {
                showPlayerFrame(*this, kFrameWallSlide);
                if (fallSpeed < kWallSlideFall) fallSpeed = kWallSlideFall;
                moveState = kFirstJump;
            }
        }
        if (!sliding && moveState == kOnGround) moveState = kFirstJump;
        // Swimming takes the 0.2 off in double; only the result is kept as a float.
        fallSpeed = static_cast<float>(fallSpeed - (swimFrames == 0 ? kGravity : kSwimGravity));
        airborne = true;
        if (!wallLeft && !wallRight && fallSpeed <= kFallingPictureFrom && swimFrames == 0)
            showPlayerFrame(*this, kFrameFalling);
        if (swimFrames > 0 && fallSpeed < kDragFrom)
            fallSpeed = static_cast<float>(fallSpeed * kWaterDrag);
        else if (fallSpeed < kTerminalFall)
            fallSpeed = kTerminalFall;
        moveY = fallSpeed * kFallFactor;
        return;
    }

    // How high the feet are above the grid line below them. In double: in
    // float, feet put 9.2u above the line would read just under it.
    const double d = (double(y) - cameraOffsetY) / T;
    const double off = (d - std::trunc(d)) * T;
    if (off >= kLandingWindow * u && !onPlatform && airborne) {
        // Still in the upper part of the cell above the floor.
        if (moveState == kOnGround) moveState = kFirstJump;
        fallSpeed -= kGravity;
        if (swimFrames == 0) showPlayerFrame(*this, kFrameFalling);
        const float terminal = swimFrames > 0 ? kTerminalSinkAboveFloor : kTerminalFallAboveFloor;
        if (fallSpeed < terminal) fallSpeed = terminal;
        moveY = fallSpeed * kFallFactor;
    } else if (airborne) {
        player->setPositionY(static_cast<float>(y - off + kStandHeight * u));
        airborne = false;
        moveState = kOnGround;
        landedPicture(*this);
        if (fallSpeed <= kHardLanding) {
            playEffect("Land.ogg");
            landingDust(*this);
        }
        fallSpeed = 0.f;
        moveY = 0.f;
    } else if (onPlatform) {
        moveY = fallSpeed * kFallFactor;
    } else {
        // Standing: back onto the nearer grid line, 2u above it.
        const double s = off - kStandHeight * u;
        if (s < kSnapReach * u)
            player->setPositionY(static_cast<float>(y - s));
        else
            player->setPositionY(static_cast<float>(y + T - s));
        moveY = fallSpeed * kFallFactor;
    }
}

void GameScene::schraegeTiles() {
    if (rising || probeCell(*this, level::kRightFoot).row > levelHeightTiles) return;

    // Each value is worked out in double and kept as a float.
    const double T = tileSize, u = unit;
    const eng::Vec2 feet = player->position();
    const eng::Vec2 map = tileMap->position();
    const float xm = static_cast<float>(double(feet.x) - map.x);
    const float ym = static_cast<float>(double(feet.y) - map.y);
    // The faster the run, the deeper the probe (the run term is in pixels).
    const float depth = static_cast<float>(kStandHeight * u + std::fabs(double(lastMoveX) * frameStep));
    const float F = static_cast<float>(std::floor((ym - double(depth)) / T) * T);
    const float X = static_cast<float>((xm / T - std::floor(xm / T)) * T);
    const int col = static_cast<int>(std::floor(xm / T));
    const int row = static_cast<int>(std::floor(mapRowsOf(*this) - (double(F) + X) / T));
    const int g = level::tileAt(itemsLayer, col, row);
    float B = static_cast<float>(double(F) + cameraOffsetY);

    const level::SlopeShape* shape = level::slopeShapeOf(g);
    auto surface = [&] {
        return static_cast<float>(B + (shape->base * T + shape->rise * double(X)) + kStandHeight * u);
    };
    float S = 0.f;
    bool land = false;
    if (level::isSlopeTile(g)) {
        S = surface();
        land = double(feet.y) - S <= kLandingWindow * u;
    } else if (level::isSlopeFillerTile(g)) {
        if (X != 0.f) B = static_cast<float>(B + T);  // the surface lies in the cell above the filler
        S = surface();
        land = true;
    }
    if (!land) {
        slopeState = slopeState == 2 ? 1 : 0;
        return;
    }

    if (slopeState == 0) landedPicture(*this);
    if (airborne) playEffect("Land.ogg");
    slopeState = slopeState == 0 ? 1 : 2;
    airborne = false;
    moveY = 0.f;
    fallSpeed = 0.f;
    moveState = kOnGround;
    player->setPositionY(S);
    float& uphill = shape->capsRightRun ? runSpeedRight : runSpeedLeft;
    if (uphill > shape->cap) uphill = shape->cap;
}
