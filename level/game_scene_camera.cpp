// The view. There is no camera object: the world moves under the player.
// Horizontally the player is kept at a look-ahead anchor that depends on his
// facing, with a speed that grows in bands with the distance; vertically the
// view follows the active camera marker of the map. Also the world offset
// used by the level start and the guardian fight, and the clouds' drift.
#include <cmath>

#include "eng/random.h"
#include "level/game_scene.h"
#include "level/game_scene_play.h"
#include "level_ui/game_gui.h"

using namespace level::play;

namespace {

// ---- tuning -----------------------------------------------------------------------
// Horizontally the view keeps the player at an anchor, in u times the
// layer's scale, by his facing.
constexpr float kAnchorFacingRight = 180.f;
constexpr float kAnchorFacingLeft = 300.f;
// The catch-up by the distance a to the anchor, in u times the scale: none
// in the dead zone, a pixel a frame in the creep zone, then the distance
// over a divisor that shrinks band by band.
constexpr float kDeadZone = 15.f;
constexpr float kCreepZone = 35.f;
struct CatchUpBand {
    float below;
    double divisor;
};
constexpr CatchUpBand kCatchUpBands[] = {{75.f, 60.0}, {125.f, 50.0}, {175.f, 40.0}, {225.f, 27.0}};
constexpr double kCatchUpFar = 20.0;
// A wish smaller than this, in u, leaves the view where it is.
constexpr double kStillBelow = 0.2;

// Vertically the view closes a tenth of the distance each frame.
constexpr double kVerticalEase = 0.1;
// A following view keeps the player's feet between these heights, in u,
// and closes on a player below faster.
constexpr float kFollowTop = 180.f;
constexpr float kFollowBottom = 140.f;
constexpr double kFollowDownFactor = 1.5;
// It goes no lower than this offset, in u, and (up to wide windows) no
// lower than the marker's line at the layer's bottom.
constexpr float kWideWindow = 1750.f;
constexpr float kLowestOffset = -10.f;
constexpr float kLowestOffsetWide = 30.f;
// Near a tower's top, in tiles, the view eases to a line of its own.
constexpr float kTowerTop = -180.f;
constexpr float kTowerTopTarget = 177.5f;

// The tower's backgrounds move up and down by this share.
constexpr double kTowerBackgroundShare = 0.25;
// The clouds drift left by this, in points of the small window class.
constexpr double kCloudDrift = 0.25;

// One step of the marker cursor along the table as the player passes
// markers; at most one record per frame.
void stepMarkerCursor(GameScene& g, eng::Vec2 P) {
    CameraMarker* m = g.cameraMarkers;
    if (g.tileMap->positionY() < kTowerTop * g.tileSize) {
        // Near the top of a tower.
        g.markerMode = 0;
        g.cameraTargetY = kTowerTopTarget * g.tileSize;
        return;
    }
    // Walking right looks as far as the last record (the sort's scratch,
    // which never holds a marker); walking left starts one before the last
    // marker record.
    if (facingRight(g)) {
        for (int k = 1; k < GameScene::kCameraMarkerRecords; ++k) {
            if (m[k - 1].valid && m[k - 1].active && m[k].valid && m[k].point.x < P.x) {
                m[k - 1].active = false;
                m[k].active = true;
                g.markerMode = m[k].mode;
                g.cameraTargetY = m[k].point.y;
                return;
            }
        }
    } else {
        for (int k = GameScene::kMaxCameraMarkers - 1; k >= 1; --k) {
            if (m[k].valid && m[k].active && m[k].point.x > P.x) {
                m[k].active = false;
                m[k - 1].active = true;
                g.markerMode = m[k - 1].mode;
                g.cameraTargetY = m[k - 1].point.y;
                return;
            }
        }
    }
}

// The horizontal wish: the distance to the anchor, measured in u * s, in bands.
double horizontalWish(const GameScene& g) {
    const float us = g.unit * g.layerScale;
    const float anchor = (facingRight(g) ? kAnchorFacingRight : kAnchorFacingLeft) * us;
    const float diff = g.player->positionX() - anchor;
    const float a = std::fabs(diff);
    double value = diff / kCatchUpFar;
    if (a < kDeadZone * us) {
        value = 0.0;
    } else if (a < kCreepZone * us) {
        value = diff > 0.f ? 1.0 : -1.0;
    } else {
        for (const CatchUpBand& band : kCatchUpBands)
            if (a < band.below * us) {
                value = diff / band.divisor;
                break;
            }
    }
    return value / g.layerScale;
}

float verticalMove(GameScene& g) {
    const float t = g.cameraTargetY;
    const float o = g.cameraOffsetY;
    const float u = g.unit;
    const float mapY = g.tileMap->positionY();
    if (g.markerMode == 0) {
        if (std::floor(o) == -std::floor(t)) return 0.f;
        if (g.bossFightStarted && g.gui->levelNumber == 64) return 0.f;
        double dy = kVerticalEase * (double(o) + double(t));
        if (!g.wideScreen) dy = roundAway(dy);
        return static_cast<float>(dy);
    }
    const float y = g.player->positionY();
    double err = 0.0;
    const float low = g.winWidth >= kWideWindow ? kLowestOffsetWide * u : kLowestOffset * u;
    if (y > kFollowTop * u)
        err = y - kFollowTop * u;
    else if (y < kFollowBottom * u && o < low)
        err = kFollowDownFactor * (double(y) - double(kFollowBottom) * u);
    // Never lower than with the marker's height at the layer's bottom.
    if (g.winWidth <= kWideWindow && double(mapY) + t > err) err = double(mapY) + t;
    return static_cast<float>(kVerticalEase * err);
}

void wrapVertically(eng::Sprite* a, eng::Sprite* b) {
    auto height = [](const eng::Sprite* s) { return s->contentSize().height * s->scaleY(); };
    for (eng::Sprite* s : {a, b})
        if (s->positionY() > 1.5 * height(s)) s->setPositionY(s->positionY() - 2.f * height(s));
    for (eng::Sprite* s : {a, b})
        if (s->positionY() < -0.5 * height(s)) s->setPositionY(s->positionY() + 2.f * height(s));
}

}  // namespace

void GameScene::Camera() {
    const eng::Vec2 P = player->position() - tileMap->position();
    stepMarkerCursor(*this, P);

    const double dx = horizontalWish(*this);
    const float mapX = tileMap->positionX();
    const float rightEnd = scrollLimitRight + (winWidth - 480.f * sizeFactor);
    float h = 0.f;
    const bool still = (mapX > scrollLimitLeft && dx < 0.0) || mapX <= rightEnd ||
                       (dx > -kStillBelow * unit && dx < kStillBelow * unit) || wallLeft || wallRight;
    if (!still) h = static_cast<float>(roundAway(dx));

    const float dy = verticalMove(*this);
    cameraOffsetY -= dy;

    if (h == 0.f && dy == 0.f) return;

    const eng::Vec2 move(-h, -dy);
    moveNode(player, move);
    moveWorld(*this, move);
    moveAll(clouds.get(), eng::Vec2(static_cast<float>(-kCloudShare * h), 0.f));

    if (performanceLevel == 1) return;
    if (world == 7) {
        const eng::Vec2 b(0.f, static_cast<float>(-kTowerBackgroundShare * dy));
        moveNode(background1, b);
        moveNode(background2, b);
        wrapVertically(background1, background2);
        return;
    }
    const bool flat = world == 4 || world == 5 || world == 6 || world == 8;
    const eng::Vec2 b(static_cast<float>(-kBackgroundShare * h),
                      flat ? 0.f : static_cast<float>(-kBackgroundShare * dy));
    moveNode(background1, b);
    moveNode(background2, b);
    wrapBackgrounds();
}

void GameScene::levelOffSet(float dx, float dy) {
    const eng::Vec2 move(-dx, -dy);
    moveAll(enemies.get(), move);
    moveAll(platforms.get(), move);
    moveAll(waterLayers.get(), move);
    moveAll(portals.get(), move);
    if (performanceLevel != 1 && world != 7) {
        const eng::Vec2 b(static_cast<float>(-kBackgroundShare * dx), 0.f);
        moveNode(background1, b);
        moveNode(background2, b);
        wrapBackgrounds();
    }
    moveNode(startRainbow, move);
    moveNode(goalRainbow, move);
}

void GameScene::Wolken() {
    const double s = layerScale;
    const double zx = std::fabs(zoomOffsetX);
    const int spread = static_cast<int>(0.3 * winHeight);
    auto height = [&]() {
        const uint32_t r = spread > 0 ? eng::random() % static_cast<uint32_t>(spread) : 0u;
        return static_cast<float>((0.7 * winHeight + r) / s);
    };
    for (const eng::Ptr<eng::Sprite>& cloud : *clouds) {
        if (cloud->positionX() < -55.0 / s - zx)
            cloud->setPosition(static_cast<float>((winWidth + 84.0) / s + zx), height());
        if (cloud->positionX() > (winWidth + 85.0) / s + zx)
            cloud->setPosition(static_cast<float>(-54.0 / s - zx), height());
        cloud->setPositionX(static_cast<float>(cloud->positionX() - kCloudDrift * sizeFactor / s));
    }
}
