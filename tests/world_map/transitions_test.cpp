// Leaving a view of the map: the blink between world map and level map, the
// back key to the title menu, the start of a level through the loading
// picture and the tile-grid transition, the comic button and the island's
// buttons.
#include "eng/transition.h"
#include "level/game_scene.h"
#include "map_fixture.h"
#include "menu/menu_scene.h"
#include "world_map/story_layer.h"
#include "world_map/tile_grid_transition.h"

namespace {

class MapTransitions : public MapTest {
protected:
    // The world map of a slot that reached every world, its comic closed
    // and input ready.
    WorldLevelScene* worldMap() {
        setInt("AtempLevel", 64);
        WorldLevelScene* map = open(0);
        map->removeStoryLayer();
        driver.step(WorldLevelScene::kSettleFrames + 1);
        return map;
    }
    // Taps the door of world w from its rest place and lets the blink run.
    void enterWorld(WorldLevelScene* map, int w) {
        restOnWorld(map, w);
        driver.step(1);
        tap(centreOf(map->stripDoor(w)));
        driver.step(12);
    }
    // The back key on a level map, and the frames until input is ready.
    void backToWorldMap() {
        back();
        driver.step(WorldLevelScene::kSettleFrames + 1);
    }
    static eng::Sprite* loadingPicture(const WorldLevelScene* map) {
        for (const auto& child : map->children())
            if (child->zOrder() == 4)
                if (auto* sprite = dynamic_cast<eng::Sprite*>(child.get()))
                    for (const char* language : {"German", "English", "French"})
                        if (shows(sprite, eng::format("laden_%s.png", language))) return sprite;
        return nullptr;
    }
    static bool levelRuns() {
        eng::Director& d = eng::Director::instance();
        GameScene* level = GameScene::sharedInstance();
        return !d.isInTransition() && level && level->parent() == d.runningScene();
    }
};

TEST_F(MapTransitions, ALevelDoorStartsItsLevelThroughTheLoadingPictureAndTheGrid) {
    WorldLevelScene* map = continueAt(40);  // world 5, all doors open
    ASSERT_EQ(map->currentWorld, 5);
    map->levelLayer->setPositionX(5.f);
    driver.step(1);
    audio->clear();
    javaCalls.clear();
    const eng::Vec2 lifeHead = map->lifeHead->position();

    tap(centreOf(map->levelDoor(3)));
    EXPECT_TRUE(map->busy);
    EXPECT_EQ(getInt("currentLevel"), 35);
    EXPECT_EQ(storedInt("currentLevel"), 35) << "flushed at once";
    EXPECT_FALSE(map->levelLayer->isVisible());
    eng::Sprite* loading = loadingPicture(map);
    ASSERT_TRUE(loading);
    EXPECT_TRUE(shows(loading, "laden_English.png"));
    EXPECT_EQ(loading->opacity(), 0);
    EXPECT_FLOAT_EQ(loading->scale(), 0.85f * map->screenScale());
    EXPECT_EQ(played(), std::vector<std::string>{"Button.ogg"});
    EXPECT_EQ(javaCalls, std::vector<std::string>{"hideAds Haha"});
    EXPECT_EQ(audio->events(eng::AudioEvent::Kind::StopMusic).size(), 1u);
    EXPECT_FALSE(eng::FrameCache::shared().isSheetLoaded("World_8.plist")) << "the world's sheet is dropped";

    // The picture fades in for 0.3 s while the head-up items slide out.
    driver.step(15);
    EXPECT_FALSE(eng::Director::instance().isInTransition());
    EXPECT_GT(loading->opacity(), 150);
    driver.step(10);
    EXPECT_NEAR(map->lifeHead->positionX(), lifeHead.x - 125.f, 1e-3);
    EXPECT_NEAR(loading->positionY(), 189.f - 58.f, 1e-3);
    ASSERT_TRUE(dynamic_cast<TileGridTransition*>(eng::Director::instance().runningScene()));
    EXPECT_FALSE(map->busy);
    // 1.2 s of grid later the level scene plays level 35.
    const int ticks = 25 + driver.stepUntil(levelRuns, 120);
    EXPECT_TRUE(levelRuns());
    EXPECT_GE(ticks, 90);
    EXPECT_LE(ticks, 97);
    EXPECT_EQ(WorldLevelScene::sharedInstance(), nullptr);
}

TEST_F(MapTransitions, TheLoadingPictureSpeaksTheLanguage) {
    const struct {
        const char* language;  // null: no setting
        const char* picture;
    } cases[] = {{"GER", "laden_German.png"}, {"ENG", "laden_English.png"}, {"FRA", "laden_French.png"},
                 {"", "laden_French.png"},    {nullptr, "laden_French.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language ? c.language : "none");
        eng::Director::reset();
        if (c.language)
            set("Language", std::string(c.language));
        else
            setInt("Language", 0);  // another type reads as missing
        WorldLevelScene* map = continueAt(8);
        map->levelLayer->setPositionX(5.f);
        driver.step(1);
        tap(centreOf(map->levelDoor(1)));
        EXPECT_TRUE(shows(loadingPicture(map), c.picture));
    }
}

TEST_F(MapTransitions, BackKeyGoesFromALevelMapToTheWorldMapAndThenToTheTitle) {
    WorldLevelScene* map = continueAt(12);  // world 2
    map->levelDoor(1)->setGold(3);
    audio->clear();

    back();
    EXPECT_EQ(played(), std::vector<std::string>{"BackButtonClick.ogg"});
    EXPECT_FALSE(map->inputReady);
    ASSERT_NE(map->childByTag(WorldLevelScene::kBlinkTag), nullptr);
    for (eng::Sprite* pot : map->levelDoor(1)->goldPots) EXPECT_EQ(pot->numberOfRunningActions(), 0);
    // 0.08 s to black, the swap, 0.08 s back.
    driver.step(3);
    EXPECT_FALSE(map->worldMapMode);
    driver.step(4);
    EXPECT_TRUE(map->worldMapMode);
    EXPECT_EQ(map->worldStrip->position(), WorldLevelScene::designPoint(-240.f, 0.f));
    EXPECT_TRUE(map->worldStrip->isVisible());
    EXPECT_FALSE(map->levelLayer->isVisible());
    EXPECT_TRUE(shows(map->mapBackground, "LevelSelectBG.png"));
    driver.step(8);
    EXPECT_EQ(map->childByTag(WorldLevelScene::kBlinkTag), nullptr);
    EXPECT_EQ(storedInt("AWorldState"), 2);

    // Within 40 frames a second press only flushes.
    back();
    EXPECT_EQ(played().size(), 1u);
    EXPECT_EQ(getBool("SlotStart"), false);
    driver.step(WorldLevelScene::kSettleFrames);

    // From the world map: the title menu through a 0.4 s fade. "SlotStart"
    // is written and flushed before the title is made, whose set-up takes it
    // and opens its slot screen at once.
    back();
    MenuScene* made = MenuScene::sharedInstance();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->screen, MenuScene::kSlotScreen);
    EXPECT_FALSE(getBool("SlotStart"));
    driver.step(1);
    EXPECT_TRUE(dynamic_cast<eng::TransitionFade*>(eng::Director::instance().runningScene()));
    driver.step(30);
    MenuScene* title = MenuScene::sharedInstance();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->parent(), eng::Director::instance().runningScene());
}

TEST_F(MapTransitions, TheBackKeyOnTheIslandStoresWorldEight) {
    WorldLevelScene* map = worldMap();
    restOnWorld(map, 9);
    back();
    EXPECT_EQ(storedInt("AWorldState"), 8);
}

// Every world's level map and back, twice round, under the sanitizers: the
// children are the same after every round trip, no blink is left, and a
// level map's decorations go with their handles.
TEST_F(MapTransitions, RepeatedViewSwitchesKeepTheChildrenStable) {
    WorldLevelScene* map = worldMap();
    const int onWorldMap = map->childCount();
    int onLevelMap[9] = {};
    for (int round = 0; round < 2; ++round) {
        for (int w = 1; w <= 8; ++w) {
            SCOPED_TRACE(testing::Message() << "round " << round << " world " << w);
            enterWorld(map, w);
            ASSERT_FALSE(map->worldMapMode);
            EXPECT_EQ(map->currentWorld, w);
            EXPECT_EQ(map->decorationKind, w);
            EXPECT_EQ(map->childByTag(WorldLevelScene::kBlinkTag), nullptr);
            if (round == 0) onLevelMap[w] = map->childCount();
            EXPECT_EQ(map->childCount(), onLevelMap[w]);
            driver.step(30);  // decorations move, sparkles come

            backToWorldMap();
            ASSERT_TRUE(map->worldMapMode);
            EXPECT_EQ(map->childCount(), onWorldMap);
            for (eng::Sprite* sprite : map->decorationSprites) EXPECT_EQ(sprite, nullptr);
            EXPECT_EQ(map->decorationArrays[WorldLevelScene::kGoblinArms], nullptr);
            EXPECT_EQ(map->decorationArrays[WorldLevelScene::kClouds]->count(), 4) << "the world map's clouds";
            EXPECT_EQ(map->decorationKind, 1);
        }
    }
}

TEST_F(MapTransitions, TheComicButtonOpensTheWorldsComicUntilItIsClosed) {
    WorldLevelScene* map = continueAt(4);  // world 1
    ASSERT_TRUE(map->comicItem->isVisible());
    audio->clear();
    tap(centreOf(map->comicItem));
    auto* story = dynamic_cast<StoryLayer*>(map->storyLayer);
    ASSERT_TRUE(story);
    EXPECT_EQ(story->storyState, StoryLayer::kComic1);
    EXPECT_EQ(story->parent(), map);
    EXPECT_EQ(story->zOrder(), WorldLevelScene::kStoryZ);
    EXPECT_FALSE(map->isTouchEnabled());
    EXPECT_FALSE(map->comicItem->isEnabled());
    EXPECT_FALSE(map->inputReady);
    EXPECT_EQ(played(), std::vector<std::string>{"Button.ogg"});
    // While input settles the button does nothing more.
    map->pushStory(nullptr);
    EXPECT_EQ(played().size(), 1u);

    // The comic's close button asks; the map's next frame removes it.
    story->pushBack(nullptr);
    EXPECT_TRUE(WorldLevelScene::storyRemovalRequested);
    EXPECT_EQ(story->parent(), map);
    driver.step(1);
    EXPECT_EQ(map->storyLayer, nullptr);
    EXPECT_FALSE(WorldLevelScene::storyRemovalRequested);
    EXPECT_TRUE(map->isTouchEnabled());
    EXPECT_TRUE(map->comicItem->isEnabled());
}

TEST_F(MapTransitions, ANewGameOpensTheComicOfItsStoredWorld) {
    WorldLevelScene* map = open(0);
    auto* story = dynamic_cast<StoryLayer*>(map->storyLayer);
    ASSERT_TRUE(story);
    EXPECT_EQ(story->storyState, StoryLayer::kComic1);
    EXPECT_FALSE(map->isTouchEnabled());
    EXPECT_FALSE(map->comicItem->isEnabled());

    // A stored world with no comic opens none and keeps the map's touches.
    eng::Director::reset();
    setInt("AWorldState", 3);
    map = open(0);
    EXPECT_EQ(map->storyLayer, nullptr);
    EXPECT_TRUE(map->isTouchEnabled());
    EXPECT_FALSE(map->inputReady);
}

TEST_F(MapTransitions, TheComicButtonShowsOnWorldsWithAComic) {
    const struct {
        int world;
        bool endStory, shown;
    } cases[] = {{1, false, true}, {2, false, true}, {3, false, false}, {7, true, false},
                 {8, false, false}, {8, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world);
        eng::Director::reset();
        set("AendStory", c.endStory);
        WorldLevelScene* map = worldMap();
        enterWorld(map, c.world);
        EXPECT_EQ(map->comicItem->isVisible(), c.shown);
        backToWorldMap();
        EXPECT_FALSE(map->comicItem->isVisible());
    }
}

TEST_F(MapTransitions, IslandButtonsOpenTheirPages) {
    WorldLevelScene* map = worldMap();
    restOnWorld(map, 9);
    driver.step(1);
    const struct {
        eng::MenuItemSprite* item;
        std::vector<std::string> calls;
    } cases[] = {
        {map->promoItem, {"openURL market://details?id=co.qzt.tarnVale.promoted"}},
        {map->twitterItem, {"postAchievement 7", "openURL https://social.tarnvale.example/mossburrow2"}},
        {map->facebookItem, {"postAchievement 6", "openFacebook"}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.item->isDarkNormal());
        javaCalls.clear();
        audio->clear();
        tap(centreOf(c.item));
        EXPECT_EQ(javaCalls, c.calls);
        EXPECT_EQ(played(), std::vector<std::string>{"Button.ogg"});
    }
    // Not gated by input or a running switch.
    map->inputReady = false;
    map->busy = true;
    javaCalls.clear();
    tap(centreOf(map->facebookItem));
    EXPECT_EQ(javaCalls.size(), 2u);
}

}  // namespace
