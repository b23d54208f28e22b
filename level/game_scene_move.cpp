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

// Tag of the hit blink on the player.
constexpr int kHitBlinkTag = 0x4b11;

// The world moves by dx under the running player: the map and the level
// objects by whole pixels, the clouds and the backgrounds by their shares.
void scrollWorld(GameScene& g, float dx) {
    moveWorld(g, eng::Vec2(static_cast<float>(roundAway(dx)), 0.f));
    // The clouds' fifth is added in double: rounding the share first can
    // put a cloud near x 0 a step off.
    for (const eng::Ptr<eng::Sprite>& cloud : *g.clouds)
        cloud->setPositionX(static_cast<float>(cloud->positionX() + 0.2 * dx));
    if (g.performanceLevel == 1 || g.world == 7) return;
    for (eng::Sprite* b : {g.background1, g.background2}) {
        b->setPositionX(static_cast<float>(b->positionX() + 0.1 * dx));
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

float runVelocity(float speed) { return static_cast<float>(speed / 3.0 * 32.0); }
float slideVelocity(float speed) { return static_cast<float>(speed / 10.0 * 32.0); }

void idle(GameScene& g) {
    int& d = g.idleFrames;
    if (d <= 12) {
        ++d;
        showPlayerFrame(g, "Pobb_Idle_0001.png", 1);
    } else if (d <= 24) {
        ++d;
        showPlayerFrame(g, "Pobb_Idle_0002.png", 2);
    } else if (d <= 36) {
        ++d;
        showPlayerFrame(g, "Pobb_Idle_0003.png", 3);
    } else if (d <= 48) {
        ++d;
        showPlayerFrame(g, "Pobb_Idle_0002.png", 2);
    } else {
        d = 0;
    }
}

// The running side's speed grows by 1 (a quarter on ice) up to its cap and
// gives the frame's velocity.
void run(GameScene& g, float& speed, float other, float sign) {
    if (other == 0.f) speed += onIce(g) ? 0.25f : 1.f;
    if (g.swimFrames > 0 && speed > 10.f) speed = 10.f;
    if (g.runFasterFrames > 0 && speed > 26.f) {
        speed = 26.f;
        g.moveX = sign * 277.333f;
    } else if (g.runFasterFrames <= 0 && speed > 22.f) {
        speed = 22.f;
        g.moveX = sign * 234.667f;
    } else {
        g.moveX = sign * runVelocity(speed);
    }
    if (!g.rising && !g.airborne && !g.onRope && other == 0.f) g.walkAnimation();
}

// A braking slide recovers towards 0; it keeps moving the player the way he
// ran. On the ground, in water and on the rope it is held at -25 at least.
void slide(GameScene& g, float& speed, float sign) {
    if ((!g.rising && !g.airborne) || g.swimFrames > 0 || g.onRope) {
        speed += onIce(g) ? 0.25f : 1.f;
        if (speed < -25.f) {
            speed = -25.f;
            g.moveX = sign * 80.f;
            return;
        }
    } else if (++GameScene::airSlideCounter >= 3) {
        GameScene::airSlideCounter = 0;
        speed += 1.f;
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
        if (player->positionX() > 190.f * u * k && !wallRight && !(tileMap->positionX() < scrollLimitRight))
            scrollWorld(*this, dx);
        else
            player->setPositionX(player->positionX() - dx);
    } else if (dx > 0.f && player->positionX() > T / 2.f) {
        if (!keepFacing) player->setScaleX(-1.f);
        if (player->positionX() < 290.f * u * k && !wallLeft && !(tileMap->positionX() > scrollLimitLeft))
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
        stopAtWall(*this, runSpeedRight, runSpeedLeft, dx, -0.25f * u);
    if (level::isWallTile(itemsAt(*this, leftHigh)) || level::isWallTile(itemsAt(*this, leftLow)))
        stopAtWall(*this, runSpeedLeft, runSpeedRight, dx, 0.25f * u);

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
                moveState = 3;
            } else if (!onRope) {
                showPlayerFrame(*this, "Pobb_Jump_0001.png", kFrameJumpTop);
                swimFrames = 0;
                if (!hiddenMode) reorderChild(player, 3);
            }
        }
    }

    if ((level::isDeepWaterTile(waterL) || level::isDeepWaterTile(waterR)) && swimFrames == 0) {
        swimFrames = 1;
        reorderChild(player, 0);
        moveState = 3;
    }

    const bool hazard = level::isItemsHazardTile(itemsAt(*this, leftLow)) ||
                        level::isItemsHazardTile(itemsAt(*this, rightLow)) || level::isWaterHazardTile(waterL) ||
                        level::isWaterHazardTile(waterR);
    if (hazard && invulnerableFrames == 0) Getroffen1();

    const int checkpoint = level::tile::kCheckpoint;
    if (gui->checkPoint == 0 && (infoAt(*this, leftLow) == checkpoint || infoAt(*this, rightLow) == checkpoint)) {
        playEffect("CheckPointFlag.ogg");
        gui->addHerz();
        Punkte(1000, true);
        gui->checkPoint = 1;
        checkpointFlag->runAction(eng::MoveBy::create(0.5f, eng::Vec2(0.f, 38.f * u)));
    }
}

void GameScene::Getroffen1() {
    if (levelFinished) return;
    if (gui->subHerz() <= 0) {
        GameOver();
        return;
    }
    invulnerableFrames = 59;
    // Hits can overlap: stop a blink still running and show the player, or
    // that blink could end with him hidden.
    player->stopActionByTag(kHitBlinkTag);
    player->setVisible(true);
    eng::Ptr<eng::Blink> blink = eng::Blink::create(1.f, 5);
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
