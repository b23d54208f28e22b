// Building a level from its tile map: the preloads, the map, one scan over
// every cell that hands each map code to its kind of level object
// (level/objects/) in a fixed order, and the end phase that places the
// player and the world and starts the level's timers.
#include <cmath>
#include <string>

#include "eng/audio_player.h"
#include "eng/log.h"
#include "eng/settings.h"
#include "level/game_scene.h"
#include "level/game_scene_play.h"
#include "level/objects/object_record.h"
#include "level/objects/objects.h"
#include "level/tile_classes.h"
#include "level_ui/game_gui.h"

using level::play::moveAll;
using level::play::moveNode;

namespace {

const char* const kLevelSounds[] = {
    "DestroyBrickBlock.wav", "DestroyItemBlock.wav", "Jump.wav", "Land.ogg", "Shoot.wav",
    "CheckPointFlag.ogg", "SpecialItemInItemBlock.ogg", "WallSlide.ogg", "DiveInWater.ogg",
    "LandPlatform.ogg", "PlatformBreaks.ogg", "Portal.ogg", "ShootHook.ogg", "ShootHookImpact.ogg",
    "Swim.ogg", "ShootTree.wav", "ShootWall.wav", "Bee.ogg", "Bird.ogg", "FireBallIn.ogg",
    "FireBallOut.ogg", "ShootSnail.ogg", "SquashBeetle.ogg", "BowlBeetleIn.ogg", "BowlBeetleOut.ogg",
    "PhysicSound.ogg", "ShootNormalEnemy.ogg", "KillGuardian.ogg", "ShootGuardian.ogg",
    "CollectItem1.ogg", "CollectItem2.ogg", "CollectItem3.ogg", "CollectItem4.ogg", "Goblins.ogg",
    "GoblinShoot.ogg", "GemOutOfGuardian.ogg", "WizardDie.ogg", "WizardThunderbolt.ogg",
    "ShootWizard.ogg", "pobeFlip1.wav", "pobeFlip2.ogg", "countWon.ogg", "Complete.ogg",
};
static_assert(sizeof(kLevelSounds) / sizeof(kLevelSounds[0]) == 43, "the level build preloads 43 sounds");

}  // namespace

void GameScene::makeLevel() {
    // 1. Sounds.
    eng::log("Is Other Device!!!!!!!!");
    eng::AudioPlayer& audio = eng::AudioPlayer::shared();
    for (const char* sound : kLevelSounds) audio.preloadEffect(sound);

    // 2. The intro card and music start now; the whole build runs in this frame.
    gui->gameStarts();

    // 3, 4. Map and layers.
    loadMap();

    // 5. The scan: column by column, top to bottom.
    using level::tileAt;
    const eng::Size cells = tileMap->mapSize();
    level::obj::ScanCell at;
    at.T = tileSize;
    at.H = cells.height;
    for (at.c = 0; at.c < static_cast<int>(cells.width); ++at.c)
        for (at.r = 0; at.r < static_cast<int>(cells.height); ++at.r) {
            at.info = tileAt(infoLayer, at.c, at.r);
            at.items = tileAt(itemsLayer, at.c, at.r);
            at.water = tileAt(waterLayer, at.c, at.r);
            scanCell(at);
        }

    finishLevel();
}

void GameScene::loadMap() {
    const int levelNumber = gui->levelNumber;
    const std::string name =
        levelNumber > 64 ? std::string("TileMaps/Level64.tmx") : eng::format("Level%d.tmx", levelNumber);
    eng::log("Level%d.tmx", levelNumber);
    eng::Ptr<eng::TileMap> map = eng::TileMap::create(name);
    if (!map) {
        // Without its map the level is empty rather than gone.
        eng::log("%s: no level map, building an empty level", name.c_str());
        map = eng::TileMap::createWithData(eng::TmxMap{}, {});
    }
    tileMap = map.get();
    tileMap->setAnchorPoint({0.f, 0.f});
    tileMap->setPosition(tileMap->position() - eng::Vec2(tileSize, 0.f));
    addChild(map, 1);
    eng::log("Level%d.tmx", levelNumber);

    itemsLayer = tileMap->layerNamed("Items");
    infoLayer = tileMap->layerNamed("Info");
    waterLayer = tileMap->layerNamed("Waterbridge");
    if (infoLayer) infoLayer->setVisible(false);
    for (eng::TileLayer* layer : {itemsLayer, infoLayer, waterLayer})
        if (layer) layer->setAliasTexParameters();
        else eng::log("%s: a layer is missing", name.c_str());
}

// The rules for one cell in their fixed order (numbered); an object made by
// an earlier rule is in its array before one made by a later rule.
void GameScene::scanCell(const level::obj::ScanCell& at) {
    namespace tile = level::tile;
    using namespace level::obj;
    const int i = at.info, m = at.items, w = at.water;

    // 1.
    if (level::isTintedWaterTile(w)) tintWaterTile(*this, at);
    // 2.
    if (i == tile::kCameraEase || i == tile::kCameraFollow) addCameraMarker(at);
    // 3.
    if (m == tile::kRopeRing) placeRopeRing(*this, at);
    // 4.
    if (isDecoration(i)) placeDecoration(*this, at);
    // 5.
    if (w == tile::kWaterSurface) placeWaterBody(*this, at);
    else if (w == tile::kLava) placeLava(*this, at);
    // 6.
    if (i == tile::kIce) placeIce(*this, at);
    // 7.
    if (isPortal(i)) placePortal(*this, at);
    else if (i == tile::kCandle) placeCandle(*this, at);
    else if (isPlatform(i)) placePlatform(*this, at);
    else if (i == tile::kStart) player->setPosition(at.onLayer({at.X(0.f), at.F(0.05f)}));
    // 8.
    if (m == tile::kStoneBlock) placeStoneBlock(*this, at);
    else if (m == tile::kItemBlock) placeItemBlock(*this, at);
    // 9. A checkpoint cell holds nothing more.
    if (i == tile::kCheckpoint) {
        checkpointPos = {at.X(0.5f), at.F(0.5f)};
        return;
    }
    // 10.
    if (isPowerUp(i)) placePowerUp(*this, at);
    // 11.
    if (i == tile::kSniper) placeSniper(*this, at);
    else if (i == tile::kGuardian) placeGuardian(*this, at);
    else if (isEnemy(i)) placeEnemy(*this, at);
    else if (isCollectable(i)) placeCollectable(*this, at, goldPotCount);
}

void GameScene::addCameraMarker(const level::obj::ScanCell& at) {
    // The last record is the sort's scratch; a map with more markers loses the rest.
    if (cameraMarkerCount >= kMaxCameraMarkers) {
        eng::log("Camera marker at column %d, row %d ignored: only %d are kept", at.c, at.r, kMaxCameraMarkers);
        return;
    }
    CameraMarker& marker = cameraMarkers[cameraMarkerCount++];
    marker.point = {at.X(0.5f), at.F(0.f)};
    marker.mode = at.info == level::tile::kCameraEase ? 0 : 1;
    marker.active = false;
    marker.valid = true;
}

// ---- end of the build ---------------------------------------------------------------------

void GameScene::finishLevel() {
    const float T = tileSize, u = unit;

    // 1. The checkpoint flag, the second cell of its strip.
    eng::Texture* strip = flagBatch->texture();
    eng::Ptr<eng::Sprite> flag = eng::Sprite::createWithTexture(strip, eng::Rect(0, 0, 34.5f, 31.f));
    if (strip) {
        const float tw = static_cast<float>(strip->pixelsWide()), th = static_cast<float>(strip->pixelsHigh());
        flag->setTextureRect(eng::Rect(tw / 8.f, 0.f, tw / 8.f - 1.f, th));
    }
    flag->setPosition(checkpointPos + eng::Vec2(21.f * u, 0.f));
    flag->objKind = level::obj::kCheckpointFlagKind;
    checkpointFlag = tileMap->addChild(flag, 10);

    // 2 to 4. The start: the player, the world shift, the flag.
    placeStart();

    // 5. Tower maps are 198 rows high; these objects sit on the 18-row base.
    eng::log("before TowerLevel");
    if (towerLevel) {
        const eng::Vec2 up(0.f, 182.f * T);
        moveAll(platforms.get(), up);
        moveAll(ropeRings.get(), up);
        moveAll(mapObjects.get(), up);
        moveNode(checkpointFlag, up);
    }

    // 6. Frame step and the animation beat, every 0.07 s whatever the graphics level.
    scheduleUpdate();
    schedule(&GameScene::Animation, 0.07f);

    // 7. What is off screen is hidden before the first frame; what shares a
    // picture draws in one run.
    groupByPicture(tileMap);
    groupByPicture(this);
    checkVisibility();
    // 8, 9. The camera markers by x, and the one in force at the start.
    sortCameraMarkers();
    chooseFirstMarker();
    // 10. The rope: its thirty segments and the hook, parked far off.
    level::obj::makeRope(*this);
    // 11. The stored graphics level decides what shows.
    setPerformanceLevel(eng::Settings::shared().getInt("performanceLevel", 0));
    // 12. The scroll limits widen by what the zoom shows more.
    widenScrollLimits();
    eng::log("end of make level");
}

void GameScene::placeStart() {
    const float T = tileSize, u = unit;
    const int levelNumber = gui->levelNumber;
    const int mode = gui->checkPoint;
    startMode = mode;
    if (mode == 0 && levelNumber != 15) return;

    eng::Vec2 start;
    double X0 = 0.0, Y = 0.0;
    if (mode == 2) {
        start = {180.f * u, 8.08f * T};
        X0 = 6640.0 * u;
    } else {
        start = {180.f * u, checkpointPos.y - 12.f * u};
        X0 = double(checkpointPos.x) - 250.0 * u;
    }

    if (towerLevel) {
        if (levelNumber == 15 && mode == 0) {
            start = {100.f * u, 5.f * T};
            X0 = 0.0;
            Y = 4133.5 * u;
            checkpointFlag->setPosition(checkpointFlag->position() + eng::Vec2(0.f, -40.f * u));
            startRainbow->setPosition(startRainbow->position() +
                                      eng::Vec2(-2.f * T, static_cast<float>(4133.5 * u + 1.7 * T)));
        } else if (mode == 2) {
            start = {180.f * u, 5.f * T};
            player->setScaleX(1.f);
            X0 = double(checkpointPos.x) - 290.0 * u;
            Y = 4781.0 * u;
        } else {
            start = {300.f * u, 5.f * T};
            player->setScaleX(-1.f);
            X0 = double(checkpointPos.x) - 280.0 * u;
            Y = 1946.0 * u;
        }
        cameraOffsetY = static_cast<float>(-Y);
    }
    player->setPosition(start);

    // The world shift: whole pixels across, exact up.
    const eng::Vec2 shift(static_cast<float>(std::round(X0)), static_cast<float>(Y));
    moveNode(checkpointFlag, eng::Vec2(0.f, 40.f * u));
    moveNode(tileMap, -shift);
    moveAll(enemies.get(), -shift);
    moveAll(platforms.get(), -shift);
    moveAll(waterLayers.get(), -shift);
    moveAll(portals.get(), -shift);
    if (world != 7) {
        for (eng::Sprite* b : {background1, background2})
            b->setPosition(static_cast<float>(b->positionX() - 0.1 * shift.x),
                           static_cast<float>(b->positionY() - 0.1 * shift.y));
        wrapBackgrounds();
    }
    moveNode(startRainbow, -shift);
    moveNode(goalRainbow, -shift);
}

void GameScene::wrapBackgrounds() {
    auto width = [](const eng::Sprite* b) { return double(b->contentSize().width * b->scaleX()); };
    for (eng::Sprite* b : {background1, background2}) {
        const double W = width(b);
        if (b->positionX() > 1.5 * W - 0.75) b->setPositionX(static_cast<float>(b->positionX() - (2.0 * W - 1.0)));
    }
    for (eng::Sprite* b : {background1, background2}) {
        const double W = width(b);
        if (b->positionX() < -0.5 * W - 0.25) b->setPositionX(static_cast<float>(b->positionX() + (2.0 * W - 1.0)));
    }
}

void GameScene::sortCameraMarkers() {
    // Records 0 to 28 by x; the last record is the scratch copy of a swap.
    CameraMarker& scratch = cameraMarkers[kCameraMarkerRecords - 1];
    for (int j = 28; j >= 1; --j)
        for (int i = 0; i < j; ++i)
            if (cameraMarkers[i].point.x > cameraMarkers[i + 1].point.x && cameraMarkers[i + 1].valid) {
                scratch = cameraMarkers[i];
                cameraMarkers[i] = cameraMarkers[i + 1];
                cameraMarkers[i + 1] = scratch;
            }
}

void GameScene::chooseFirstMarker() {
    cameraTargetY = 0.f;
    for (int i = kCameraMarkerRecords - 1; i >= 0; --i) {
        CameraMarker& marker = cameraMarkers[i];
        if (marker.valid && marker.point.x + tileMap->positionX() < player->positionX()) {
            marker.active = true;
            markerMode = marker.mode;
            cameraTargetY = marker.point.y;
            return;
        }
    }
}

void GameScene::widenScrollLimits() {
    const float T = tileSize;
    const double d = (double(winWidth) - double(winWidth) / layerScale) * 0.5;
    scrollLimitLeft = static_cast<float>(scrollLimitLeft + d);
    scrollLimitRight = static_cast<float>(scrollLimitRight - d);
    if (layerScale < 1.f) {
        scrollLimitLeft += 2.f * T;
        scrollLimitRight -= winWidth - 480.f * sizeFactor;
        const float shift = zoomOffsetX + 2.f * T;
        tileMap->setPosition(tileMap->position() + eng::Vec2(shift, 0.f));
        levelOffSet(-shift, 0.f);
    }
}
