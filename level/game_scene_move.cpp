// Horizontal movement and what the player runs into: the frame's move (the
// player sprite across the screen, or the world under him inside the follow
// band), walls, water, hazards and the checkpoint; the player hit; and the
// run speeds' build-up and braking slides.
#include <cmath>

#include "eng/actions.h"
#include "level/game_scene.h"
#include "level/game_scene_play.h"
#include "level_ui/game_gui.h"

using namespace level::play;
using level::Cell;

// Counts airborne frames of a braking slide: every third one recovers a
// step. One counter for both sides and every level scene, never reset.
int GameScene::airSlideCounter = 0;

namespace {

// ---- tuning -----------------------------------------------------------------------
// Run speeds grow by a step per frame up to a cap; a run speed of 3 (a
// braking slide's of 10) gives a velocity of 32.
constexpr float kRunStep = 1.f;
constexpr float kIceStep = 0.25f;  // on ice, running and braking alike
constexpr float kSwimRunCap = 10.f;
constexpr float kRunCap = 22.f;
constexpr float kRunFasterCap = 26.f;  // with the run-faster power-up
// The velocities at the caps, as the game has always had them.
constexpr float kRunCapVelocity = 234.667f;
constexpr float kRunFasterCapVelocity = 277.333f;
constexpr double kRunSpeedFor32 = 3.0;
constexpr double kSlideSpeedFor32 = 10.0;
// On the ground, in water and on the rope a braking slide is held at this
// speed at least, with this velocity.
constexpr float kSlideFloor = -25.f;
constexpr float kSlideFloorVelocity = 80.f;
// In the air a braking slide recovers a step every few frames.
constexpr int kAirSlideFrames = 3;

// The follow band, in u times the layer's scale: running right, the world
// moves under the player once he is right of its left edge; running left,
// once he is left of its right edge.
constexpr float kFollowLeft = 190.f;
constexpr float kFollowRight = 290.f;
// A wall takes a frame's move back and pushes the player this far off it, in u.
constexpr float kWallPush = 0.25f;

// Idle pictures 1, 2, 3, 2 for this many frames each, then one frame without
// a change.
constexpr int kIdlePictureFrames = 12;

// A hit: frames of invulnerability, and the blink that shows them.
constexpr int kHitInvulnerableFrames = 59;
constexpr float kHitBlinkSeconds = 1.f;
constexpr int kHitBlinks = 5;
// Tag of the hit blink on the player.
constexpr int kHitBlinkTag = 0x4b11;

// The checkpoint's award, and its flag's rise in u.
constexpr int kCheckpointPoints = 1000;
constexpr float kFlagRise = 38.f;

// The world moves by dx under the running player: the map and the level
// objects by whole pixels, the clouds and the backgrounds by their shares.
void scrollWorld(GameScene& g, float dx) {
    moveWorld(g, eng::Vec2(static_cast<float>(roundAway(dx)), 0.f));
    // The clouds' fifth is added in double: rounding the share first can
    // put a cloud near x 0 a step off.
    for (const eng::Ptr<eng::Sprite>& cloud : *g.clouds)
        cloud->setPositionX(static_cast<float>(cloud->positionX() + kCloudShare * dx));
    if (g.performanceLevel == 1 || g.world == 7) return;
    for (eng::Sprite* b : {g.background1, g.background2}) {
        b->setPositionX(static_cast<float>(b->positionX() + kBackgroundShare * dx));
        const double w = double(b->contentSize().width) * b->scaleX();
        // Only the wrap that faces the move.
        if (dx < 0.f && b->positionX() < -0.5 * w - 0.25)
            b->setPositionX(static_cast<float>(b->positionX() + 2.0 * w - 1.0));
        else if (dx > 0.f && b->positionX() > 1.5 * w - 0.75)
            b->setPositionX(static_cast<float>(b->positionX() - (2.0 * w - 1.0)));
    }
}

// A wall on one side: that side's run or slide drops to a single step, and
// unless the other side runs, this frame's move is taken back and the player
// pushed a little further off the wall.
void stopAtWall(GameScene& g, float& speed, float otherSpeed, float dx, float push) {
    if (speed > 0.f)
        speed = 1.f;
    else if (speed < 0.f)
        speed = -1.f;
    if (!(otherSpeed > 0.f)) {
        g.player->setPositionX(g.player->positionX() + dx);
        g.player->setPositionX(g.player->positionX() + push);
    }
}

int itemsAt(const GameScene& g, Cell c) { return level::tileAt(g.itemsLayer, c); }
int waterAt(const GameScene& g, Cell c) { return level::tileAt(g.waterLayer, c); }
int infoAt(const GameScene& g, Cell c) { return level::tileAt(g.infoLayer, c); }

void splash(GameScene& g) {
    const float p = g.player->positionX() - g.tileMap->positionX();
    for (const eng::Ptr<Waves>& w : *g.waterSurfaces) {
        const float left = w->positionX();
        if (left < p && p < left + w->bounds.size.width)
            w->makeSplashAt(std::trunc(p - left), 2.0 * g.moveY * g.unit);
    }
}

float runVelocity(float speed) { return static_cast<float>(speed / kRunSpeedFor32 * 32.0); }
float slideVelocity(float speed) { return static_cast<float>(speed / kSlideSpeedFor32 * 32.0); }

void idle(GameScene& g) {
    static constexpr int kIdleCycle[] = {kFrameIdle, kFrameIdle + 1, kFrameIdle + 2, kFrameIdle + 1};
    int& d = g.idleFrames;
    for (int k = 0; k < 4; ++k)
        if (d <= (k + 1) * kIdlePictureFrames) {
            ++d;
            showPlayerFrame(g, kIdleCycle[k]);
            return;
        }
    d = 0;
}

// The running side's speed grows by 1 (a quarter on ice) up to its cap and
// gives the frame's velocity.
void run(GameScene& g, float& speed, float other, float sign) {
    if (other == 0.f) speed += onIce(g) ? kIceStep : kRunStep;
    if (g.swimFrames > 0 && speed > kSwimRunCap) speed = kSwimRunCap;
    if (g.runFasterFrames > 0 && speed > kRunFasterCap) {
        speed = kRunFasterCap;
        g.moveX = sign * kRunFasterCapVelocity;
    } else if (g.runFasterFrames <= 0 && speed > kRunCap) {
        speed = kRunCap;
        g.moveX = sign * kRunCapVelocity;
    } else {
        g.moveX = sign * runVelocity(speed);
    }
    if (!g.rising && !g.airborne && !g.onRope && other == 0.f) g.walkAnimation();
}

// A braking slide recovers towards 0; it keeps moving the player the way he
// ran. On the ground, in water and on the rope it is held at -25 at least.
void slide(GameScene& g, float& speed, float sign) {
    if ((!g.rising && !g.airborne) || g.swimFrames > 0 || g.onRope) {
        speed += onIce(g) ? kIceStep : kRunStep;
        if (speed < kSlideFloor) {
            speed = kSlideFloor;
            g.moveX = sign * kSlideFloorVelocity;
            return;
        }
    } else if (++GameScene::airSlideCounter >= kAirSlideFrames) {
        GameScene::airSlideCounter = 0;
        speed += kRunStep;
    }
    if (speed >= 0.f) {
        speed = 0.f;
        g.moveX = 0.f;
    } else {
        g.moveX = -sign * slideVelocity(speed);
    }
}

}  // namespace

void GameScene::Bewegen() {
    const float u = unit, T = tileSize;
    float dx = -moveX * frameStep * u;
    float dy = -moveY * frameStep * u;

    if (onRope) {
        const eng::Vec2 swing = calcSchwingen();
        dx = swing.x;
        dy = swing.y;
        moveX = dx / frameStep;
    }

    if (wallRight && dx < 0.f) {
        dx = 0.f;
        runSpeedRight = runSpeedRight > 0.f ? 1.f : 0.f;
    }
    if (wallLeft && dx > 0.f) {
        dx = 0.f;
        runSpeedLeft = runSpeedLeft > 0.f ? 1.f : 0.f;
    }
    dx -= carryOffset.x;
    dy -= carryOffset.y;

    const float k = layerScale;
    const bool keepFacing = onIce(*this) || carryOffset.x != 0.f;
    if (onRope) {
        player->setPositionX(player->positionX() - dx);
    } else if (dx < 0.f) {
        if (!keepFacing) player->setScaleX(1.f);
        if (player->positionX() > kFollowLeft * u * k && !wallRight &&
            !(tileMap->positionX() < scrollLimitRight))
            scrollWorld(*this, dx);
        else
            player->setPositionX(player->positionX() - dx);
    } else if (dx > 0.f && player->positionX() > T / 2.f) {
        if (!keepFacing) player->setScaleX(-1.f);
        if (player->positionX() < kFollowRight * u * k && !wallLeft &&
            !(tileMap->positionX() > scrollLimitLeft))
            scrollWorld(*this, dx);
        else
            player->setPositionX(player->positionX() - dx);
    }

    // Up above the window's top the tall worlds let the player rise no further.
    const bool capped = world == 5 || world == 6 || world == 8;
    if (!(capped && player->positionY() > winHeight + T / 2.f && dy < 0.f))
        player->setPositionY(player->positionY() - dy);

    lastMoveX = moveX;
    moveX = 0.f;

    if (slopeState != 0) return;

    const eng::Vec2 feet = player->position();
    const Cell leftLow = cellAt(*this, level::moveProbePoint(level::kLeftLow, feet, T, u));
    const Cell rightLow = cellAt(*this, level::moveProbePoint(level::kRightLow, feet, T, u));
    const Cell leftHigh = cellAt(*this, level::moveProbePoint(level::kLeftHigh, feet, T, u));
    const Cell rightHigh = cellAt(*this, level::moveProbePoint(level::kRightHigh, feet, T, u));

    if (level::isWallTile(itemsAt(*this, rightHigh)) || level::isWallTile(itemsAt(*this, rightLow)))
        stopAtWall(*this, runSpeedRight, runSpeedLeft, dx, -kWallPush * u);
    if (level::isWallTile(itemsAt(*this, leftHigh)) || level::isWallTile(itemsAt(*this, leftLow)))
        stopAtWall(*this, runSpeedLeft, runSpeedRight, dx, kWallPush * u);

    const int waterL = waterAt(*this, leftLow), waterR = waterAt(*this, rightLow);
    const bool surface = level::isWaterSurfaceTile(waterL) || level::isWaterSurfaceTile(waterR);
    const bool fallingIn = swimFrames == 0 && airborne;
    const bool jumpingOut = swimFrames != 0 && rising;
    if (surface && (fallingIn || jumpingOut)) {
        splash(*this);
        if (world != 6) {
            if (swimFrames == 0) {
                playEffect("DiveInWater.ogg");
                swimFrames = 1;
                reorderChild(player, -1);
                moveState = kSecondJump;
            } else if (!onRope) {
                showPlayerFrame(*this, kFrameJumpTop);
                swimFrames = 0;
                if (!hiddenMode) reorderChild(player, 3);
            }
        }
    }

    if ((level::isDeepWaterTile(waterL) || level::isDeepWaterTile(waterR)) && swimFrames == 0) {
        swimFrames = 1;
        reorderChild(player, 0);
        moveState = kSecondJump;
    }

    const bool hazard = level::isItemsHazardTile(itemsAt(*this, leftLow)) ||
                        level::isItemsHazardTile(itemsAt(*this, rightLow)) || level::isWaterHazardTile(waterL) ||
                        level::isWaterHazardTile(waterR);
    if (hazard && invulnerableFrames == 0) Getroffen1();

    const int checkpoint = level::tile::kCheckpoint;
    if (gui->checkPoint == 0 && (infoAt(*this, leftLow) == checkpoint || infoAt(*this, rightLow) == checkpoint)) {
        playEffect("CheckPointFlag.ogg");
        gui->addHerz();
        Punkte(kCheckpointPoints, true);
        gui->checkPoint = 1;
        checkpointFlag->runAction(eng::MoveBy::create(0.5f, eng::Vec2(0.f, kFlagRise * u)));
    }
}

void GameScene::Getroffen1() {
    if (levelFinished) return;
    if (gui->subHerz() <= 0) {
        GameOver();
        return;
    }
    invulnerableFrames = kHitInvulnerableFrames;
    // Hits can overlap: stop a blink still running and show the player, or
    // that blink could end with him hidden.
    player->stopActionByTag(kHitBlinkTag);
    player->setVisible(true);
    eng::Ptr<eng::Blink> blink = eng::Blink::create(kHitBlinkSeconds, kHitBlinks);
    blink->setTag(kHitBlinkTag);
    player->runAction(blink);
}

void GameScene::Beschleunigen() {
    if (runSpeedRight == 0.f && runSpeedLeft == 0.f && !rising && !airborne && !onRope) idle(*this);
    if (runSpeedRight > 0.f)
        run(*this, runSpeedRight, runSpeedLeft, 1.f);
    else if (runSpeedLeft > 0.f)
        run(*this, runSpeedLeft, runSpeedRight, -1.f);
}

void GameScene::Rutschen() {
    if (runSpeedRight < 0.f)
        slide(*this, runSpeedRight, 1.f);
    else if (runSpeedLeft < 0.f)
        slide(*this, runSpeedLeft, -1.f);
    else
        return;
    if (!rising && !airborne && !onRope) walkAnimation();
}
