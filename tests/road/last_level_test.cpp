// The end of the game, headless: a slot that has reached level 64 continued
// from the title, level 64 won by its route over the wizard, the last comic
// and the completion message as the Java side receives it, then the map and
// the title, with the end story read back from the settings file.
#include "level/game_scene.h"
#include "level_ui/game_gui.h"
#include "road_fixture.h"
#include "world_map/story_layer.h"
#include "world_map/world_level_scene.h"

namespace road_test {
namespace {

TEST_F(RoadTest, TheLastLevelEndsWithTheFinalComicAndTheCompletionMessage) {
    // An install whose slot 1 has reached the last level, its hints seen.
    ASSERT_TRUE(launchReached({64, 5, 3, 5})) << game.error();
    ASSERT_TRUE(game.tapToStart()) << game.error();
    ASSERT_TRUE(game.startSlot(1)) << game.error();
    WorldLevelScene* map = road::Game::runningMap();
    ASSERT_FALSE(map->worldMapMode) << "a slot goes on at the level map of its highest world";
    EXPECT_EQ(map->currentWorld, 8);
    ASSERT_TRUE(game.openLevel(64)) << game.error();

    calls.clear();
    road::LevelResult won;
    ASSERT_TRUE(game.playLevel(won)) << game.error();
    EXPECT_EQ(won.level, 64);
    EXPECT_EQ(won.comic, StoryLayer::kComic3);
    EXPECT_EQ(timesCalled("showMessageBox Congratulations! You have completed all levels! Cool :) NIL 2"), 1);
    GameScene* level = road::Game::runningLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->bossFightStarted) << "the wizard was fought";
    ASSERT_NE(level->gui->wizardBalken, nullptr);
    EXPECT_NEAR(level->gui->wizardBalken->scaleX(), 0.f, 1e-4f) << "and his bar emptied";
    EXPECT_FALSE(level->gui->nextItem->isEnabled()) << "no level after the last";
    EXPECT_TRUE(game.storedSettings()->getBool("AendStory", false));

    ASSERT_TRUE(game.toMap()) << game.error();
    const road::SlotValues slot = game.storedSlot();
    EXPECT_EQ(slot.level, 64);
    EXPECT_EQ(slot.currentLevel, 64);
    EXPECT_EQ(slot.points, won.score);
    EXPECT_TRUE(road::Game::runningMap()->endStoryUnlocked) << "the map offers the last comic";
    ASSERT_TRUE(game.backToWorldMap()) << game.error();
    ASSERT_TRUE(game.backToTitle()) << game.error();
}

}  // namespace
}  // namespace road_test
