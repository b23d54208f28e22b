// A level's two ends, headless, from a continued slot on the real title and
// map: a level won by its route (an input script of the headless runner's
// format) shows the won screen, and Next starts the following level through
// the tile-grid transition with the slot's values carried over; a level lost
// three times, the last time with one life left, offers only continue, which
// starts the slot again at the first level of its group of four.
#include "eng/director.h"
#include "level/game_scene.h"
#include "level_ui/game_gui.h"
#include "road_fixture.h"
#include "world_map/tile_grid_transition.h"

namespace road_test {
namespace {

bool gridRuns() {
    return dynamic_cast<TileGridTransition*>(eng::Director::instance().runningScene()) != nullptr;
}

TEST_F(RoadTest, AWonLevelsNextCarriesTheSlotThroughTheGridIntoTheFollowingLevel) {
    ASSERT_TRUE(launchReached({2})) << game.error();
    ASSERT_TRUE(game.tapToStart()) << game.error();
    ASSERT_TRUE(game.startSlot(1)) << game.error();
    ASSERT_TRUE(game.openLevel(2)) << game.error();
    road::LevelResult won;
    ASSERT_TRUE(game.playLevel(won)) << game.error();

    GameScene* level = road::Game::runningLevel();
    ASSERT_NE(level, nullptr);
    gameGUI* gui = level->gui;
    EXPECT_TRUE(gui->levelWon);
    EXPECT_FALSE(gui->levelLost);
    EXPECT_TRUE(road::onScreen(gui->endBackdrop)) << "the won screen";
    for (const eng::MenuItemSprite* item : {gui->nextItem, gui->retryItem, gui->mapItem})
        EXPECT_TRUE(road::onScreen(item));
    EXPECT_EQ(gui->shownScore, won.score) << "the time bonus is counted";

    ASSERT_TRUE(game.tap(gui->nextItem, "Next")) << game.error();
    ASSERT_TRUE(game.waitFor("the grid", gridRuns, 60)) << game.error();
    ASSERT_TRUE(game.levelBegins(level)) << game.error();
    EXPECT_TRUE(gridRuns()) << "the new level starts inside the grid";
    ASSERT_TRUE(game.waitFor("the grid to end", [] { return road::Game::runningLevel() != nullptr; }, 120))
        << game.error();

    gameGUI* next = road::Game::runningLevel()->gui;
    EXPECT_EQ(next->levelNumber, 3);
    EXPECT_EQ(next->score, won.score);
    EXPECT_EQ(next->shownScore, won.score);
    EXPECT_EQ(next->coins, won.coins);
    EXPECT_EQ(next->lives, won.lives);
    EXPECT_EQ(next->health, won.health);
    EXPECT_EQ(next->zapfen, won.cones);
    EXPECT_FALSE(next->topfA || next->topfB || next->topfC) << "the pots are the level's own";
    const road::SlotValues slot = game.storedSlot();
    EXPECT_EQ(slot.currentLevel, 3);
    EXPECT_EQ(slot.level, 3);
    EXPECT_EQ(slot.points, won.score);
    EXPECT_EQ(slot.coins, won.coins);
    EXPECT_EQ(slot.lives, won.lives);
    EXPECT_EQ(slot.health, won.health);
    EXPECT_EQ(slot.cones, won.cones);
}

TEST_F(RoadTest, ALevelLostThreeTimesEndsInContinueAtTheFirstLevelOfItsFour) {
    ASSERT_TRUE(launchReached({7, 3})) << game.error();
    ASSERT_TRUE(game.tapToStart()) << game.error();
    ASSERT_TRUE(game.startSlot(1)) << game.error();
    ASSERT_TRUE(game.openLevel(7)) << game.error();

    for (int livesLeft : {2, 1}) {
        SCOPED_TRACE(std::to_string(livesLeft) + " lives left");
        ASSERT_TRUE(game.sitOut()) << game.error();
        gameGUI* gui = GameScene::sharedInstance()->gui;
        EXPECT_TRUE(gui->timeOver);
        EXPECT_EQ(gui->lives, livesLeft);
        EXPECT_EQ(gui->continueMenu, nullptr) << "lives are left";
        EXPECT_EQ(game.storedSlot().level, 7);
        ASSERT_TRUE(game.retry()) << game.error();
        EXPECT_EQ(GameScene::sharedInstance()->gui->lives, livesLeft);
        EXPECT_EQ(game.storedSlot().lives, livesLeft);
    }

    ASSERT_TRUE(game.sitOut()) << game.error();
    gameGUI* gui = GameScene::sharedInstance()->gui;
    EXPECT_TRUE(gui->noLivesLeft);
    ASSERT_NE(gui->continueMenu, nullptr) << "a final game over";
    for (const eng::MenuItemSprite* item : {gui->nextItem, gui->retryItem, gui->mapItem})
        EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(game.storedSlot().level, 5) << "the slot falls back to the first of levels 5 to 8";

    ASSERT_TRUE(game.continueAfterGameOver()) << game.error();
    gameGUI* again = GameScene::sharedInstance()->gui;
    EXPECT_EQ(again->levelNumber, 5);
    EXPECT_EQ(again->lives, 5);
    EXPECT_EQ(again->zapfen, 5);
    EXPECT_EQ(again->coins, 0);
    EXPECT_EQ(again->score, 1);
    const road::SlotValues slot = game.storedSlot();
    EXPECT_EQ(slot.currentLevel, 5);
    EXPECT_EQ(slot.level, 5);
    EXPECT_EQ(slot.lives, 5);
    EXPECT_EQ(slot.points, 1);
}

}  // namespace
}  // namespace road_test
