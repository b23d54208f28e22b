// The level scene's set-up and lifecycle: the window table, the costume, the
// level number's range, first state, start modes, the shared pointer, the
// graphics routes and the sounds of the build.
#include <algorithm>
#include <cmath>

#include "app/graphics_level.h"
#include "app/java_bridge.h"
#include "app/live_scene.h"
#include "eng/scheduler.h"
#include "level_scene_fixture.h"
#include "menu/menu_scene.h"
#include "world_map/world_level_scene.h"

namespace level_test {
namespace {

using pack::Layer;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class LevelSetup : public LevelSceneTest {};

// The try most tests start from: level 1 in a window of the given size, with the rest left at the
// defaults of Try. Tests change single fields before building.
Try window(float w, float h) {
    Try t;
    t.level = 1;
    t.width = w;
    t.height = h;
    return t;
}

TEST_F(LevelSetup, WindowTable) {
    struct Case {
        float w, h;
        float s, k, T, zoomX, zoomY, layerY;
        bool logs1200;
    };
    // The zoom columns follow from size and scale. At 800 x 480 and 1.5, zoomX is (800 - 800 /
    // 1.5) / 2 = 133.333 and zoomY is 480 / 1.5 - 480 = -160. In the two largest windows layerY is
    // half the vertical shift, enlarged: 280 * 1.5 = 420 and 400 * 1.5 * 1.55 = 930.
    const Case cases[] = {
        {480, 320, 1.f, 1, 27, 0.f, 0.f, 0.f, false},
        {800, 480, 1.5f, 1, 27, 133.333f, -160.f, 106.667f, false},
        {1280, 800, 1.25f, 2, 54, 128.f, -160.f, 80.f, false},
        {1920, 1200, 1.875f, 2, 54, 448.f, -560.f, 420.f, true},        // shift x 1.5
        {2560, 1440, 2.25f, 2, 54, 711.111f, -800.f, 930.f, true},      // x 1.5 x 1.55
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)));
        GameScene* g = build(plainMap(), window(c.w, c.h));
        ASSERT_TRUE(g);
        EXPECT_EQ(g->winWidth, c.w);
        EXPECT_EQ(g->winHeight, c.h);
        EXPECT_FLOAT_EQ(g->layerScale, c.s);
        EXPECT_EQ(g->sizeFactor, c.k);
        EXPECT_EQ(g->wideScreen, c.k == 2);
        // The window's width against 960 for the large tiles and 480 for the small ones: 1280
        // gives 1.333, 800 gives 1.667.
        EXPECT_FLOAT_EQ(g->widthRatio, c.w / (c.k == 2 ? 960.f : 480.f));
        EXPECT_EQ(g->tileSize, c.T);
        // One unit is a 27th of a tile, so it is 1 with 27-pixel tiles and 2 with 54-pixel ones.
        EXPECT_EQ(g->unit, c.T / 27);
        EXPECT_NEAR(g->zoomOffsetX, c.zoomX, 1e-3);
        EXPECT_NEAR(g->zoomOffsetY, c.zoomY, 1e-3);
        EXPECT_FLOAT_EQ(g->scale(), c.s);
        EXPECT_NEAR(g->positionX(), 0.f, 1e-4);
        EXPECT_NEAR(g->positionY(), c.layerY, 1e-3);
        EXPECT_EQ(logged("Aufloesung 1200"), c.logs1200 ? 1u : 0u);
        // The overlay keeps its own scale and place on the screen.
        const eng::Affine t = g->gui->nodeToWorldTransform();
        // The overlay is a child of the scaled and shifted layer, so it has to undo both. Its
        // transform to the screen must come out as the identity: a and d one, all the rest zero.
        EXPECT_NEAR(t.a, 1.f, 1e-5);
        EXPECT_NEAR(t.d, 1.f, 1e-5);
        EXPECT_NEAR(t.b, 0.f, 1e-5);
        EXPECT_NEAR(t.c, 0.f, 1e-5);
        EXPECT_NEAR(t.tx, 0.f, 1e-2);
        EXPECT_NEAR(t.ty, 0.f, 1e-2);
        EXPECT_EQ(g->gui->zOrder(), 6);
        EXPECT_EQ(g->gui->parent(), g);
        // The backdrop sits at the window's centre on the screen.
        const eng::Vec2 centre = g->backdrop->convertToWorldSpace(
            {g->backdrop->contentSize().width / 2, g->backdrop->contentSize().height / 2});
        EXPECT_NEAR(centre.x, c.w / 2, 1e-2);
        EXPECT_NEAR(centre.y, c.h / 2, 1e-2);
        // The scroll limits widen by the zoom term.
        const float d = (c.w - c.w / c.s) * 0.5f;
        // Worked for 800 x 480: d is 133.33, so the left limit is -27 + 133.33 = 106.33 and the
        // right one is -6993 + 320 - 133.33 = -6806.33. At 480 x 320 d is zero, and the limits are
        // -27 and -6993.
        EXPECT_NEAR(g->scrollLimitLeft, -c.T + d, 1e-2);
        EXPECT_NEAR(g->scrollLimitRight, -259.f * c.T + (c.w - 480.f * c.k) - d, 1e-2);
        EXPECT_NEAR(g->goalRainbow->positionX(), 273.1f * c.T, 1e-2);
    }
}

TEST_F(LevelSetup, FirstStateAndPieces) {
    GameScene* g = build(plainMap(), window(480, 320));
    ASSERT_TRUE(g);
    const float T = g->tileSize;
    EXPECT_EQ(g->moveState, 1);
    EXPECT_TRUE(g->airborne);
    EXPECT_FALSE(g->rising);
    EXPECT_TRUE(g->blockBreakLock);
    EXPECT_EQ(g->animFrames, 25.f);
    EXPECT_EQ(g->jumpFactor, 42.f);
    EXPECT_EQ(g->ropeTarget, -1);
    EXPECT_EQ(g->playerFrame, 1);
    EXPECT_EQ(g->projectileTag, 1);
    EXPECT_FLOAT_EQ(g->frameStep, 1.f / 60.f);
    EXPECT_EQ(g->swimFrames, 0);
    // plainMap has no checkpoint marker, so the point stays at this far-off value and takes the
    // flag with it.
    EXPECT_EQ(g->checkpointPos, eng::Vec2(99999.f, 0.f));
    // The map built here is only 20 x 18 tiles, so these two numbers come from the level number
    // and not from the map file.
    EXPECT_EQ(g->levelWidthTiles, 299.f);
    EXPECT_EQ(g->levelHeightTiles, 16.f);
    EXPECT_EQ(g->world, 1);
    EXPECT_FALSE(g->towerLevel);
    // The stored graphics level applies at the end of the build.
    EXPECT_EQ(g->performanceLevel, 3);
    EXPECT_TRUE(eng::Settings::shared().getBool("inGame", false));

    EXPECT_EQ(g->player->zOrder(), 4);
    EXPECT_EQ(g->player->anchorPoint(), eng::Vec2(0.5f, 0.1f));
    EXPECT_EQ(g->backdrop->zOrder(), -2);
    EXPECT_EQ(g->backdrop->blendFunc(), eng::kBlendOpaque);
    EXPECT_FLOAT_EQ(g->backdrop->scale(), 1.1f);
    EXPECT_FLOAT_EQ(g->background1->scaleX(), 1.4f);
    EXPECT_FLOAT_EQ(g->background1->scaleY(), 1.1f);
    const eng::Size bg = g->background1->contentSize();
    EXPECT_EQ(g->background1->position(), eng::Vec2(0.f, (bg.height * 0.5f - 20.f) * 1.1f));
    // The second picture starts half a pixel before the scaled first one ends, so the two overlap
    // slightly instead of leaving a gap.
    EXPECT_EQ(g->background2->position(), eng::Vec2(bg.width * 1.4f - 0.5f, (bg.height * 0.5f - 20.f) * 1.1f));
    EXPECT_EQ(g->startRainbow->position(), eng::Vec2(3.8f * T, 9.f * T));
    EXPECT_EQ(g->startRainbow->scaleX(), -1.f);
    // The product is formed in double and then rounded once. Writing 8.9f would round twice and
    // could miss an exact comparison.
    EXPECT_EQ(g->goalRainbow->positionY(), static_cast<float>(8.9 * T));
    EXPECT_EQ(g->clouds->count(), 4);
    for (const eng::Ptr<eng::Sprite>& cloud : *g->clouds) {
        EXPECT_EQ(cloud->zOrder(), -2);
        // The clouds' heights are checked as a range, the top 30 percent of the window: 224 up to,
        // but not including, 320.
        EXPECT_GE(cloud->positionY(), 0.7f * 320.f);
        EXPECT_LT(cloud->positionY(), 320.f);
    }
    // Sprites that are no level objects keep zero records.
    for (eng::Sprite* s : {g->player, g->startRainbow, g->goalRainbow, g->background1, g->backdrop}) {
        const eng::GameObjectRecord& r = *s;
        EXPECT_EQ(r.objKind, 0.f);
        EXPECT_EQ(r.objSpeed, 0.f);
        EXPECT_EQ(r.objPhase, 0.f);
        EXPECT_EQ(r.objIndex, 0);
        EXPECT_EQ(r.objFlag, 0);
        EXPECT_EQ(r.objItemType, 0);
        EXPECT_EQ(r.objVelX, 0.f);
        EXPECT_EQ(r.objVelY, 0.f);
    }
    // The flag shows the second of its eight cells, one pixel narrower.
    const eng::Texture* flagPicture = g->flagBatch->texture();
    ASSERT_TRUE(flagPicture);
    const float cell = flagPicture->pixelsWide() / 8.f;
    EXPECT_EQ(g->checkpointFlag->textureRect(), eng::Rect(cell, 0, cell - 1, float(flagPicture->pixelsHigh())));
    EXPECT_EQ(g->checkpointFlag->objKind, 3.f);
    EXPECT_EQ(g->checkpointFlag->parent(), g->tileMap);
    EXPECT_EQ(g->checkpointFlag->zOrder(), 10);
    // The flag stands 21 pixels to the right of the checkpoint point, even while that point is
    // still the far-off one.
    EXPECT_EQ(g->checkpointFlag->position(), eng::Vec2(99999.f + 21.f, 0.f));
    // The rope: thirty segments and the hook far off.
    EXPECT_EQ(g->ropeSegments->count(), 30);
    EXPECT_EQ(g->ropeHook->position(), eng::Vec2(99999.f, 0.f));
    // The frame step and the 0.07 s beat run.
    EXPECT_TRUE(eng::Director::instance().scheduler().isUpdateScheduled(g));
    EXPECT_TRUE(g->isScheduled(&GameScene::Animation));
    // The twelve arrays exist.
    EXPECT_TRUE(g->projectiles && g->debris && g->waterLayers && g->waterSurfaces);
    // The batches' pictures are kept in 32 bits.
    EXPECT_EQ(g->coinBatch->texture()->pixelFormat(), eng::PixelFormat::RGBA8888);
}

TEST_F(LevelSetup, UnderwaterWorldStartsSwimmingTintedWithoutClouds) {
    Try t = window(480, 320);
    t.level = 30;
    GameScene* g = build(plainMap(), t);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->world, 6);
    // An ordinary level starts with zero here, so a non-zero value means that the player is
    // already swimming.
    EXPECT_EQ(g->swimFrames, 1);
    EXPECT_EQ(g->player->color(), eng::Color3B(221, 227, 230));
    // The array exists but is empty; code that walks the clouds must cope with that.
    EXPECT_EQ(g->clouds->count(), 0);
}

TEST_F(LevelSetup, CostumeFollowsTheSlotsProgress) {
    struct Case {
        int highest, costume;
        bool wallSlide, rope;
    };
    // The level played stays 1 in all three cases. Only the highest level reached changes, so the
    // costume and the two abilities must come from the slot's progress.
    for (const Case& c : {Case{1, 1, false, false}, Case{24, 2, false, false}, Case{33, 4, true, true}}) {
        Try t = window(480, 320);
        t.highestLevel = c.highest;
        GameScene* g = build(plainMap(), t);
        ASSERT_TRUE(g);
        // The textures are compared by pointer: the batch must use the very object that the cache
        // holds under that name.
        EXPECT_EQ(g->costumeBatch->texture(),
                  eng::TextureCache::shared().textureForName("Pobb_costume_" + std::to_string(c.costume) + ".png"));
        EXPECT_EQ(g->canWallSlide, c.wallSlide);
        EXPECT_EQ(g->canRope, c.rope);
    }
}

TEST_F(LevelSetup, LevelNumbersOutsideTheTable) {
    // No "currentLevel": played as level 1.
    Try t = window(480, 320);
    // The fixture writes its map as Level0.tmx for this try, a name the level is not expected to
    // load.
    t.level = 0;
    pack::LevelFixture level1 = plainMap(30);
    level1.set(Layer::Info, 20, 10, level::tile::kCoin);
    {
        // The map is found under level 1's name.
        Try one = t;
        one.level = 1;
        // Run only for its side effect: it leaves Level1.tmx in the scratch folder, which stays in
        // place until the test ends. The next build finds that file there.
        build(level1, one);
    }
    // This map has no coin. If the coin turns up below, the level really loaded level 1's file and
    // not the one written for number 0.
    GameScene* g = build(plainMap(), t);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->gui->levelNumber, 1);
    // The overlay too is built for level 1: no guardian bar, its card reads 01.
    EXPECT_EQ(g->gui->wizardBalkenFrame, nullptr);
    EXPECT_EQ(g->gui->cardLevelLabel->string(), "01");
    EXPECT_EQ(g->world, 1);
    EXPECT_EQ(g->mapObjects->count(), 1);  // level 1's map, with its coin
    EXPECT_EQ(logged("Level1.tmx"), 2u) << logText();
    EXPECT_EQ(logged("is no level"), 1u);

    // Above 64: level 64's map and table row.
    t.level = 65;
    g = build(plainMap(48, 198), t);
    ASSERT_TRUE(g);
    // The overlay keeps the number as stored, while the map and the world come from level 64.
    EXPECT_EQ(g->gui->levelNumber, 65);
    EXPECT_EQ(g->world, 7);
    EXPECT_EQ(g->tileMap->mapSize(), eng::Size(48, 198));
    // build clears the log before it makes the scene, so this counts the message of this build
    // alone.
    EXPECT_EQ(logged("is no level"), 1u);
}

TEST_F(LevelSetup, LevelSuccessReportUsesSlotAsProgress) {
    std::vector<std::string> calls;
    // The sink stores calls into a local vector through a reference, so the previous one has to be
    // put back before the test returns.
    bridge::Sink previous = bridge::setSink([&](const bridge::JavaCall& c) {
        // Each call becomes one line, the method and then its arguments separated by spaces, so a
        // whole call can be compared as text.
        std::string line = c.method;
        for (const char* a : c.args) line += std::string(" ") + (a ? a : "null");
        calls.push_back(line);
    });
    eng::Settings& s = eng::Settings::shared();
    Try t = window(480, 320);
    t.highestLevel = 7;  // slot A
    // The settings are set by build(); the report's keys go in through a first build.
    build(plainMap(), t);
    calls.clear();
    // These keys must be set after build, because it starts a fresh settings store and would drop
    // them. For the same reason the next scenes are made with GameScene::scene() directly.
    s.setInt("SuccessLevelActive", 1);
    s.setInt("SuccessLevelZwei", 5);
    // The current slot is now 2, yet the report is still expected to carry 7, the progress stored
    // for slot A.
    s.setInt("currentSlot", 2);
    eng::Ptr<eng::Scene> again = GameScene::scene();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "sendLevelSuccessAnalytics 7"), calls.end());
    // The reported progress is written back. That is what keeps the second scene quiet: 7 has
    // already been reported.
    EXPECT_EQ(s.getInt("SuccessLevelZwei", 0), 7);
    calls.clear();
    again = GameScene::scene();  // nothing new reached
    // rfind with position 0 only matches at the start of the line, so this counts calls of that
    // method whatever their argument.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& l) { return l.rfind("sendLevelSuccessAnalytics", 0) == 0; }),
              0);
    bridge::setSink(previous);
}

TEST_F(LevelSetup, PreloadsTheFortyThreeSoundsInOrder) {
    GameScene* g = build(plainMap(), window(480, 320));
    ASSERT_TRUE(g);
    std::vector<std::string> preloads;
    for (const eng::AudioEvent& e : audio_->events(eng::AudioEvent::Kind::PreloadEffect)) preloads.push_back(e.file);
    const std::vector<std::string> level = {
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
    // Looks for the level's first sound and compares the run that starts there, so preloads before
    // or after the run do not matter.
    const auto first = std::find(preloads.begin(), preloads.end(), level.front());
    // If the first sound is missing, the iterator is at the end and the distance is zero. Stopping
    // here keeps the range below from running past the vector.
    ASSERT_GE(preloads.end() - first, long(level.size()));
    EXPECT_EQ(std::vector<std::string>(first, first + long(level.size())), level);
}

// ---- start modes -----------------------------------------------------------------------

struct Placed {
    eng::Vec2 player, map, flag, startRainbow, goalRainbow, platform;
    float cameraOffsetY;
    float facing;
};

// Reads the first platform without checking, so every map used with it needs at least one platform
// marker.
Placed placedOf(GameScene* g) {
    return {g->player->position(),       g->tileMap->position(),       g->checkpointFlag->position(),
            g->startRainbow->position(), g->goalRainbow->position(),    g->platforms->at(0)->position(),
            g->cameraOffsetY,            g->player->scaleX()};
}

// The tolerances allow for float rounding: with coordinates of several thousand pixels,
// neighbouring float values lie about 0.0005 apart, and shifts add up. Facing is 1 or -1 and is
// compared exactly.
void expectPlaced(const Placed& got, const Placed& want) {
    EXPECT_NEAR(got.player.x, want.player.x, 1e-3);
    EXPECT_NEAR(got.player.y, want.player.y, 1e-3);
    EXPECT_NEAR(got.map.x, want.map.x, 1e-3);
    EXPECT_NEAR(got.map.y, want.map.y, 1e-3);
    EXPECT_NEAR(got.flag.x, want.flag.x, 1e-3);
    EXPECT_NEAR(got.flag.y, want.flag.y, 1e-2);
    EXPECT_NEAR(got.startRainbow.x, want.startRainbow.x, 1e-2);
    EXPECT_NEAR(got.startRainbow.y, want.startRainbow.y, 1e-2);
    EXPECT_NEAR(got.goalRainbow.x, want.goalRainbow.x, 1e-2);
    EXPECT_NEAR(got.goalRainbow.y, want.goalRainbow.y, 1e-2);
    EXPECT_NEAR(got.platform.x, want.platform.x, 1e-3);
    EXPECT_NEAR(got.platform.y, want.platform.y, 1e-2);
    EXPECT_NEAR(got.cameraOffsetY, want.cameraOffsetY, 1e-2);
    EXPECT_EQ(got.facing, want.facing);
}

TEST_F(LevelSetup, StartModesOnAnOrdinaryLevel) {
    pack::LevelFixture map = plainMap(300);
    map.set(Layer::Info, 100, 12, level::tile::kCheckpoint);  // checkpoint at (100.5 T, 5.5 T)
    map.set(Layer::Info, 50, 8, level::tile::kPlatformAcross);
    // The values of a 480-pixel window, for which the fixture chooses 27-pixel tiles.
    const float T = 27, u = 1;
    const eng::Vec2 cp(100.5f * T, 5.5f * T);
    // The start marker of plainMap is in column 3, row 15. The player is a child of the layer, so
    // one tile comes off x, giving (54, 55.35).
    const eng::Vec2 scanStart(3 * T - T, (17 - 15 + 0.05f) * T);
    const eng::Vec2 platform(50.5f * T - T, 9.5f * T);
    const eng::Vec2 start(3.8f * T, 9 * T), goal(273.1f * T, 8.9f * T);
    // Starting further on is done by moving the world left by shiftX while the player stays near
    // the window's left side. The flag only needs a lift, since it hangs on the map and moves with
    // it.
    struct Case {
        int mode;
        eng::Vec2 player;
        float shiftX;
        float flagLift;
    };
    // Mode 1: 2713.5 - 250 rounds half away from zero to 2464.
    const Case cases[] = {
        {0, scanStart, 0, 0},
        {1, {180 * u, cp.y - 12 * u}, 2464, 40 * u},
        {2, {180 * u, 8.08f * T}, 6640, 40 * u},
        {5, {180 * u, cp.y - 12 * u}, 2464, 40 * u},  // any other value counts as 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        Try t = window(480, 320);
        t.level = 1;
        t.checkPoint = c.mode;
        GameScene* g = build(map, t);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->startMode, c.mode);
        const eng::Vec2 s(c.shiftX, 0);
        // Rainbows and platform are children of the layer and must be shifted one by one, which is
        // why each of them takes the same s as the map.
        expectPlaced(placedOf(g), {c.player, eng::Vec2(-T, 0) - s, cp + eng::Vec2(21 * u, c.flagLift), start - s,
                                   goal - s, platform - s, 0.f, 1.f});
        if (c.mode == 2) {
            // Backgrounds take a tenth and wrap: 0 - 664 lies left of -0.5 W, so it jumps 2 W - 1 right.
            const float W = g->background1->contentSize().width * 1.4f;
            EXPECT_NEAR(g->background1->positionX(), -664.f + 2 * W - 1, 1e-3);
            // The second picture starts at W - 0.5 and is moved by the same 664, but it does not
            // wrap, so the two change places.
            EXPECT_NEAR(g->background2->positionX(), W - 0.5f - 664.f, 1e-3);
        }
    }
}

// Rows below 17 come out at negative heights when counted from the fixed base: the checkpoint in
// row 101 gives (17 - 101 + 0.5) * 27 = -2254.5.
pack::LevelFixture towerMap() {
    pack::LevelFixture map = plainMap(48, 198);
    map.set(Layer::Info, 24, 101, level::tile::kCheckpoint);
    map.set(Layer::Info, 10, 150, level::tile::kPlatformAcross);
    return map;
}

TEST_F(LevelSetup, StartModesOnTheTowers) {
    const float T = 27, u = 1;
    const eng::Vec2 cp(24.5f * T, (17 - 101 + 0.5f) * T);
    // The lift that brings the tower's objects back up: 182 * 27 = 4914. The flag's height becomes
    // -2254.5 + 4914 = 2659.5 and the platform's -3577.5 + 4914 = 1336.5.
    const eng::Vec2 tower(0, 182 * T);
    const eng::Vec2 scanStart(3 * T - T, (17 - 195 + 0.05f) * T);
    const eng::Vec2 platform = eng::Vec2(10.5f * T - T, (17 - 150 + 0.5f) * T) + tower;
    const eng::Vec2 start(3.8f * T, 9 * T), goal(46.1f * T, 184.9f * T);
    const eng::Vec2 flag = cp + eng::Vec2(21 * u, 0) + tower;
    // flagMove and startMove are what a case adds beyond the shift common to all. In level 15,
    // mode 0, the start rainbow's extra 4133.5 cancels that shift, leaving it 1.7 tiles above its
    // usual height, at 10.7 tiles.
    struct Case {
        int level, mode;
        eng::Vec2 player;
        float facing;
        eng::Vec2 shift;  // X rounded, Y
        eng::Vec2 flagMove, startMove;
    };
    // The checkpoint's x is 661.5, so the rounded shifts are 661.5 - 280 = 381.5 to 382 and 661.5
    // - 290 = 371.5 to 372, as std::round takes halves away from zero.
    const Case cases[] = {
        {15, 0, {100 * u, 5 * T}, 1, {0, 4133.5f * u}, {0, 0}, {-2 * T, 4133.5f * u + 1.7f * T}},
        {15, 1, {300 * u, 5 * T}, -1, {std::round(cp.x - 280 * u), 1946 * u}, {0, 40 * u}, {0, 0}},
        {64, 0, scanStart, 1, {0, 0}, {0, 0}, {0, 0}},
        {64, 1, {300 * u, 5 * T}, -1, {std::round(cp.x - 280 * u), 1946 * u}, {0, 40 * u}, {0, 0}},
        {64, 2, {180 * u, 5 * T}, 1, {std::round(cp.x - 290 * u), 4781 * u}, {0, 40 * u}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " mode " + std::to_string(c.mode));
        Try t = window(480, 320);
        t.level = c.level;
        t.checkPoint = c.mode;
        GameScene* g = build(towerMap(), t);
        ASSERT_TRUE(g);
        EXPECT_TRUE(g->towerLevel);
        EXPECT_EQ(g->levelWidthTiles, 48.f);
        EXPECT_EQ(g->levelHeightTiles, 198.f);
        // cameraOffsetY is the vertical shift with its sign turned, so a world moved down by
        // 4133.5 leaves an offset of -4133.5.
        expectPlaced(placedOf(g), {c.player, eng::Vec2(-T, 0) - c.shift, flag + c.flagMove,
                                   start + c.startMove - c.shift, goal - c.shift, platform - c.shift, -c.shift.y,
                                   c.facing});
        // The map's objects rise with the tower shift; marker points do not.
        EXPECT_EQ(g->scrollLimitLeft, -1.25f * T);
        EXPECT_EQ(g->scrollLimitRight, -32.f * T);
    }
}

// ---- lifecycle -------------------------------------------------------------------------

TEST_F(LevelSetup, SetUpClearsTheOtherScenesPointers) {
    eng::Ptr<MenuScene> menu = MenuScene::create();
    eng::Ptr<WorldLevelScene> worldMap = WorldLevelScene::create();
    // The map's own set-up clears the title's pointer: both are live here.
    scenes::setLive(scenes::Live::title, menu.get());
    eng::Ptr<Waves> oldWater = Waves::wavesWithBounds(eng::Rect(0, 0, 54, 54));
    // All three pointers must be set beforehand, or the null checks at the end would pass without
    // the level having cleared anything.
    ASSERT_TRUE(MenuScene::sharedInstance() && WorldLevelScene::sharedInstance() && Waves::sharedInstance());
    // A map with water would make a new Waves, and its pointer would hide whether the old one had
    // been cleared.
    GameScene* g = build(plainMap(), window(480, 320));  // no water in it
    ASSERT_TRUE(g);
    EXPECT_EQ(GameScene::sharedInstance(), g);
    EXPECT_EQ(MenuScene::sharedInstance(), nullptr);
    EXPECT_EQ(WorldLevelScene::sharedInstance(), nullptr);
    EXPECT_EQ(Waves::sharedInstance(), nullptr);
}

TEST_F(LevelSetup, SharedPointerFollowsTheLiveLayer) {
    GameScene* first = build(plainMap(), window(480, 320));
    ASSERT_TRUE(first);
    EXPECT_EQ(GameScene::sharedInstance(), first);

    // A retry builds the next layer before the old one goes: the old one's
    // end must leave the new pointer alone.
    eng::Ptr<eng::Scene> next = GameScene::scene();
    // The shared pointer moves on as soon as the new layer is built, before the director has
    // switched scenes.
    GameScene* second = GameScene::sharedInstance();
    ASSERT_NE(second, first);
    eng::Director::instance().replaceScene(next.get());
    // The step lets the director carry out the replacement; dropping scene_ then gives up the
    // fixture's own hold, so that the old layer can be destroyed.
    eng::HeadlessDriver().step(1);
    scene_ = nullptr;
    EXPECT_EQ(logged("!!!!!!!!!!!!!!!DEALLOC GAMESCENE!!!!!!!!!!!!!!"), 1u) << logText();
    EXPECT_EQ(GameScene::sharedInstance(), second);

    eng::Director::reset();
    // The director and this pointer both hold the second scene. The layer ends only when both have
    // let go, and its end clears the shared pointer because it is still its own.
    next = nullptr;
    EXPECT_EQ(GameScene::sharedInstance(), nullptr);
    EXPECT_EQ(logged("!!!!!!!!!!!!!!!DEALLOC GAMESCENE!!!!!!!!!!!!!!"), 2u);

    build(plainMap(), window(480, 320));
    // This clears the pointer only; the level itself is still running.
    GameScene::setSharedInstanceNULL();
    EXPECT_EQ(GameScene::sharedInstance(), nullptr);
}

class FailingLayer : public eng::Layer {
public:
    // Counts the objects in existence, so the test can see that a failed layer was destroyed and
    // not merely left out of the result.
    static int alive;
    FailingLayer() { ++alive; }
    ~FailingLayer() override { --alive; }
    bool init() override { return false; }
};
int FailingLayer::alive = 0;

TEST_F(LevelSetup, ALayerThatFailsToInitialiseMakesNoScene) {
    eng::Ptr<FailingLayer> layer = scenes::createLayer<FailingLayer>();
    EXPECT_EQ(layer, nullptr);
    EXPECT_EQ(FailingLayer::alive, 0);  // the half-built layer is gone
    // A null layer must give a null scene, so a failed set-up can be passed straight on.
    EXPECT_EQ(scenes::sceneHolding(layer), nullptr);
}

TEST_F(LevelSetup, GraphicsEntriesReachTheLiveLevelFirst) {
    pack::LevelFixture map = plainMap();
    map.fill(Layer::Waterbridge, 8, 10, 3, 1, level::tile::kWaterSurface);
    GameScene* g = build(map, window(480, 320));
    ASSERT_TRUE(g);
    ASSERT_EQ(g->waterSurfaces->count(), 1);
    eng::Ptr<WorldLevelScene> mapLayer = WorldLevelScene::create();  // live too, but second
    // Making the map layer removed the level's pointer. Setting it again makes both live, the
    // state in which the order of the two matters.
    scenes::setLive(scenes::Live::level, g);  // the map's set-up cleared it
    handGraphicsLevel(2);
    EXPECT_EQ(g->performanceLevel, 2);
    // The new level must travel on from the layer to its water surface; the three neighbouring
    // tiles make just one.
    EXPECT_EQ(g->waterSurfaces->at(0)->graphicsLevel, 2);
    EXPECT_EQ(eng::Settings::shared().getInt("performanceLevel", 0), 2);

    GameScene::setSharedInstanceNULL();
    handGraphicsLevel(4);
    // Without the shared pointer the level is out of reach and keeps its 2, while the setting is
    // still stored.
    EXPECT_EQ(g->performanceLevel, 2);
    EXPECT_EQ(eng::Settings::shared().getInt("performanceLevel", 0), 4);
}

TEST_F(LevelSetup, StoredGraphicsLevelShowsAndHidesTheExtras) {
    struct Case {
        int level;
        bool backgrounds, extras;  // extras: clouds and decorations
    };
    // 0 is no graphics level: what the build made stays shown.
    const Case cases[] = {{1, false, false}, {2, false, true}, {3, true, true}, {4, true, true}, {0, true, true}};
    pack::LevelFixture map = plainMap();
    map.set(Layer::Info, 6, 15, level::tile::kGrass1);
    for (const Case& c : cases) {
        SCOPED_TRACE("graphics level " + std::to_string(c.level));
        Try t = window(480, 320);
        t.graphicsLevel = c.level;
        GameScene* g = build(map, t);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->performanceLevel, c.level);
        EXPECT_EQ(g->background1->isVisible(), c.backgrounds);
        EXPECT_EQ(g->background2->isVisible(), c.backgrounds);
        // Hidden clouds are still in the array, so a lower graphics level changes visibility and
        // not the number of sprites.
        ASSERT_EQ(g->clouds->count(), 4);
        for (const eng::Ptr<eng::Sprite>& cloud : *g->clouds) EXPECT_EQ(cloud->isVisible(), c.extras);
        ASSERT_EQ(g->decorations->count(), 1);
        EXPECT_EQ(g->decorations->at(0)->isVisible(), c.extras);
    }
}

TEST_F(LevelSetup, MissingMapBuildsAnEmptyLevel) {
    Try t = window(480, 320);
    t.level = 3;
    // This build is needed first: it prepares the folder and the settings. The map is then deleted
    // and the scene made directly, since another build would write the file again.
    build(plainMap(), t);
    std::filesystem::remove(dir_ + "/27/Level3.tmx");
    eng::Ptr<eng::Scene> s = GameScene::scene();
    ASSERT_TRUE(s);
    GameScene* g = GameScene::sharedInstance();
    EXPECT_EQ(g->tileMap->mapSize(), eng::Size(0, 0));
    // Without a map file the layer pointers are null, so code that reads tiles has to check them
    // first.
    EXPECT_EQ(g->itemsLayer, nullptr);
    EXPECT_EQ(g->mapObjects->count(), 0);
    EXPECT_EQ(logged("no level map"), 1u);
}

}  // namespace
}  // namespace level_test
