// Building a level from its tile map: the preloads, the map, one scan over
// every cell that makes the level objects, and the end phase that places the
// player and the world and starts the level's timers.
#include <cmath>
#include <string>

#include "eng/actions.h"
#include "eng/audio_player.h"
#include "eng/log.h"
#include "eng/random.h"
#include "eng/settings.h"
#include "eng/texture_cache.h"
#include "level/game_scene.h"
#include "level/game_scene_play.h"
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

// Enemies placed from one "Info" number: all children of the layer, placed
// on the map-height base.
struct EnemyRow {
    int info;
    const char* frame;
    int z;
    bool higherUnderwater;  // z 2 in world 6
    float xa, yb;
    eng::Vec2 anchor;
    float kind;
    float speed;      // in u, unless speedInU is false
    bool speedInU;
    float phase;
    float scale;
};

const EnemyRow kEnemies[] = {
    {10, "SmallFry_0001.png", 2, false, 0.f, 0.2f, {0.5f, 0.4f}, 2, 1.25f, true, 0, 0.9f},
    {22, "Pincher_0001.png", 0, false, 1.f, -0.05f, {0.5f, 0.f}, 6, 1.25f, true, 90, 1.f},
    {32, "Snail_red_move0001.png", 2, false, 0.f, 0.1f, {0.5f, 0.29f}, 3, 1.25f, true, 1, 0.83f},
    {33, "Spikey0001.png", 2, false, 0.f, 0.2f, {0.5f, 0.29f}, 7, 1.25f, true, 90, 0.83f},
    {43, "Wasp_0001.png", 2, false, 0.f, 0.f, {0.5f, 0.1f}, 8, 2.25f, true, 0, 0.85f},
    {44, "fireball_01.png", 0, false, 0.5f, -0.5f, {0.5f, 0.38f}, 9, 1.f, false, 90, 0.9f},
    {54, "Snail_blue_move0001.png", 2, false, 0.f, 0.2f, {0.5f, 0.32f}, 4, 1.25f, true, 2, 0.83f},
    {58, "Fishy01.png", 0, true, 0.f, 0.6f, {0.5f, 0.4f}, 12, 1.f, true, -79, 0.7f},
    {117, "JellyFish_01.png", 0, true, 0.f, 0.5f, {0.5f, 0.4f}, 13, 1.f, true, -79, 1.f},
    {118, "Bird_01.png", 2, false, 0.f, 0.6f, {0.5f, 0.4f}, 10, 1.f, true, -79, 0.75f},
    {119, "BumbleBee0001.png", 2, false, 0.5f, 0.7f, {0.5f, 0.4f}, 11, 1.f, true, -79, 0.8f},
};

struct PlatformRow {
    int info;
    const char* file;
    float kind, speed, phase;
};

const PlatformRow kPlatforms[] = {
    {87, "FlyingPlatform.png", 1, 1, 1},       {88, "FlyingPlatform_down.png", 2, 1, 1},
    {99, "FlyingPlatform_down_2.png", 3, 0, 0}, {110, "FlyingPlatform_break.png", 5, 25, 0},
    {120, "FlyingPlatform.png", 6, 1, 1},      {121, "FlyingPlatform.png", 4, 1, 1},
};

bool isPortal(int i) { return i == 41 || i == 42 || i == 107 || i == 108; }
bool isPowerUp(int i) { return i == 100 || i == 21 || i == 101 || i == 102 || i == 103; }
bool isDecoration(int i) {
    return i == 113 || i == 114 || i == 115 || i == 111 || i == 112 || i == 116 || i == 34 || i == 45 || i == 56;
}

const EnemyRow* enemyRowFor(int info) {
    for (const EnemyRow& row : kEnemies)
        if (row.info == info) return &row;
    return nullptr;
}

const PlatformRow* platformRowFor(int info) {
    for (const PlatformRow& row : kPlatforms)
        if (row.info == info) return &row;
    return nullptr;
}

// A fresh random delay of (R mod n) / d seconds.
float randomDelay(uint32_t n, float d) { return static_cast<float>(eng::random() % n) / d; }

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
    const eng::Size cells = tileMap->mapSize();
    for (int c = 0; c < static_cast<int>(cells.width); ++c)
        for (int r = 0; r < static_cast<int>(cells.height); ++r) scanCell(c, r);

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
    mapRows = tileMap->mapSize().height;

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
void GameScene::scanCell(int c, int r) {
    using level::tileAt;
    const int i = tileAt(infoLayer, c, r);
    const int m = tileAt(itemsLayer, c, r);
    const int w = tileAt(waterLayer, c, r);

    // 1.
    if (w == 13 || w == 14 || w == 15 || w == 16 || w == 25) tintWaterTile(c, r);
    // 2.
    if (i == 89 || i == 90) addCameraMarker(c, r, i);
    // 3.
    if (m == level::tile::kRopeRing) addRopeRing(c, r);
    // 4.
    if (isDecoration(i)) addDecoration(c, r, i);
    // 5.
    if (w == level::tile::kWaterSurface) addWaterBody(c, r);
    else if (w == level::tile::kLava) addLava(c, r);
    // 6.
    if (i == level::tile::kIce) addIce(c, r);
    // 7.
    if (isPortal(i)) addPortal(c, r, i);
    else if (i == 12) addCandle(c, r);
    else if (platformRowFor(i)) addPlatform(c, r, i);
    else if (i == 55) player->setPosition(onLayer({X(c, 0.f), F(r, 0.05f)}));
    // 8.
    if (m == level::tile::kStoneBlock) addStoneBlock(c, r);
    else if (m == level::tile::kItemBlock) addItemBlock(c, r);
    // 9. A checkpoint cell holds nothing more.
    if (i == 66) {
        checkpointPos = {X(c, 0.5f), F(r, 0.5f)};
        return;
    }
    // 10.
    if (isPowerUp(i)) addPowerUp(c, r, i);
    // 11.
    if (i == 57) addSniper(c, r);
    else if (i == 59) addGuardian(c, r);
    else if (enemyRowFor(i)) addEnemy(c, r, i);
    else if (i == 35 || i == 24 || i == 17) addCollectable(c, r, i);
}

// ---- markers ----------------------------------------------------------------------

void GameScene::addCameraMarker(int c, int r, int info) {
    // The last record is the sort's scratch; a map with more markers loses the rest.
    if (cameraMarkerCount >= kMaxCameraMarkers) {
        eng::log("Camera marker at column %d, row %d ignored: only %d are kept", c, r, kMaxCameraMarkers);
        return;
    }
    CameraMarker& marker = cameraMarkers[cameraMarkerCount++];
    marker.point = {X(c, 0.5f), F(r, 0.f)};
    marker.mode = info == 89 ? 0 : 1;
    marker.active = false;
    marker.valid = true;
}

// ---- terrain objects ----------------------------------------------------------------

void GameScene::tintWaterTile(int c, int r) {
    if (eng::Sprite* t = waterLayer->tileAt(c, r)) t->setColor({150, 150, 150});
}

void GameScene::addRopeRing(int c, int r) {
    eng::Ptr<eng::Sprite> ring = eng::Sprite::create("ropeCircle.png");
    ring->setPosition(X(c, 0.5f), F(r, 0.5f));
    ring->setScale(1.3f);
    ring->setOpacity(0);
    ring->setTag(1);  // the ring's hidden state
    ropeRings->add(ring);
    tileMap->addChild(ring, 10);
}

void GameScene::addStoneBlock(int c, int r) {
    const int p = static_cast<int>(eng::random() % 3u) + 1;
    eng::Texture* first = stoneBatch1->texture();
    const float h1 = first ? static_cast<float>(first->pixelsHigh()) : 0.f;
    const float T = tileSize;
    eng::Ptr<eng::Sprite> block;
    if (p == 3) {
        block = eng::Sprite::createWithTexture(stoneBatch3->texture(), eng::Rect(0, 0, T, h1));
        block->setAnchorPoint({0.5f, 0.5f});
    } else {
        eng::SpriteBatch* batch = p == 1 ? stoneBatch1 : stoneBatch2;
        block = eng::Sprite::createWithTexture(batch->texture(), eng::Rect(0, h1 - T, T, T));
        block->setAnchorPoint({0.5f, 0.642857f});
    }
    block->objPhase = static_cast<float>(p);
    block->setPosition(X(c, 0.5f), F(r, 0.65f));
    block->objKind = 0;
    mapObjects->add(block);
    tileMap->addChild(block, 2);
    block->setTag(cellTag(c, r));
}

void GameScene::addItemBlock(int c, int r) {
    eng::Ptr<eng::Sprite> block = batchSprite(itemBlockBatch);
    block->setPosition(X(c, 0.5f), F(r, 0.5f));
    block->objKind = 1;
    block->objPhase = 0;
    block->setTag(cellTag(c, r));
    mapObjects->add(block);
    tileMap->addChild(block, 2);
}

void GameScene::addLava(int c, int r) {
    eng::Ptr<eng::Sprite> lava = batchSprite(lavaBatch);
    lava->setPosition(X(c, 0.5f), Y(r, 0.5f));
    lava->objKind = 5;
    mapObjects->add(lava);
    tileMap->addChild(lava, 0);
}

void GameScene::addIce(int c, int r) {
    using level::tileAt;
    const char* file = "Eis-3.png";  // the right end
    if (tileAt(infoLayer, c - 1, r) != level::tile::kIce)
        file = "Eis-1.png";  // the left end, also a lone cell
    else if (tileAt(infoLayer, c + 1, r) == level::tile::kIce)
        file = "Eis-2.png";
    eng::Ptr<eng::Sprite> ice = eng::Sprite::create(file);
    ice->setPosition(X(c, 0.5f), Y(r, 0.5f));
    ice->objKind = 15;
    mapObjects->add(ice);
    tileMap->addChild(ice, 3);
}

void GameScene::addCandle(int c, int r) {
    eng::Ptr<eng::Sprite> candle = eng::Sprite::createWithSpriteFrameName("Candle_1.png");
    candle->setPosition(X(c, 0.5f), F(r, 1.9f));
    candle->objKind = 6;
    candle->objPhase = 1;
    mapObjects->add(candle);
    tileMap->addChild(candle, 1);
}

namespace {

struct WaterColours {
    eng::Color4B deepStart, deepEnd, middleStart, middleEnd, topStart, topEnd;
};

WaterColours waterColoursFor(int world) {
    switch (world) {
        case 2:
            return {{62, 70, 123, 240}, {73, 81, 155, 190}, {73, 81, 155, 190},
                    {85, 93, 189, 150}, {85, 93, 189, 150}, {0, 0, 0, 0}};
        case 3:
            return {{37, 116, 170, 220}, {45, 133, 209, 190}, {45, 133, 209, 190},
                    {55, 141, 216, 150}, {55, 141, 216, 150}, {0, 0, 0, 0}};
        case 5:
            return {{22, 102, 130, 220}, {28, 115, 160, 190}, {28, 115, 160, 190},
                    {35, 121, 165, 150}, {35, 121, 165, 150}, {0, 0, 0, 0}};
        case 8:
            return {{24, 110, 86, 220}, {29, 135, 97, 190}, {29, 135, 97, 190},
                    {35, 140, 102, 150}, {35, 140, 102, 150}, {0, 0, 0, 0}};
        default:  // 1, 4, 7
            return {{44, 67, 176, 220}, {44, 116, 154, 190}, {23, 116, 154, 190},
                    {27, 143, 143, 150}, {27, 143, 143, 150}, {0, 0, 0, 0}};
    }
}

eng::Ptr<eng::LayerGradient> band(eng::Color4B start, eng::Color4B end, float width, float height) {
    eng::Ptr<eng::LayerGradient> layer = eng::LayerGradient::create(start, end, eng::Vec2(0.f, 1.f));
    layer->changeWidthAndHeight(width, height);
    return layer;
}

}  // namespace

void GameScene::addWaterBody(int c, int r) {
    using level::tileAt;
    // The under-water world has none; a run makes one body, at its leftmost cell.
    if (world == 6 || tileAt(waterLayer, c - 1, r) == level::tile::kWaterSurface) return;
    int depth = 1;
    while (depth < 101 && tileAt(waterLayer, c, r + depth) == level::tile::kDeepWater) ++depth;
    int width = 1;
    while (width < 201 && tileAt(waterLayer, c + width, r) == level::tile::kWaterSurface) ++width;

    const float T = tileSize;
    const float w = static_cast<float>(width) * T, d = static_cast<float>(depth) * T;
    eng::Ptr<Waves> surface = Waves::wavesWithBounds(eng::Rect(0, 0, w, d));
    // The surface switches the default to 16 bits; the level's own pictures stay at 32.
    eng::TextureCache::shared().setDefaultPixelFormat(eng::PixelFormat::RGBA8888);
    surface->setPosition(X(c, 0.f), Y(r, 1.f));
    surface->setDark(false);
    if (world == 5 || world == 8) surface->setDark(true);

    const float yTop = surface->positionY();
    const float x = X(c, 0.f) - T;
    const WaterColours colours = waterColoursFor(world);
    eng::Ptr<eng::LayerGradient> deep = band(colours.deepStart, colours.deepEnd, w, d / 2.f);
    deep->setPosition(x, yTop - d);
    eng::Ptr<eng::LayerGradient> middle = band(colours.middleStart, colours.middleEnd, w, T);
    middle->setPosition(x, yTop - d);
    eng::Ptr<eng::LayerGradient> top = band(colours.topStart, colours.topEnd, w, T);
    top->setPosition(x, yTop - T);
    const float lightHeight = d / 2.f + 2.f * T;
    eng::Ptr<eng::LayerGradient> light = band({220, 220, 220, 120}, {120, 120, 120, 60}, w, lightHeight);
    light->setPosition(x, yTop - T - lightHeight);
    eng::Ptr<eng::LayerGradient> shine = band({120, 120, 120, 60}, {0, 0, 0, 0}, w, T);
    shine->setPosition(x, yTop - T);

    if (depth >= 3) {
        // Three bands fill the body: deep at the bottom, middle, top under the surface.
        const float middleHeight = std::floor(static_cast<float>(depth) / 3.f) * T;
        middle->changeHeight(middleHeight);
        deep->changeHeight(d - middleHeight - top->contentSize().height);
        middle->setPosition(x, top->positionY() - middleHeight);
        waterLayers->add(deep);
        addChild(deep, -1);
    }
    waterLayers->add(middle);
    addChild(middle, -1);
    waterLayers->add(top);
    addChild(top, -1);
    waterLayers->add(light);
    addChild(light, 0);
    waterLayers->add(shine);
    addChild(shine, 0);
    waterSurfaces->add(surface);
    tileMap->addChild(surface, 0);
}

// ---- decorations -----------------------------------------------------------------------

void GameScene::runIdleEffect(eng::Node* node, float delay, void (GameScene::*effect)(eng::Node*)) {
    node->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFuncN::create(this, effect)));
}

void GameScene::addDecoration(int c, int r, int info) {
    const float T = tileSize;
    if (info == 34 || info == 45 || info == 56) {
        const char* frame = info == 34 ? "Deko_5.png" : info == 45 ? "Deko_6.png" : "Deko_7.png";
        eng::Ptr<eng::Sprite> grass = eng::Sprite::createWithSpriteFrameName(frame);
        grass->setAnchorPoint({0.5f, 0.f});
        grass->setPosition(X(c, 0.5f), Y(r, 0.f) - 2.f);
        grass->objKind = 5;
        grass->setSkewX(grass->skewX() - 7.5f);
        runIdleEffect(grass.get(), randomDelay(200, 100.f), &GameScene::effektGrass);
        decorations->add(grass);
        tileMap->addChild(grass, 0);
        grass->setScaleX(1.3f);
        // Stand on a slope's surface at the cell's centre.
        float turn = 0.f, lift = 0.f;
        switch (level::tileAt(itemsLayer, c, r)) {
            case 82: turn = -45.f; lift = T / 2.f; break;
            case 62: turn = 45.f; lift = T / 2.f; break;
            case 67: turn = 25.f; lift = 0.75f * T; break;
            case 68: turn = 25.f; lift = 0.25f * T; break;
            case 69: turn = -25.f; lift = 0.25f * T; break;
            case 70: turn = -25.f; lift = 0.75f * T; break;
            default: return;
        }
        grass->setRotation(grass->rotation() + turn);
        grass->setPosition(grass->position() + eng::Vec2(0.f, lift));
        return;
    }
    if (info == 111 || info == 112 || info == 116) {
        const char* frame = info == 111 ? "Deko_10.png" : info == 112 ? "Deko_11.png" : "Deko_12.png";
        eng::Ptr<eng::Sprite> mushroom = eng::Sprite::createWithSpriteFrameName(frame);
        mushroom->setAnchorPoint({0.5f, 0.f});
        mushroom->setPosition(X(c, 0.5f), Y(r, 0.f) - 2.f);
        mushroom->setScale(0.75f);
        mushroom->objKind = 5;
        if (world != 3 && world != 5) runIdleEffect(mushroom.get(), 3.5f, &GameScene::effektPilz);
        decorations->add(mushroom);
        tileMap->addChild(mushroom, 0);
        return;
    }
    if (info == 114 || info == 115) {
        eng::Ptr<eng::Sprite> bush = eng::Sprite::createWithSpriteFrameName(info == 114 ? "Deko_1.png" : "Deko_2.png");
        bush->setAnchorPoint({0.5f, 0.f});
        bush->setPosition(X(c, 0.f), Y(r, 0.f) - 2.f);
        bush->objKind = 5;
        if (world != 4 && world != 6 && world != 7) {
            bush->setSkewX(bush->skewX() - 4.f);
            bush->runAction(eng::Sequence::create(eng::DelayTime::create(randomDelay(200, 40.f)),
                                                  eng::CallFuncN::create(this, &GameScene::effektBush),
                                                  eng::DelayTime::create(2.5f),
                                                  eng::CallFuncN::create(this, &GameScene::effektBush2)));
        }
        decorations->add(bush);
        tileMap->addChild(bush, 0);
        return;
    }
    // 113: the decoration stack.
    if (world == 6) return;
    struct Piece {
        const char* frame;
        float yb, yPixels;
        eng::Vec2 anchor;
        float scale;
        int z;
        bool sways;
    };
    static const Piece kStack[] = {
        {"Deko_15.png", 0.f, -1.f, {0.5f, 0.f}, 1.f, -1, false},
        {"Deko_16.png", 2.f, 0.f, {0.5f, 0.5f}, 0.8f, 0, true},
        {"Deko_17.png", 3.f, 0.f, {0.5f, 0.5f}, 0.9f, 0, true},
        {"Deko_18.png", 5.f, 0.f, {0.5f, 0.5f}, 1.f, 0, true},
    };
    for (const Piece& piece : kStack) {
        eng::Ptr<eng::Sprite> s = eng::Sprite::createWithSpriteFrameName(piece.frame);
        s->setAnchorPoint(piece.anchor);
        s->setPosition(X(c, 0.5f), Y(r, piece.yb) + piece.yPixels);
        s->setScale(piece.scale);
        s->objKind = 5;
        if (piece.sways) {
            s->setSkewX(s->skewX() - 2.f);
            runIdleEffect(s.get(), randomDelay(200, 100.f), &GameScene::effektBush);
        }
        decorations->add(s);
        tileMap->addChild(s, piece.z);
    }
}

// ---- objects of the "Info" layer ----------------------------------------------------

void GameScene::addPortal(int c, int r, int info) {
    using level::tileAt;
    const bool red = info == 41 || info == 107;
    eng::Ptr<eng::Sprite> portal = eng::Sprite::createWithSpriteFrameName(red ? "PortalRed_1.png" : "PortalBlue_1.png");
    portal->objPhase = (info == 41 || info == 42) ? 1.f : 2.f;
    portal->objIndex = red ? 1 : 0;
    eng::Vec2 p = onLayer({X(c, 0.5f), Y(r, 0.5f)});
    const bool left = tileAt(itemsLayer, c - 1, r) != 0;
    const bool right = tileAt(itemsLayer, c + 1, r) != 0;
    const bool above = tileAt(itemsLayer, c, r - 1) != 0;
    const bool below = tileAt(itemsLayer, c, r + 1) != 0;
    const float T = tileSize;
    float turn;
    eng::Vec2 offset;
    if (left && right && above) {
        turn = 90.f;
        offset = {0.f, -0.4f * T};
    } else if (left && right && below) {
        turn = -90.f;
        offset = {0.f, T};
    } else if (right && above && below) {
        turn = 180.f;
        offset = {-0.8f * T, 0.5f * T};
    } else {
        turn = 0.f;
        offset = {0.8f * T, 0.5f * T};
    }
    portal->setRotation(portal->rotation() + turn);
    portal->setPosition(p + offset);
    portals->add(portal);
    addChild(portal, 5);
}

void GameScene::addPlatform(int c, int r, int info) {
    const PlatformRow& row = *platformRowFor(info);
    eng::Ptr<eng::Sprite> platform = eng::Sprite::create(row.file);
    platform->setPosition(onLayer({X(c, 0.5f), F(r, 0.5f)}));
    platform->objKind = row.kind;
    platform->objSpeed = row.speed;
    platform->objPhase = row.phase;
    platform->setTag(cellTag(c, r));
    platforms->add(platform);
    addChild(platform, 1);
}

void GameScene::addPowerUp(int c, int r, int info) {
    eng::SpriteBatch* batch = nullptr;
    int type = 0;
    switch (info) {
        case 21: batch = heartBatch; type = 1; break;
        case 100: batch = clockBatch; type = 2; break;
        case 101: batch = runFasterBatch; type = 3; break;
        case 102: batch = jumpHigherBatch; type = 4; break;
        default: batch = invulnerableBatch; type = 5; break;
    }
    eng::Ptr<eng::Sprite> item = batchSprite(batch);
    item->objItemType = type;
    item->setAnchorPoint({0.5f, 0.2f});
    item->setPosition(onLayer({X(c, 0.5f), Y(r, 0.f)}));
    item->objKind = 1;
    item->objSpeed = 0;
    item->setTag(cellTag(c, r));
    if (level::tileAt(itemsLayer, c, r + 1) == level::tile::kItemBlock) {
        // Waits inside the block below until it is struck.
        item->setOpacity(0);
        item->objPhase = 0;
    } else {
        item->setScale(0.8f);
        item->objPhase = -1;
    }
    enemies->add(item);
    addChild(item, 2);
}

void GameScene::addEnemy(int c, int r, int info) {
    const EnemyRow& row = *enemyRowFor(info);
    eng::Ptr<eng::Sprite> enemy = eng::Sprite::createWithSpriteFrameName(row.frame);
    enemy->setAnchorPoint(row.anchor);
    enemy->setPosition(onLayer({X(c, row.xa), Y(r, row.yb)}));
    enemy->objKind = row.kind;
    enemy->objSpeed = row.speedInU ? row.speed * unit : row.speed;
    enemy->objPhase = row.phase;
    enemy->setTag(cellTag(c, r));
    if (row.scale != 1.f) enemy->setScale(row.scale);
    enemies->add(enemy);
    addChild(enemy, row.higherUnderwater && world == 6 ? 2 : row.z);
}

void GameScene::addSniper(int c, int r) {
    struct Part {
        const char* frame;
        float xa, yb;
        eng::Vec2 anchor;
    };
    static const Part kParts[3] = {
        {"Sniper_body.png", 0.25f, -0.15f, {0.5f, 0.f}},
        {"Sniper_head.png", 0.9f, 1.02f, {0.7f, 0.55f}},
        {"Sniper_Arm_0005.png", 1.05f, 0.82f, {0.75f, 0.41f}},
    };
    for (int part = 0; part < 3; ++part) {
        eng::Ptr<eng::Sprite> s = eng::Sprite::createWithSpriteFrameName(kParts[part].frame);
        s->setAnchorPoint(kParts[part].anchor);
        s->setPosition(onLayer({X(c, kParts[part].xa), Y(r, kParts[part].yb)}));
        s->objKind = 5;
        s->objSpeed = 200;
        s->objPhase = static_cast<float>(part);
        s->setTag(cellTag(c, r));
        s->setScale(0.9f);
        enemies->add(s);
        addChild(s, 2);
    }
}

void GameScene::addGuardian(int c, int r) {
    const bool wizard = gui->levelNumber == 64;
    eng::Ptr<eng::Sprite> guardian =
        eng::Sprite::createWithSpriteFrameName(wizard ? "Wizard_liftoff_0001.png" : "Guardian_Idle.png");
    if (wizard) {
        guardian->objSpeed = 0;
        guardian->setAnchorPoint({0.75f, 0.17f});
        guardian->setScaleX(-1.f);  // facing left
        guardian->objFlag = 1;
        guardian->objPhase = 8;
    } else {
        guardian->objSpeed = 1.25f * unit;
        guardian->setAnchorPoint({0.57f, 0.11f});
        guardian->objPhase = 1;
    }
    guardian->setPosition(onLayer({X(c, 0.5f), Y(r, 0.f)}));
    guardian->objKind = 14;
    guardian->setTag(cellTag(c, r));
    guardian->objIndex = 0;
    enemies->add(guardian);
    addChild(guardian, 2);
    if (wizard) return;

    eng::Ptr<eng::Sprite> arm = eng::Sprite::createWithSpriteFrameName("Guardian_Arm.png");
    const eng::Size size = guardian->contentSize();
    arm->setPosition(0.608f * size.width, 0.515f * size.height);
    arm->setAnchorPoint({0.68f, 0.73f});
    arm->setRotation(45.f);
    arm->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::RotateBy::create(0.5f, -90.f), eng::RotateBy::create(0.5f, 90.f))));
    guardianArm = guardian->addChild(arm, 2);
}

void GameScene::addCollectable(int c, int r, int info) {
    const float T = tileSize;
    if (info == 17) {
        // Pots are numbered in scan order; a taken one leaves its number unused.
        const int n = ++goldPotCount;
        const bool taken = n == 1 ? gui->topfA : n == 2 ? gui->topfB : n == 3 ? gui->topfC : true;
        if (taken) return;
        eng::Ptr<eng::Sprite> pot = batchSprite(potBatch);
        pot->setPosition(X(c, 0.5f), F(r, 0.5f));
        pot->objKind = 4;
        pot->objIndex = n;
        pot->setTag(cellTag(c, r));
        if (world == 6) pot->setColor(kUnderwaterTint);
        mapObjects->add(pot);
        tileMap->addChild(pot, 2);
        return;
    }
    const bool coin = info == 35;
    eng::Ptr<eng::Sprite> item = batchSprite(coin ? coinBatch : coneBatch);
    item->setPosition(X(c, 0.5f), F(r, 0.5f));
    item->objKind = coin ? 2.f : 3.f;
    if (coin) item->objPhase = T;  // the sheet row the animation switches
    else item->setRotation(12.5f);
    item->setTag(cellTag(c, r));
    if (world == 6) item->setColor(kUnderwaterTint);
    runIdleEffect(item.get(), randomDelay(100, 100.f), &GameScene::effektBockerl);
    mapObjects->add(item);
    tileMap->addChild(item, 2);
    // The terrain steps must not see a tile where the cone lies.
    if (!coin && itemsLayer) itemsLayer->setTileGID(0, c, r);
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
    flag->objKind = 3;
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

    // 7. What is off screen is hidden before the first frame.
    checkVisibility();
    // 8, 9. The camera markers by x, and the one in force at the start.
    sortCameraMarkers();
    chooseFirstMarker();
    // 10. The rope: its thirty segments and the hook, parked far off.
    addRope();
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

void GameScene::addRope() {
    for (int i = 0; i < 30; ++i) {
        eng::Ptr<eng::Sprite> segment = eng::Sprite::create("Seil.png");
        ropeSegments->add(segment);
        addChild(segment, 1);
    }
    ropeHook = addChild(eng::Sprite::create("Haken.png"), 1);
    ropeHook->setPosition(99999.f, 0.f);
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
