// Each level map's style and decorations, the world map's clouds, and
// their motion frame by frame, with the engine's random source seeded.
#include <algorithm>
#include <cmath>

#include "map_fixture.h"

namespace {

// Opens level maps and the world map from known slot values and compares what stands on them with
// tables and formulas written out here. Level maps come from levelMapOf, the world map from
// open(0). Both hand back a running map whose first frame is not yet stepped, so the values of
// construction can be read before driver.step moves anything. Tests that foretell random choices
// seed the source, draw the numbers in the map's own order, then seed it again before opening.
// Loops over several maps or windows reset the director at the start of each round.
class MapDecorations : public MapTest {
protected:
    // The level map of world w, page 1, as the way back from its first level opens it.
    WorldLevelScene* levelMapOf(int world) {
        setInt("AtempLevel", 64);
        // World 3 gives 8 * 3 - 7 = 17, the first of its eight levels. Both values must be stored
        // before open, because the map picks its world and page while it is built.
        setInt("currentLevel", 8 * world - 7);
        return open(2);
    }
    static int decorationCount(const WorldLevelScene* map) {
        // The sprite slots are a fixed array in which unused places stay null, so the filled ones
        // are counted instead of taking the array's length.
        return static_cast<int>(std::count_if(std::begin(map->decorationSprites), std::end(map->decorationSprites),
                                              [](const eng::Sprite* s) { return s != nullptr; }));
    }
    static int arrayCount(const WorldLevelScene* map, int which) {
        // A world without this kind of decoration may have no array at all; a null one counts as
        // 0, so the table can state plain numbers for every world.
        return map->decorationArrays[which] ? map->decorationArrays[which]->count() : 0;
    }
    static bool endsWith(const std::string& s, const std::string& end) {
        // The length is compared first: with a shorter s the unsigned subtraction would wrap round
        // and compare would throw for a position past the end.
        return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
    }
};

TEST_F(MapDecorations, EachWorldWearsItsStyle) {
    const struct {
        int world;
        const char* texture;     // the backgrounds' picture
        const char* extraSheet;  // loaded besides the world's sheet
        bool variant;
        int clouds, sprites, goblins;
        const char* firstFrame;  // of the first decoration sprite
    } cases[] = {
        {1, "World_1.png", nullptr, true, 4, 0, 0, nullptr},
        {2, "World_2.png", nullptr, true, 4, 0, 0, nullptr},
        {3, "World_3.png", "Enemies.plist", true, 0, 3, 0, "Bird_01.png"},
        {4, "World_5.png", "Enemies.plist", false, 0, 3, 0, "Snail_blue_IntoShell0001.png"},
        {5, "World_8.png", "Enemies.plist", false, 0, 0, 3, nullptr},
        {6, "World_9.png", "Enemies.plist", false, 0, 3, 0, "Snail_blue_IntoShell0001.png"},
        {7, "World_6.png", "Enemies.plist", false, 0, 3, 0, "JellyFish_01.png"},
        {8, "World_4.png", "Candle.plist", false, 0, 3, 0, "Candle_1.png"},
    };
    // The picture numbers follow the world only up to 3: world 4 wears World_5.png and world 8
    // wears World_4.png. A style chosen by pasting the world number into the file name would fail
    // from the fourth row on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world);
        eng::Director::reset();
        WorldLevelScene* map = levelMapOf(c.world);
        ASSERT_TRUE(map);
        EXPECT_EQ(map->decorationKind, c.world);
        EXPECT_EQ(map->backgroundVariant, c.variant);
        // The texture must exist before its source is read below. A failed ASSERT ends the whole
        // test, so the worlds after this one are then not looked at.
        ASSERT_TRUE(map->farBackground->texture());
        EXPECT_TRUE(endsWith(map->farBackground->texture()->source(), c.texture))
            << map->farBackground->texture()->source();
        EXPECT_TRUE(endsWith(map->nearBackground->texture()->source(), c.texture));
        if (c.extraSheet) {
            EXPECT_TRUE(eng::FrameCache::shared().isSheetLoaded(c.extraSheet));
        }
        EXPECT_EQ(arrayCount(map, WorldLevelScene::kClouds), c.clouds);
        EXPECT_EQ(decorationCount(map), c.sprites);
        // A goblin is made of three sprites kept in three parallel arrays, so each array must hold
        // the same number, 3 in world 5 and 0 elsewhere.
        for (int part : {WorldLevelScene::kGoblinArms, WorldLevelScene::kGoblinBodies, WorldLevelScene::kGoblinHeads})
            EXPECT_EQ(arrayCount(map, part), c.goblins);
        if (c.firstFrame) {
            EXPECT_TRUE(shows(map->decorationSprites[0], c.firstFrame));
        }
        // Decorations lie on the map layer: clouds at z 2, the others at z 1.
        for (eng::Sprite* sprite : map->decorationSprites) {
            if (!sprite) continue;
            EXPECT_EQ(sprite->parent(), map);
            EXPECT_EQ(sprite->zOrder(), 1);
        }
        if (map->decorationArrays[WorldLevelScene::kClouds]) {
            for (const auto& cloud : *map->decorationArrays[WorldLevelScene::kClouds]) EXPECT_EQ(cloud->zOrder(), 2);
        }
    }
}

TEST_F(MapDecorations, ScreenScaleKeepsMirroringAndTheMiddleBirdFacesRight) {
    for (int world : {3, 4, 6}) {
        SCOPED_TRACE(world);
        eng::Director::reset();
        WorldLevelScene* map = levelMapOf(world);
        const float ss = map->screenScale();
        eng::Sprite* const* d = map->decorationSprites;
        if (world == 3) {
            EXPECT_GT(d[0]->scaleX(), 0.f);
            EXPECT_LT(d[1]->scaleX(), 0.f);
            // Mirroring negates only the x scale. The y scale keeps the bird's true size, which is
            // why the flight test reads bird 2's size from scaleY.
            EXPECT_FLOAT_EQ(-d[1]->scaleX(), d[1]->scaleY());
        } else {
            EXPECT_FLOAT_EQ(d[0]->scaleX(), -ss) << "the first snail faces the other way";
            EXPECT_FLOAT_EQ(d[1]->scaleX(), ss);
            EXPECT_EQ(d[0]->isVisible(), world == 4) << "world 6's snails are hidden";
        }
    }
}

// Cloud i stands at its design x with a picture and a height drawn in turn.
TEST_F(MapDecorations, WorldMapCloudsTakeTheirDrawnPicturesAndHeights) {
    const uint32_t seed = 5;
    eng::seedRandom(seed);
    int picture[4], designY[4];
    // The draws must come in the order the map makes them, picture then height, cloud by cloud.
    // One more draw in the map, or the two swapped, would shift every value after it. Pictures run
    // from 1 to 3, heights from 170 to 299.
    for (int i = 0; i < 4; ++i) {
        picture[i] = 1 + static_cast<int>(eng::random() % 3);
        designY[i] = 170 + static_cast<int>(eng::random() % 130);
    }
    // Seeding again rewinds the source, so the map now receives the numbers just drawn above.
    eng::seedRandom(seed);
    WorldLevelScene* map = open(0);
    const float designX[] = {30, 205, 350, 515};
    for (int i = 0; i < 4; ++i) {
        eng::Sprite* cloud = map->decorationArrays[WorldLevelScene::kClouds]->at(i);
        EXPECT_TRUE(shows(cloud, eng::format("LevelSelect_cloud_%02d.png", picture[i]))) << i;
        EXPECT_EQ(cloud->position(), eng::Vec2(designX[i], static_cast<float>(designY[i]))) << i;
        // A height of 200 gives (200 / 400 + 0.4) * 0.75 = 0.675. This is the size at
        // construction; no frame has been stepped yet, and the frame update divides by 0.8 times
        // the width, 384 here, instead of 400.
        EXPECT_FLOAT_EQ(cloud->scale(), static_cast<float>((designY[i] / 400.0 + 0.4) * 480.0 / 640.0)) << i;
    }
}

TEST_F(MapDecorations, WorldMapCloudsDriftAndComeBackHigh) {
    for (float width : {480.f, 1280.f}) {
        SCOPED_TRACE(width);
        eng::Director::reset();
        const float height = width == 480.f ? 320.f : 800.f;
        window(width, height);
        WorldLevelScene* map = open(0);
        const float s = width / 480.f;
        // The divisor changes with the screen class above 854 pixels, so the last factor of the
        // scale is 480 / 640 = 0.75 in the small window and 1280 / 1280 = 1 in the large one.
        const double divisor = width > 854.f ? 1280.0 : 640.0;
        ASSERT_EQ(arrayCount(map, WorldLevelScene::kClouds), 4);
        eng::Sprite* cloud = map->decorationArrays[WorldLevelScene::kClouds]->at(0);
        EXPECT_EQ(cloud->opacity(), 230);

        const float x0 = cloud->positionX();
        driver.step(1);
        EXPECT_FLOAT_EQ(cloud->positionX(), x0 - 0.25f * s);
        double y = cloud->positionY();
        // The scale is worked out anew from the height in each frame. In the large window a cloud
        // at y 512 gets 512 / 1024 + 0.4 = 0.9.
        EXPECT_FLOAT_EQ(cloud->scale(), static_cast<float>((y / (0.8 * width) + 0.4) * width / divisor));

        // Half a pixel beyond the left limit, so the very next frame must bring the cloud back. It
        // reappears at 574 design units and still makes that frame's move: 573.75 in the small
        // window.
        cloud->setPositionX(-95.f * s - 0.5f);
        driver.step(1);
        EXPECT_FLOAT_EQ(cloud->positionX(), 574.f * s - 0.25f * s);
        y = cloud->positionY();
        // The new height is drawn from the top 30 percent of the window, 224 up to but not
        // including 320 in the small one, and the scale must already belong to that new height.
        EXPECT_GE(y, 0.7 * height);
        EXPECT_LT(y, height);
        EXPECT_FLOAT_EQ(cloud->scale(), static_cast<float>((y / (0.8 * width) + 0.4) * width / divisor));
        EXPECT_EQ(cloud->opacity(), 230);
    }
}

TEST_F(MapDecorations, LevelCloudsFadeWithTheirHeight) {
    WorldLevelScene* map = levelMapOf(1);
    const float W = 480.f, H = 320.f, s = 1.f;
    for (const auto& cloud : *map->decorationArrays[WorldLevelScene::kClouds]) {
        const double y = cloud->positionY();
        const double scale = (y / 400.0 + 0.1) * W / 480.0;
        EXPECT_FLOAT_EQ(cloud->scale(), static_cast<float>(scale));
        // The opacity is cut to a whole number, not rounded, and uses the unrounded double scale.
        // At y 200 the scale is 0.6 and the opacity (200 - 80) * 0.6 = 72.
        EXPECT_EQ(cloud->opacity(), static_cast<uint8_t>((y - 0.25 * H) * scale));
    }
    eng::Sprite* cloud = map->decorationArrays[WorldLevelScene::kClouds]->at(1);
    // Level clouds turn back at -55 and reappear at 534, a narrower way than the world map's -95
    // and 574.
    cloud->setPositionX(-55.f * s - 0.5f);
    driver.step(1);
    EXPECT_FLOAT_EQ(cloud->positionX(), 534.f * s - 0.25f * s);
    const double y = cloud->positionY();
    // After a frame the height is divided by 384 and the width by 640, not by 400 and 480 as at
    // construction. At y 200 the scale is now 0.465625 and the opacity 55.875, cut to 55.
    const double scale = (y / (0.8 * W) + 0.1) * W / 640.0;
    EXPECT_FLOAT_EQ(cloud->scale(), static_cast<float>(scale));
    EXPECT_EQ(cloud->opacity(), static_cast<uint8_t>((y - 0.25 * H) * scale));
}

// On a tall window the product passes 255; the clouds then show fully.
TEST_F(MapDecorations, LevelCloudOpacityIsClampedOnTallWindows) {
    window(480, 800);
    WorldLevelScene* map = levelMapOf(2);
    // Round 0 checks the opacity set at construction, round 1 the one set by the frame update,
    // since each of them has to clamp for itself.
    for (int frame = 0; frame < 2; ++frame) {
        for (const auto& cloud : *map->decorationArrays[WorldLevelScene::kClouds]) {
            const double product = (cloud->positionY() - 0.25 * 800.0) * cloud->scale();
            // Makes sure that the case is really reached: with a product of 255 or less the check
            // below would say nothing about clamping.
            ASSERT_GT(product, 255.0);
            EXPECT_EQ(cloud->opacity(), 255);
        }
        driver.step(1);
    }
}

TEST_F(MapDecorations, BirdsFlyTheirWaysAndComeBack) {
    WorldLevelScene* map = levelMapOf(3);
    const float s = 1.f, ss = map->screenScale();
    eng::Sprite* const* bird = map->decorationSprites;
    const float x0 = bird[0]->positionX(), x1 = bird[1]->positionX();
    driver.step(1);
    // A bird's speed grows with its size: 0.2 design units plus its scale per frame, so one of
    // scale 0.5 moves 0.7 pixels here. Birds 1 and 3 fly left, bird 2 flies right.
    EXPECT_FLOAT_EQ(bird[0]->positionX(), x0 - (0.2f * s + bird[0]->scale()));
    EXPECT_FLOAT_EQ(bird[1]->positionX(), x1 + (0.2f * s + bird[1]->scaleY()));

    // One bird is put past each end, so that a single step covers both directions of coming back.
    bird[2]->setPositionX(-55.f * s - 1.f);
    bird[1]->setPositionX(535.f * s + 1.f);
    driver.step(1);
    for (int i : {1, 2}) {
        const float y = bird[i]->positionY();
        EXPECT_GE(y, 170.f);
        EXPECT_LT(y, 270.f);
        EXPECT_FLOAT_EQ(bird[i]->scaleY(), static_cast<float>(y / (0.8 * 480.0) + 0.1) * ss);
    }
    // The move after coming back already uses the new scale. The bird is placed at the edge, gets
    // its height and size, and only then flies its step, all in one frame.
    EXPECT_FLOAT_EQ(bird[2]->positionX(), 535.f * s - (0.2f * s + bird[2]->scale()));
    EXPECT_FLOAT_EQ(bird[1]->positionX(), -55.f * s + (0.2f * s + bird[1]->scaleY()));
    EXPECT_LT(bird[1]->scaleX(), 0.f) << "bird 2 stays mirrored";
    // Either picture will do, as the wings have been beating since the map opened; only a frame of
    // another bird would be wrong.
    EXPECT_TRUE(shows(bird[0], "Bird_01.png") || shows(bird[0], "Bird_02.png"));
}

// The starters wait 0.1 to 0.4 s; each snail then pauses 1 to 5 s, pulls in
// (five frames of 0.15 s), pauses 2 to 8 s and comes out, for ever.
TEST_F(MapDecorations, SnailsPullInAfterTheirDrawnPauses) {
    const uint32_t seed = 77;
    eng::seedRandom(seed);
    int waits[3];
    // All three waits are drawn while the map is built, before any pause. The pauses follow only
    // when the starters run, so the two kinds of draw cannot share one loop.
    for (int& w : waits) w = 1 + static_cast<int>(eng::random() % 4);
    // The starters run in the order of their waits (snail order on a tie)
    // and each draws its two pauses.
    int order[3] = {0, 1, 2};
    // Waits of 3, 1 and 3 give the order 1, 0, 2. The sort has to be stable, since snails with
    // equal waits must draw in their own order.
    std::stable_sort(std::begin(order), std::end(order), [&](int a, int b) { return waits[a] < waits[b]; });
    int beforeIn[3], beforeOut[3];
    for (int i : order) {
        beforeIn[i] = 1 + static_cast<int>(eng::random() % 5);
        beforeOut[i] = 2 + static_cast<int>(eng::random() % 7);
    }

    eng::seedRandom(seed);
    WorldLevelScene* map = levelMapOf(4);
    eng::Sprite* snail = map->decorationSprites[0];
    // With a wait of 2 and pauses of 3 and 4, the snail starts pulling in at 0.2 + 3 = 3.2 s, is
    // in at 3.95 s and starts coming out at 7.95 s.
    const float inAt = 0.1f * static_cast<float>(waits[0]) + static_cast<float>(beforeIn[0]);
    const float outAt = inAt + 0.75f + static_cast<float>(beforeOut[0]);
    // Times count from the opening of the map: the seconds become ticks at 60 a second, less the
    // ticks already run. The calls must therefore go forward in time.
    auto runTo = [&](float seconds) { driver.step(static_cast<int>(std::lround(seconds * 60.f)) - static_cast<int>(driver.ticks())); };
    runTo(inAt - 0.05f);
    EXPECT_TRUE(shows(snail, "Snail_blue_IntoShell0001.png"));
    // 0.2 s lies between 0.15 and 0.30 s, while the second frame shows. The later 0.8 s is just
    // past the whole pull-in of 0.75 s.
    runTo(inAt + 0.2f);
    EXPECT_TRUE(shows(snail, "Snail_blue_IntoShell0002.png"));
    runTo(inAt + 0.8f);
    EXPECT_TRUE(shows(snail, "Snail_blue_IntoShell0005.png")) << "pulled in";
    runTo(outAt - 0.05f);
    EXPECT_TRUE(shows(snail, "Snail_blue_IntoShell0005.png"));
    runTo(outAt + 0.8f);
    EXPECT_TRUE(shows(snail, "Snail_blue_IntoShell0001.png")) << "out again";
    // The red snail in the middle shows its own frames.
    bool red = false;
    // The middle snail has its own waits, so any of its five frames may be showing at this moment;
    // only the colour is checked.
    for (int k = 1; k <= 5; ++k)
        red = red || shows(map->decorationSprites[1], eng::format("Snail_red_IntoShell%04d.png", k));
    EXPECT_TRUE(red);
}

TEST_F(MapDecorations, HiddenSnailsOfWorldSixKeepAnimating) {
    WorldLevelScene* map = levelMapOf(6);
    // The longest case is 0.4 + 5 = 5.4 s, so after 6 s every snail has gone beyond its first
    // pause and its loop is still expected to run.
    driver.step(60 * 6);  // waits and first pauses are over
    for (eng::Sprite* snail : map->decorationSprites) {
        EXPECT_FALSE(snail->isVisible());
        EXPECT_GT(snail->numberOfRunningActions(), 0);
    }
}

TEST_F(MapDecorations, JellyfishBobOutOfStep) {
    WorldLevelScene* map = levelMapOf(7);
    const float h = 1.f;
    float y0[3];
    for (int i = 0; i < 3; ++i) y0[i] = map->decorationSprites[i]->positionY();
    driver.step(27);  // 0.45 s
    EXPECT_GT(map->decorationSprites[0]->positionY(), y0[0]);
    // Exact equality is meant: a jellyfish that has not started must not have moved at all.
    EXPECT_EQ(map->decorationSprites[1]->positionY(), y0[1]);
    driver.step(6);  // 0.55 s: the second has started, the third not yet
    EXPECT_GT(map->decorationSprites[1]->positionY(), y0[1]);
    driver.step(39);  // 1.2 s
    EXPECT_EQ(map->decorationSprites[2]->positionY(), y0[2]);
    driver.step(12);  // 1.4 s
    EXPECT_GT(map->decorationSprites[2]->positionY(), y0[2]);
    // The first rises 200 design units in 2.5 s and is back after 5.5 s.
    driver.step(150 - 84 + 3);
    EXPECT_NEAR(map->decorationSprites[0]->positionY(), y0[0] + 200.f * h, 0.01);
    driver.step(325 - 153);
    EXPECT_NEAR(map->decorationSprites[0]->positionY(), y0[0], 0.01);
}

TEST_F(MapDecorations, DecorationsFollowTheFarBackgroundAndKeepTheirHeight) {
    for (int world : {4, 7, 8}) {
        SCOPED_TRACE(world);
        eng::Director::reset();
        WorldLevelScene* map = levelMapOf(world);
        const float y = map->decorationSprites[2]->positionY();
        map->levelLayer->setPositionX(-200.f);
        driver.step(1);
        // Read after the step, because the frame moves the background first and the decorations
        // stand by its new place. At far = -100 the three come to 50, 237.5 and 425.
        const float far = map->farBackground->positionX();
        const float k[] = {300.f, 1050.f, 1800.f};
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(map->decorationSprites[i]->positionX(), (far + k[i]) * 0.25f);
        // Jellyfish change their height by their own actions, so only the snails and candles are
        // held to the old one.
        if (world != 7) {
            EXPECT_EQ(map->decorationSprites[2]->positionY(), y);
        }
    }
}

TEST_F(MapDecorations, GoblinsFollowTheBackgroundAndTurnToTheFinger) {
    WorldLevelScene* map = levelMapOf(5);
    eng::Array<eng::Sprite>& heads = *map->decorationArrays[WorldLevelScene::kGoblinHeads];
    eng::Array<eng::Sprite>& bodies = *map->decorationArrays[WorldLevelScene::kGoblinBodies];
    eng::Array<eng::Sprite>& arms = *map->decorationArrays[WorldLevelScene::kGoblinArms];
    EXPECT_LT(heads.at(0)->scaleX(), 0.f) << "the first goblin faces the other way";
    EXPECT_EQ(bodies.at(0)->scaleX(), heads.at(0)->scaleX());

    // Far left and low: the second arm turns up to its limit, 1.5 degrees a frame.
    map->lastTouch = eng::Vec2(0.f, -300.f);
    driver.step(1);
    EXPECT_FLOAT_EQ(arms.at(1)->rotation(), -1.5f);
    driver.step(30);
    // 31 frames at 1.5 degrees would make 46.5, so the arm has stopped at its limit of 24. The
    // head turns along with it.
    EXPECT_FLOAT_EQ(arms.at(1)->rotation(), -24.f);
    EXPECT_FLOAT_EQ(heads.at(1)->rotation(), arms.at(1)->rotation());
    // Right of it: back to 0.
    map->lastTouch = eng::Vec2(470.f, 0.f);
    // The way back from 24 degrees takes 16 frames; the rest show that the arm stays at 0 and does
    // not swing past it.
    driver.step(40);
    EXPECT_FLOAT_EQ(arms.at(1)->rotation(), 0.f);

    // Every frame the goblins stand where the far background puts them.
    const float s = 1.f, h = 1.f;
    const float far = map->farBackground->positionX();
    const float k[] = {300.f, 1050.f, 1800.f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(heads.at(i)->positionX(), (far + k[i] * s) * 0.25f);
        // The width carries the sign of the x scale, so a mirrored goblin's parts shift the other
        // way. With the head at x 100 and hw 40 the body stands at 39 and the arm at 15; with hw
        // -40 they stand at -41 and -145.
        const float hw = heads.at(i)->contentSize().width * heads.at(i)->scaleX();
        EXPECT_FLOAT_EQ(bodies.at(i)->positionX(), heads.at(i)->positionX() - 101.f * s + hw);
        EXPECT_FLOAT_EQ(bodies.at(i)->positionY(), heads.at(i)->positionY() - 26.f * h);
        EXPECT_FLOAT_EQ(arms.at(i)->positionX(), bodies.at(i)->positionX() - 64.f * s + hw);
        EXPECT_FLOAT_EQ(arms.at(i)->positionY(), bodies.at(i)->positionY() + 18.f * h);
    }
}

TEST_F(MapDecorations, CandlesFlicker) {
    WorldLevelScene* map = levelMapOf(8);
    // The checks fit a picture time of 0.1 s, six ticks: tick 7 falls in the second picture and
    // tick 19 in the fourth.
    driver.step(7);
    EXPECT_TRUE(shows(map->decorationSprites[0], "Candle_2.png"));
    driver.step(12);
    EXPECT_TRUE(shows(map->decorationSprites[0], "Candle_4.png"));
}

// A door taken before the snails' starters have run unloads the level
// sheets, the snails' among them; the snails keep the frames they were
// given.
TEST_F(MapDecorations, SnailsStartedAfterADoorWasTakenStillHaveTheirFrames) {
    eng::LogCapture log;
    WorldLevelScene* map = levelMapOf(4);
    map->startLevel(1);
    // The sheet must really be gone before the starters run, or the test would pass without trying
    // the case.
    EXPECT_FALSE(eng::FrameCache::shared().isSheetLoaded("Enemies.plist"));
    driver.step(30);  // 0.5 s: every starter has run
    EXPECT_EQ(log.count("missing frame: Snail"), 0u) << log.joined();
}

}  // namespace
