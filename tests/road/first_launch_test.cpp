// The first launch's road, headless, through the real launch and the real
// buttons: tap to start, the promotion screen, slot 1, the map with the
// opening comic, level 1 won by its route, back to the map and to the title,
// with the saved state read back from the settings file after each step.
#include "level/game_scene.h"
#include "level_ui/game_gui.h"
#include "menu/menu_scene.h"
#include "road_fixture.h"
#include "world_map/story_layer.h"
#include "world_map/world_level_scene.h"

namespace road_test {
namespace {

// The steps of `game` form one chain: each starts on the screen the step before it left, so their
// order can't change. A failed step ends the test through ASSERT_TRUE and prints game.error(),
// while the EXPECT checks between steps let the road go on. Each block reads the settings anew,
// because a copy taken before a step can't vouch for what that step stored.
TEST_F(RoadTest, FirstLaunchToLevelOneWonAndBackToTheTitle) {
    // SetUp makes a new scratch folder but no settings file in it. A file already there would turn
    // this into a later launch, and the first-run values below would prove nothing.
    ASSERT_FALSE(std::filesystem::exists(settingsFile()));
    ASSERT_TRUE(launch()) << game.error();
    game.tick();
    {
        // The braces end the trace with the block, so a failure in a later step isn't reported
        // under this name.
        SCOPED_TRACE("launched");
        const auto s = game.storedSettings();
        // The fallback passed to a getter mostly differs from the value expected, so a key that
        // was never written fails too: VersionA would read 0, realStart true.
        EXPECT_EQ(s->getInt("VersionA", 0), 1) << "the first-run values";
        EXPECT_FALSE(s->getBool("realStart", true)) << "the first launch is marked seen";
        EXPECT_EQ(s->getInt("facebooklike", 0), 1);
        EXPECT_EQ(s->getInt("pobbThreePromo", 0), 0);
        ASSERT_NE(road::Game::runningTitle(), nullptr);
        EXPECT_TRUE(road::onScreen(road::Game::runningTitle()->tapToStartPicture));
    }

    ASSERT_TRUE(game.tapToStart()) << game.error();
    {
        SCOPED_TRACE("tap to start and the promotion screen");
        EXPECT_EQ(game.storedSettings()->getInt("pobbThreePromo", 0), 1);
        // The calls are gathered from SetUp on and not cleared in between, so 2 is the total since
        // launch, not the count of this step.
        EXPECT_EQ(timesCalled("hideAds Haha"), 2) << "at launch and under the promotion";
        EXPECT_EQ(road::Game::runningTitle()->screen, MenuScene::kTitleScreen);
    }

    ASSERT_TRUE(game.startSlot(1)) << game.error();
    {
        SCOPED_TRACE("slot 1");
        const auto s = game.storedSettings();
        EXPECT_EQ(s->getInt("currentSlot", 0), 1);
        EXPECT_EQ(s->getInt("AtempPoints", 0), 1) << "started as a new game";
        EXPECT_EQ(s->getInt("AWorldState", 0), 1);
        EXPECT_FALSE(s->getBool("Multiplayer", true));
        EXPECT_FALSE(s->getBool("inGame", true));
        StoryLayer* comic = road::Game::openComic();
        ASSERT_NE(comic, nullptr) << "a new game opens the first comic";
        EXPECT_EQ(comic->storyState, StoryLayer::kComic1);
    }

    ASSERT_TRUE(game.closeComic()) << game.error();
    ASSERT_TRUE(game.openWorld(1)) << game.error();
    ASSERT_TRUE(game.openLevel(1)) << game.error();
    {
        SCOPED_TRACE("level 1's door");
        const auto s = game.storedSettings();
        EXPECT_EQ(s->getInt("currentLevel", 0), 1);
        EXPECT_EQ(s->getInt("ALevelState", 0), 1);
        EXPECT_TRUE(s->getBool("inGame", false));
        EXPECT_TRUE(s->getBool("Tutorial", false)) << "the controls tutorial is due once";
    }

    // Declared outside the block because the map's check further down compares the stored slot
    // with the same result.
    road::LevelResult won;
    ASSERT_TRUE(game.playLevel(won)) << game.error();
    {
        SCOPED_TRACE("level 1 won");
        EXPECT_EQ(won.level, 1);
        EXPECT_GT(won.heldFrames, 0) << "the controls tutorial held the level";
        const auto s = game.storedSettings();
        // A new game starts at 1 point, so the stored score must lie strictly between 1 and
        // won.score here. It equals won.score only after toMap().
        EXPECT_GT(s->getInt("AtempPoints", 0), 1) << "the score at the win";
        EXPECT_LT(s->getInt("AtempPoints", 0), won.score) << "the time bonus is kept when the level is left";
        // The string holds one digit per level, indexed by level number, with index 0 unused:
        // three pots in level 1 read "030".
        EXPECT_EQ(s->getString("AGoldtoepfe", "").substr(0, 3), "0" + std::to_string(won.pots) + "0");
        // The fallback is -1 because 0 pots would be a valid total, and a missing key must not
        // pass for it.
        EXPECT_EQ(s->getInt("AtempAllGold", -1), won.pots);
        EXPECT_EQ(s->getInt("AtempLevel", 0), 1) << "reached when the level is left";
    }

    ASSERT_TRUE(game.toMap()) << game.error();
    {
        SCOPED_TRACE("back on the map");
        const road::SlotValues slot = game.storedSlot();
        // Leaving the level raises the reached level from 1 to 2, while currentLevel stays at the
        // level just played.
        EXPECT_EQ(slot.level, 2);
        EXPECT_EQ(slot.points, won.score);
        EXPECT_EQ(slot.coins, won.coins);
        EXPECT_EQ(slot.lives, won.lives);
        EXPECT_EQ(slot.health, won.health);
        EXPECT_EQ(slot.cones, won.cones);
        EXPECT_EQ(slot.currentLevel, 1);
        EXPECT_FALSE(game.storedSettings()->getBool("inGame", true));
        WorldLevelScene* map = road::Game::runningMap();
        ASSERT_FALSE(map->worldMapMode) << "the level map of world 1";
        EXPECT_EQ(map->currentWorld, 1);
        EXPECT_EQ(map->highestLevelInWorld, 2) << "level 2's door is open";
    }

    ASSERT_TRUE(game.backToWorldMap()) << game.error();
    ASSERT_TRUE(game.backToTitle()) << game.error();
    {
        SCOPED_TRACE("the title");
        const auto s = game.storedSettings();
        EXPECT_EQ(road::Game::runningTitle()->screen, MenuScene::kSlotScreen) << "the title opens on its slots";
        EXPECT_FALSE(s->getBool("SlotStart", true)) << "and the map's request is used up";
        EXPECT_EQ(s->getInt("AWorldState", 0), 1);
        EXPECT_EQ(s->getInt("AtempLevel", 0), 2);
    }
}

}  // namespace
}  // namespace road_test
