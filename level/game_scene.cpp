// The level scene's class, lifecycle and set-up.
#include "level/game_scene.h"

#include <cmath>
#include <optional>
#include <string>

#include "app/bridge.h"
#include "app/display.h"
#include "app/slot_keys.h"
#include "eng/audio_player.h"
#include "eng/director.h"
#include "eng/frame_cache.h"
#include "eng/log.h"
#include "eng/random.h"
#include "eng/settings.h"
#include "eng/texture_cache.h"
#include "level/game_scene_play.h"
#include "level/level_tables.h"
#include "level_ui/game_gui.h"

int GameScene::animationStep = 0;

GameScene::GameScene() = default;

// (The live-scene template clears the pointer when it was this layer's.)
GameScene::~GameScene() { eng::log("!!!!!!!!!!!!!!!DEALLOC GAMESCENE!!!!!!!!!!!!!!"); }

// Only the engine layer's own failure returns false, and it does so before any member or setting
// is touched. After that nothing stops the set-up, so a step may rely on everything an earlier
// step stored.
bool GameScene::init() {
    if (!eng::Layer::init()) return false;
    eng::Settings& settings = eng::Settings::shared();
    eng::Director& director = eng::Director::instance();
    // Every picture of the set-up and the build is kept at 32 bits.
    eng::TextureCache::shared().setDefaultPixelFormat(eng::PixelFormat::RGBA8888);

    // The steps run in a fixed order (numbered): later ones read what the
    // earlier ones set.

    // 1. Window.
    winHeight = director.winSize().height;
    winWidth = director.winSize().width;

    // 2. Level-success report, always from slot A's progress.
    if (settings.getInt("SuccessLevelActive", 0) > 0 &&
        settings.getInt("AtempLevel", 0) > settings.getInt("SuccessLevelZwei", 0)) {
        // The stored level is raised before the report goes out, so each level is reported once.
        // With 3 stored and 5 reached, 5 is written and sent; the next scene compares 5 with 5 and
        // stays silent.
        const int reached = settings.getInt("AtempLevel", 0);
        settings.setInt("SuccessLevelZwei", reached);
        sendLevelSuccessAnalytics(eng::format("%d", reached).c_str());
    }

    // 3. Screen class.
    const float W = winWidth, H = winHeight;
    layerScale = display::levelScale({W, H});
    sizeFactor = display::sizeFactor(W);
    wideScreen = display::isWide(W);
    // This is 1 when the window is exactly as wide as the design width at this size factor, and
    // more than 1 when it is wider.
    widthRatio = W / (sizeFactor * display::kDesignWidth);
    const double s = layerScale, k = sizeFactor;

    // 4. Corrections for the scale about the layer's centre.
    const double d = double(H) * (s - 1.0) / s;
    // With the layer scaled about its centre, this is the layer x that lands on the window's left
    // edge. For W = 480 and s = 0.8 it is 240 * -0.2 / 0.8 = -60, and it is 0 at scale 1.
    zoomOffsetX = static_cast<float>(double(W) * 0.5 * (s - 1.0) / s);
    // Unlike the x offset, this takes the full height difference, not half, and is never positive:
    // H = 320 and s = 0.8 give -80, and a scale above 1 also gives a negative value.
    zoomOffsetY = static_cast<float>(-std::fabs(d));
    // V keeps the sign that the line above drops: positive for a scale below 1, negative for one
    // above. It therefore decides which way the layer is shifted in step 10.
    double V = -d;

    // 5. This layer becomes the live level; an old water surface's pointer goes.
    Waves::setSharedInstanceNULL();
    makeLive();
    eng::log("In init");
    settings.setBool("inGame", true);
    performanceLevel = 4;
    // Done before this level's pictures are loaded, so that leftovers of earlier screens do not
    // take up memory beside them.
    eng::TextureCache::shared().removeUnusedTextures();
    setTouchEnabled(true);

    // 6. Units.
    tileSize = static_cast<float>(settings.getInt("tileSize", 0));
    // Distances written for a 27-point tile are multiplied by this: a tile of 54 gives 2. A
    // missing tileSize setting makes both values 0.
    unit = tileSize / 27.f;

    // 7. A flat projection; the map and the title menu are gone.
    director.setProjection2D();
    scenes::clearLive(scenes::Live::map);
    scenes::clearLive(scenes::Live::title);

    // 8. Effects follow the sound switch.
    eng::AudioPlayer::shared().setEffectsVolume(settings.getBool("Sound", false) ? 1.f : 0.f);

    // 9. Tall windows shift further.
    if (H >= 1120.f) {
        V *= 1.5;
        eng::log("Aufloesung 1200");
    }
    eng::log("Aufloesung   - %f", double(H));
    // The two factors add up on the tallest windows: from 1400 on V has grown by 1.5 * 1.55 =
    // 2.325, between 1120 and 1400 by 1.5 only.
    if (H >= 1400.f) V *= 1.55;

    // 10. The layer.
    const double shift = V / (0.5 * k + 1.0);
    setScale(layerScale);
    // The shift is in the parent's coordinates, so the layer's scale does not affect it. With V =
    // 80 and k = 1 it is 80 / 1.5 = 53.3, and the layer moves down by that much.
    setPosition(position() + eng::Vec2(0.f, static_cast<float>(-shift)));

    // 11. The overlay keeps its own scale and place on the screen.
    eng::Ptr<gameGUI> overlay = gameGUI::newgameGUI();
    gui = addChild(overlay, 6);
    // The parent's scale multiplies the child's, so dividing by it first leaves the overlay at the
    // size it chose for itself.
    gui->setScale(gui->scale() / layerScale);
    // A child's offset is scaled by s on its way to the screen. At s = 0.8 a shift of 53.3 needs
    // 66.7 here, which cancels the layer's move down exactly.
    gui->setPosition(gui->position() + eng::Vec2(0.f, static_cast<float>(shift / s)));
    // (A level below 1 was already made level 1 by the overlay.)
    if (gui->levelNumber > level::kLastLevel) {
        eng::log("Level %d is no level: playing level %d's table and map", gui->levelNumber, level::kLastLevel);
    }
    // The number comes from the overlay, so the overlay has to exist before the tile set, the
    // scroll limits and the map are chosen. It is passed on unclamped, even above the last level.
    const int levelNumber = gui->levelNumber;

    // 12. Costume and abilities from the slot's progress.
    const std::optional<std::string> progressKey = slotKey("tempLevel");
    // Without a slot key the progress counts as 0, the same as a slot that has stored nothing yet.
    const level::Costume costume = level::costumeFor(progressKey ? settings.getInt(*progressKey, 0) : 0);
    canWallSlide = costume.canWallSlide;
    canRope = costume.canRope;
    eng::log("In after slot");

    // 13. Costume, enemies, portals.
    eng::FrameCache& frames = eng::FrameCache::shared();
    costumeBatch = addChild(eng::SpriteBatch::create(eng::format("Pobb_costume_%d.png", costume.number), 29));
    frames.addSpriteFramesWithFile(eng::format("Pobb_costume_%d.plist", costume.number));
    enemyBatch = addChild(eng::SpriteBatch::create("Enemies.png", 29));
    frames.addSpriteFramesWithFile("Enemies.plist");
    portalBatch = addChild(eng::SpriteBatch::create("Portal.png", 29));
    frames.addSpriteFramesWithFile("Portal.plist");
    eng::log("In after batchnodes");

    // 14, 15. The tile set, the guardian, the candles.
    towerLevel = level::isTowerLevel(levelNumber);
    // This has to come before the backdrop, the tint and the clouds, as all three depend on the
    // world it sets.
    addTileSetBatches(levelNumber);

    // 16, 17. Backdrop and the two parallax halves.
    addBackdropAndBackgrounds(static_cast<float>(shift / s));
    // 18. The pictures of the items and effects.
    addItemBatches();

    // 19. Scroll limits and level size.
    const float T = tileSize;
    // The width beyond 480 scaled points: a window of 568 at size factor 1 has 88 to spare, one of
    // 480 has none.
    const float wideExtra = W - 480.f * sizeFactor;
    scrollLimitLeft = towerLevel ? -1.25f * T : -T;
    const float B = towerLevel ? -32.f : (level::isGuardianLevel(levelNumber) ? -251.5f : -259.f);
    // The limits are negative because the world moves left as the player goes right. With T = 27
    // and 88 points to spare an ordinary level stops at -6993 + 88 = -6905: a wider window reaches
    // the level's end sooner. A guardian level stops 7.5 tiles earlier, though its width below
    // stays 299.
    scrollLimitRight = B * T + wideExtra;
    levelWidthTiles = towerLevel ? 48.f : 299.f;
    levelHeightTiles = towerLevel ? 198.f : 16.f;

    // 20, 21. The player and the two rainbows.
    addPlayerAndRainbows();
    // 22. The player's first state.
    resetState();
    // 23. The under-water world starts swimming.
    if (world == 6) {
        // resetState sets this counter to 0, so it can only be started after that call.
        swimFrames = 1;
        player->setColor(kUnderwaterTint);
    }
    // 24. The object arrays, empty.
    mapObjects = eng::Array<eng::Sprite>::create();
    // The arrays must exist before the next two steps: addClouds adds to its array straight away,
    // and the level build follows it.
    enemies = eng::Array<eng::Sprite>::create();
    platforms = eng::Array<eng::Sprite>::create();
    clouds = eng::Array<eng::Sprite>::create();
    projectiles = eng::Array<eng::Sprite>::create();
    debris = eng::Array<eng::Sprite>::create();
    decorations = eng::Array<eng::Sprite>::create();
    waterSurfaces = eng::Array<Waves>::create();
    waterLayers = eng::Array<eng::LayerGradient>::create();
    ropeRings = eng::Array<eng::Sprite>::create();
    portals = eng::Array<eng::Sprite>::create();
    ropeSegments = eng::Array<eng::Sprite>::create();
    // 25. Clouds (worlds 1 and 2 only).
    addClouds();
    // 26. The level from its map.
    makeLevel();
    // 27. What the set-up stored reaches the store now.
    settings.flush();
    return true;
}

// Picks the row of pictures for the level, loads its sheet and batches, and takes the world number
// from the same row, so pictures and world cannot disagree.
void GameScene::addTileSetBatches(int levelNumber) {
    eng::FrameCache& frames = eng::FrameCache::shared();
    world = 0;
    const level::TileSetRow& row = level::tileSetRowFor(levelNumber);
    const eng::Ptr<eng::SpriteBatch> itemBlock = eng::SpriteBatch::create(row.itemBlock, 29);
    const eng::Ptr<eng::SpriteBatch> stone1 = eng::SpriteBatch::create(row.stone[0], 29);
    const eng::Ptr<eng::SpriteBatch> stone2 = eng::SpriteBatch::create(row.stone[1], 29);
    const eng::Ptr<eng::SpriteBatch> stone3 = eng::SpriteBatch::create(row.stone[2], 29);
    const eng::Ptr<eng::SpriteBatch> stoneDebris = eng::SpriteBatch::create(row.stoneDebris, 29);
    const eng::Ptr<eng::SpriteBatch> itemDebris = eng::SpriteBatch::create(row.itemDebris, 29);
    frames.addSpriteFramesWithFile(row.sheet);
    world = row.world;
    itemAniBatch = addChild(itemDebris);
    stoneAniBatch = addChild(stoneDebris);
    stoneBatch1 = addChild(stone1);
    stoneBatch2 = addChild(stone2);
    stoneBatch3 = addChild(stone3);
    itemBlockBatch = addChild(itemBlock);

    if (level::isGuardianLevel(levelNumber)) {
        // Whole-number division gives the picture's number: level 16 loads Guardian2. No member
        // keeps this batch; the layer's child list is its only holder.
        const int guardian = levelNumber / 8;
        addChild(eng::SpriteBatch::create(eng::format("Guardian%d.png", guardian), 29));
        frames.addSpriteFramesWithFile(eng::format("Guardian%d.plist", guardian));
    }
    // The candle frames are registered for every fourth level only (4, 8, 12 and so on), while
    // addItemBatches makes the candle batch for every level.
    if (levelNumber % 4 == 0) frames.addSpriteFramesWithFile("Candle.plist");
}

// The backdrop takes the same upward correction as the overlay and so stays centred in the window.
// The parallax halves do not take it and sink with the layer.
void GameScene::addBackdropAndBackgrounds(float overlayShift) {
    const float W = winWidth, H = winHeight;
    backdrop = addChild(eng::Sprite::createWithSpriteFrameName("Background_2.png"), -2);
    backdrop->setPosition(W / 2, H / 2 + overlayShift);
    // Opaque blending overwrites whatever is behind. The backdrop must therefore be added first
    // among the children at -2, as equal z draws in order of adding; added later, it would hide
    // the halves and the clouds.
    backdrop->setBlendFunc(eng::kBlendOpaque);
    // A layer scaled down shows more of itself: at 0.8 the window spans 1.25 window widths of
    // layer space, so the picture has to be larger.
    backdrop->setScale(layerScale < 1.f ? 1.3f : 1.1f);

    background1 = addChild(eng::Sprite::createWithSpriteFrameName("Background_1_1a.png"), -2);
    background2 = addChild(eng::Sprite::createWithSpriteFrameName("Background_1_1b.png"), -2);
    for (eng::Sprite* b : {background1, background2}) {
        b->setScaleY(1.1f);
        b->setScaleX(1.4f);
    }
    // The content size ignores scaling, so the positions below multiply it by sx and sy. The first
    // half's measures serve for both.
    const eng::Size size = background1->contentSize();
    const float w = size.width, h = size.height;
    const float sx = background1->scaleX(), sy = background1->scaleY();
    switch (world) {
        case 5:
        case 6:
        case 8:
            background1->setPosition(0.f, h * 0.5f * sy);
            // The second half starts one scaled width further on, less half a point, so that the
            // two overlap and no gap shows: w = 500 gives 700 - 0.5 = 699.5.
            background2->setPosition(w * sx - 0.5f, h * 0.5f * sy);
            break;
        case 2:
            // The halves sit 10 picture points lower here, 11 after the vertical scale of 1.1; the
            // default case lowers them by 20, which makes 22.
            background1->setPosition(0.f, (h * 0.5f - 10.f) * sy);
            background2->setPosition(w * sx - 0.5f, (h * 0.5f - 10.f) * sy);
            break;
        case 7:
            // The tower's halves stand one above the other.
            background1->setPosition(W / 2, h * 0.5f * sy);
            // One and a half heights up is the centre of a picture standing on the first: h = 300
            // gives centres at 165 and 495.
            background2->setPosition(W / 2, h * 3.f * 0.5f * sy);
            break;
        default:
            background1->setPosition(0.f, (h * 0.5f - 20.f) * sy);
            background2->setPosition(w * sx - 0.5f, (h * 0.5f - 20.f) * sy);
            break;
    }
}

// These batches are made for every level, whatever its map holds. They are there for their
// textures, which batchSprite cuts into tile-sized sprites.
void GameScene::addItemBatches() {
    heartBatch = addChild(eng::SpriteBatch::create("Pilz.png", 29));
    clockBatch = addChild(eng::SpriteBatch::create("Clock.png", 29));
    jumpHigherBatch = addChild(eng::SpriteBatch::create("Item_jumpHigher.png", 29));
    runFasterBatch = addChild(eng::SpriteBatch::create("Item_runFaster.png", 29));
    invulnerableBatch = addChild(eng::SpriteBatch::create("Item_unverwundbar.png", 29));
    coinBatch = addChild(eng::SpriteBatch::create("Coins.png", 29));
    coneBatch = addChild(eng::SpriteBatch::create("Tannenzapfen.png", 29));
    potBatch = addChild(eng::SpriteBatch::create("GoldKiste.png", 29));
    flagBatch = addChild(eng::SpriteBatch::create("Flag.png", 29));
    lavaBatch = addChild(eng::SpriteBatch::create("Lava.png", 29));
    dustBatch = addChild(eng::SpriteBatch::create("fog.png", 29));
    candleBatch = addChild(eng::SpriteBatch::create("Candle.png", 29));
}

void GameScene::addPlayerAndRainbows() {
    const float T = tileSize;
    const char* idle = level::play::kPlayerPictures[level::play::kFrameIdle];
    player = addChild(eng::Sprite::createWithSpriteFrameName(idle), 4);
    player->setPosition(4.f * T, 3.1f * T);
    // The position marks a point a tenth of the way up the picture, near the feet, so a picture of
    // another height grows mostly upwards.
    player->setAnchorPoint({0.5f, 0.1f});

    startRainbow = addChild(eng::Sprite::create("Rainbow.png"), 0);
    startRainbow->setPosition(3.8f * T, 9.f * T);
    startRainbow->setScaleX(-1.f);

    goalRainbow = addChild(eng::Sprite::create("Rainbow.png"), 0);
    // The limits of step 19 must be set by now. Outside the tower the spare width added here
    // cancels the one inside scrollLimitRight, so the goal is at a fixed tile on every window: 259
    // + 14.1 = 273.1 tiles, or 265.6 in a guardian level.
    if (towerLevel)
        goalRainbow->setPosition(46.1f * T, 184.9f * T);
    else
        goalRainbow->setPosition(
            static_cast<float>(-double(scrollLimitRight) + 14.1 * T + (winWidth - 480.f * sizeFactor)),
            static_cast<float>(8.9 * T));
}

// Covers the state of one try only. The costume's abilities, the world, the scroll limits and the
// geometry were set earlier in init and must not be cleared here.
void GameScene::resetState() {
    moveState = level::play::kOnGround;
    rising = false;
    airborne = true;
    jumpHeld = false;
    jumpButtonDown = false;
    leftPadDown = false;
    blockBreakLock = true;
    wallLeft = wallRight = false;
    onPlatform = false;
    steerLocked = false;
    idleFrames = 0;
    swimFrames = 0;
    runSpeedRight = runSpeedLeft = 0.f;
    animFrames = 25.f;
    fallSpeed = 0.f;
    jumpImpulse = 0.f;
    jumpFactor = 42.f;
    for (int& p : tileProbes) p = 0;
    moveX = moveY = lastMoveX = 0.f;
    jumpFrames = 0;
    invulnerableFrames = 0;
    ropeTarget = -1;
    hiddenModeStep = 0;
    hiddenMode = false;
    slopeState = 0;
    ropeAngularSpeed = 0.f;
    hookLength = 0.f;
    onRope = false;
    inPortal = false;
    runFasterFrames = jumpHigherFrames = 0;
    ghostState = 0;
    carryOffset = {};
    // This has to match the picture addPlayerAndRainbows created the player with.
    playerFrame = level::play::kFrameIdle;
    projectileTag = 1;
    // A fixed sixtieth of a second, since the frame step does not read the real time.
    frameStep = 1.f / 60.f;
    // An x far outside the level: 299 tiles of 27 points end at 8073.
    checkpointPos = {99999.f, 0.f};
    levelFinished = false;
    deathSequenceRun = false;
    bossFightStarted = false;
    startMode = 0;
    lastBlockTile = 0;
    cameraOffsetY = 0.f;
}

void GameScene::addClouds() {
    if (world != 1 && world != 2) return;
    static const float kStart[4] = {30.f, 50.f, 40.f, 50.f};
    // The clouds' height band is 30 % of the window, cut to a whole number: 96 for a height of
    // 320. A band of 0 is caught below, as a remainder by 0 is undefined.
    const int band = static_cast<int>(0.3 * winHeight);
    for (int i = 0; i < 4; ++i) {
        const int pick = static_cast<int>(eng::random() % 3u) + 1;
        eng::Ptr<eng::Sprite> cloud = eng::Sprite::createWithSpriteFrameName(eng::format("Cloud_%d.png", pick));
        const double r = band > 0 ? static_cast<double>(eng::random() % static_cast<uint32_t>(band)) : 0.0;
        // Window coordinates become layer coordinates by dividing by the scale and adding the
        // left-edge offset. At W = 480 and s = 0.8 the first cloud gets 30 / 0.8 - 60 = -22.5,
        // which shows at 30 on the screen. The fourth starts at 480 + 50, just beyond the right
        // edge.
        cloud->setPosition((winWidth / 3.f * static_cast<float>(i) + kStart[i]) / layerScale + zoomOffsetX,
                           static_cast<float>((0.7 * winHeight + r) / layerScale));
        clouds->add(cloud);
        addChild(cloud, -2);
    }
}

eng::Ptr<eng::Sprite> GameScene::batchSprite(eng::SpriteBatch* batch) const {
    // The tile size must be known, so this is of use only after step 6 of init. A missing batch
    // passes on a null texture instead of being dereferenced.
    return eng::Sprite::createWithTexture(batch ? batch->texture() : nullptr, eng::Rect(0, 0, tileSize, tileSize));
}
