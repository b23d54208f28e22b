// The map's construction: which view each entry state opens, the screen
// class, the settle-in of input, the slot's score and lives, and the
// graphics entries while the map is live.
#include <algorithm>

#include "app/graphics_level.h"
#include "map_fixture.h"

namespace {

// Opens the map from stored slot values and reads back what its construction made of them, before
// or after a few frames. Each test writes its settings first and calls open or continueAt
// afterwards, because the map picks its view, world and page while it is being built. Tests that
// open several maps reset the director in between. The last ones look at what the map shares with
// the rest of the program: the pointer to the live scene, the calls to the Java side and the
// stored graphics level.
TEST_F(MapTest, EntryStatesOpenTheirViewWorldAndPage) {
    const struct {
        int state;
        int level;  // "AtempLevel" for states 0 and 1, "currentLevel" for state 2
        bool endStory;
        bool worldMap;
        int world, page;
        bool comic;
    } cases[] = {
        {0, 1, false, true, 1, 1, false},   {1, 4, false, false, 1, 1, true},
        {1, 16, false, false, 2, 2, true},  {1, 17, false, false, 3, 1, false},
        {1, 64, false, false, 8, 2, false}, {1, 64, true, false, 8, 2, true},
        {2, 8, false, false, 1, 2, true},   {2, 12, false, false, 2, 1, true},
        {2, 13, false, false, 2, 2, true},  {2, 64, false, false, 8, 2, false},
    };
    // The rows fit eight levels to a world and four to a page. Level 12 is (12 - 1) / 8 + 1 =
    // world 2, with 3 left over, so page 1; level 13 leaves 4 and falls on page 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " level " << c.level);
        eng::Director::reset();
        // The recorded sounds are emptied for each row, so that the count below holds only the
        // music this opening started.
        audio->clear();
        // For state 2 the slot's progress is held at 64 while currentLevel varies, which shows
        // that the way back follows the level played and not the highest one reached.
        setInt("AtempLevel", c.state == 2 ? 64 : c.level);
        setInt("currentLevel", c.level);
        set("AendStory", c.endStory);
        WorldLevelScene* map = open(c.state);
        ASSERT_TRUE(map);
        EXPECT_EQ(map->worldMapMode, c.worldMap);
        EXPECT_EQ(map->currentWorld, c.world);
        EXPECT_EQ(map->currentPage, c.page);
        EXPECT_EQ(map->levelLayer->isVisible(), !c.worldMap);
        // Back from a level the title music plays again.
        const auto music = audio->events(eng::AudioEvent::Kind::PlayMusic);
        ASSERT_EQ(music.size(), c.state == 2 ? 1u : 0u);
        if (c.state == 2) {
            EXPECT_EQ(music[0].file, "MainMenu.mp3");
            EXPECT_TRUE(music[0].loop);
        }
        EXPECT_EQ(map->farBackground->isVisible(), !c.worldMap);
        if (c.worldMap) {
            EXPECT_TRUE(shows(map->mapBackground, "LevelSelectBG.png"));
            EXPECT_EQ(map->levelPageDots[0]->opacity(), 0);
            EXPECT_TRUE(shows(map->pageDot(c.world), "pageindicator_on.png"));
            // The checks below concern the level view alone, so a world map row ends here.
            continue;
        }
        EXPECT_EQ(map->comicItem->isVisible(), c.comic);
        EXPECT_TRUE(shows(map->mapBackground, "Background_2.png"));
        // The level layer rests on its page; the strip waits above the window.
        EXPECT_FLOAT_EQ(map->levelLayer->positionX(), (5.f - 580.f * static_cast<float>(c.page - 1)));
        EXPECT_GE(map->worldStrip->positionY(), 320.f);
        EXPECT_EQ(map->pageDot(1)->opacity(), 0);
        EXPECT_EQ(map->levelPageDots[c.page - 1]->opacity(), 255);
        // The map's place is stored for the slot at once.
        EXPECT_EQ(storedInt("AWorldState"), c.world);
        EXPECT_EQ(storedInt("ALevelState"), c.page);
    }
}

TEST_F(MapTest, ScreenClassChangesAbove854Pixels) {
    const struct {
        float width, height;
        float screenScale;
        float startMarker;
    } cases[] = {{854, 480, 854.f / 560.f, 1000.f}, {855, 480, 855.f / 1280.f, 500.f}};
    // The two widths are neighbours on either side of the limit. The window grows by one pixel,
    // yet the scale falls from 854 / 560 = 1.525 to 855 / 1280 = 0.668.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        eng::Director::reset();
        window(c.width, c.height);
        setInt("AtempLevel", 64);
        WorldLevelScene* map = open(1);
        ASSERT_TRUE(map);
        EXPECT_FLOAT_EQ(map->screenScale(), c.screenScale);
        EXPECT_FLOAT_EQ(map->levelDoor(1)->scale(), 1.1f * c.screenScale);
        EXPECT_FLOAT_EQ(map->worldDoors[0]->scale(), 0.8f * c.screenScale);
        EXPECT_FLOAT_EQ(map->islandSprite->scale(), 0.95f * c.screenScale);
        EXPECT_FLOAT_EQ(map->pageDot(1)->scale(), c.screenScale);
        const float divisor = c.width <= 854.f ? 560.f : 1280.f;
        // The score label comes to 854 * 0.8 / 560 = 1.22 and 855 * 0.8 / 1280 = 0.534. The
        // product is taken in double and only then narrowed, as the comparison allows very little
        // difference.
        EXPECT_FLOAT_EQ(map->scoreLabel->scale(), static_cast<float>(c.width * 0.8 / divisor));
        EXPECT_FLOAT_EQ(map->lifeHead->scale(), static_cast<float>(c.width * 0.45 / divisor));
        // A touch marks a glide not started with the window's marker.
        press(eng::Vec2(100, 250));
        // While no glide has started, scrollVelocity holds this marker in place of a speed, 1000
        // up to 854 pixels and 500 above.
        EXPECT_EQ(map->scrollVelocity, c.startMarker);
        lift(eng::Vec2(100, 250));
    }
}

TEST_F(MapTest, InputIsReadyOnTheFortyFirstFrame) {
    WorldLevelScene* map = open(0);  // the first comic holds input
    ASSERT_TRUE(map);
    EXPECT_FALSE(map->inputReady);
    driver.step(40);
    // The counter has reached 40 but input still waits; the next frame both opens it and sets the
    // counter back to 0, so the two must be read together.
    EXPECT_FALSE(map->inputReady);
    EXPECT_EQ(map->settleCounter, 40);
    driver.step(1);
    EXPECT_TRUE(map->inputReady);
    EXPECT_EQ(map->settleCounter, 0);
}

TEST_F(MapTest, ShowsTheSlotsScoreAndLivesAndHidesTheStartMarker) {
    setInt("AtempPoints", 1);  // a slot the title menu has just started
    setInt("AtempLifes", 7);
    WorldLevelScene* map = open(0);
    ASSERT_TRUE(map);
    // A stored score of 1 marks a slot that has only been started. The map shows it as 0 but
    // leaves the stored value alone, so merely opening the map does not change the slot.
    EXPECT_EQ(map->score, 0);
    EXPECT_EQ(map->scoreLabel->string(), "00000000");
    EXPECT_EQ(map->livesLabel->string(), "07");
    EXPECT_EQ(getInt("AtempPoints"), 1) << "the stored score stays";

    eng::Director::reset();
    setInt("AtempPoints", 4321);
    // An ordinary score is shown as it is, filled up with zeros to eight digits.
    map = open(1);
    EXPECT_EQ(map->scoreLabel->string(), "00004321");
}

TEST_F(MapTest, WorldTitlesAreEnglishInEveryLanguage) {
    set("Language", std::string("GER"));
    WorldLevelScene* map = open(0);
    ASSERT_TRUE(map);
    for (int w = 1; w <= 8; ++w)
        EXPECT_TRUE(shows(map->worldDoors[w - 1]->getNameSprite(), eng::format("World%02d_Title_EN.png", w))) << w;
}

TEST_F(MapTest, ClearsTheOtherScenesPointersAndIsLive) {
    WorldLevelScene* map = open(1);
    ASSERT_TRUE(map);
    EXPECT_EQ(WorldLevelScene::sharedInstance(), map);
    EXPECT_EQ(scenes::liveLayer(scenes::Live::level), nullptr);
    EXPECT_EQ(scenes::liveLayer(scenes::Live::title), nullptr);
    EXPECT_FALSE(getBool("inGame", true));
    EXPECT_TRUE(map->isTouchEnabled());
    EXPECT_TRUE(map->isKeypadEnabled());
    // The banner shows on the map.
    EXPECT_EQ(std::count(javaCalls.begin(), javaCalls.end(), "showAds 1"), 1);
}

TEST_F(MapTest, GraphicsEntriesOnlyStoreTheLevelWhileTheMapIsLive) {
    WorldLevelScene* map = open(1);
    ASSERT_TRUE(map);
    // The number of children stands for the scene's make-up: a map rebuilt or added to by the new
    // graphics level would most likely change it.
    const int children = map->childCount();
    handGraphicsLevel(2);
    EXPECT_EQ(storedInt("performanceLevel"), 2);
    EXPECT_EQ(map->childCount(), children);
    // Clearing the pointer leaves no live scene to take the entry, so the 4 handed over next must
    // not replace the stored 2.
    WorldLevelScene::setSharedInstanceNULL();
    handGraphicsLevel(4);
    EXPECT_EQ(getInt("performanceLevel"), 2) << "no live scene: the level is lost";
}

}  // namespace
