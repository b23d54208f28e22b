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
        showPlayerFrame(g, "Pobb_Run_0001.png", kFrameRun);
    else
        showPlayerFrame(g, "Pobb_Idle_0001.png", kFrameIdle);
}

}  // namespace

void GameScene::Jump() {
    if (!rising) return;
    jumpImpulse -= 0.5f;
    if (jumpImpulse <= 0.f) {
        jumpImpulse = 0.f;
        rising = false;
        airborne = true;
        fallSpeed = -2.f;
        if (swimFrames == 0 && !onRope) showPlayerFrame(*this, "Pobb_Jump_0001.png", kFrameJumpTop);
    }
    moveY = jumpImpulse * jumpFactor;
    if (jumpHigherFrames > 0) moveY = static_cast<float>(moveY * 1.2);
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
    const int floorRow = cellAt(*this, eng::Vec2(0.f, std::floor(y + 2.f * u))).row + 1;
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
                showPlayerFrame(*this, "Pobb_Jump_0003.png", kFrameWallSlide);
                if (fallSpeed < -2.f) fallSpeed = -2.f;
                moveState = 2;
            }
        }
        if (!sliding && moveState == 1) moveState = 2;
        // Swimming takes the 0.2 off in double; only the result is kept as a float.
        fallSpeed = static_cast<float>(fallSpeed - (swimFrames == 0 ? 0.5 : 0.2));
        airborne = true;
        if (!wallLeft && !wallRight && fallSpeed <= -3.f && swimFrames == 0)
            showPlayerFrame(*this, "Pobb_Jump_0002.png", kFrameFalling);
        if (swimFrames > 0 && fallSpeed < -2.5f)
            fallSpeed = static_cast<float>(fallSpeed * 0.85);  // water drag
        else if (fallSpeed < -16.f)
            fallSpeed = -16.f;
        moveY = fallSpeed * 39.f;
        return;
    }

    // How high the feet are above the grid line below them. In double: in
    // float, feet put 9.2u above the line would read just under it.
    const double d = (double(y) - cameraOffsetY) / T;
    const double off = (d - std::trunc(d)) * T;
    if (off >= 9.2 * u && !onPlatform && airborne) {
        // Still in the upper part of the cell above the floor.
        if (moveState == 1) moveState = 2;
        fallSpeed -= 0.5f;
        if (swimFrames == 0) showPlayerFrame(*this, "Pobb_Jump_0002.png", kFrameFalling);
        const float terminal = swimFrames > 0 ? -2.f : -14.f;
        if (fallSpeed < terminal) fallSpeed = terminal;
        moveY = fallSpeed * 39.f;
    } else if (airborne) {
        player->setPositionY(static_cast<float>(y - off + 2.0 * u));
        airborne = false;
        moveState = 1;
        landedPicture(*this);
        if (fallSpeed <= -5.f) {
            playEffect("Land.ogg");
            landingDust(*this);
        }
        fallSpeed = 0.f;
        moveY = 0.f;
    } else if (onPlatform) {
        moveY = fallSpeed * 39.f;
    } else {
        // Standing: back onto the nearer grid line, 2u above it.
        const double s = off - 2.0 * u;
        if (s < 15.0 * u)
            player->setPositionY(static_cast<float>(y - s));
        else
            player->setPositionY(static_cast<float>(y + T - s));
        moveY = fallSpeed * 39.f;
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
    const float depth = static_cast<float>(2.0 * u + std::fabs(double(lastMoveX) * frameStep));
    const float F = static_cast<float>(std::floor((ym - double(depth)) / T) * T);
    const float X = static_cast<float>((xm / T - std::floor(xm / T)) * T);
    const int col = static_cast<int>(std::floor(xm / T));
    const int row = static_cast<int>(std::floor(mapRowsOf(*this) - (double(F) + X) / T));
    const int g = level::tileAt(itemsLayer, col, row);
    float B = static_cast<float>(double(F) + cameraOffsetY);

    const level::SlopeShape* shape = level::slopeShapeOf(g);
    auto surface = [&] { return static_cast<float>(B + (shape->base * T + shape->rise * double(X)) + 2.0 * u); };
    float S = 0.f;
    bool land = false;
    if (level::isSlopeTile(g)) {
        S = surface();
        land = double(feet.y) - S <= 9.2 * u;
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
    moveState = 1;
    player->setPositionY(S);
    float& uphill = shape->capsRightRun ? runSpeedRight : runSpeedLeft;
    if (uphill > shape->cap) uphill = shape->cap;
}
