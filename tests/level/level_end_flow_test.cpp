// A level's way through its overlay's screens, headless over fixture maps:
// the pause menu stops the level clock; a won level's Next starts the next
// level through the grid with the slot's values; three lost tries with the
// last life lead to continue. The level scene's own win and death steps call
// the overlay as they will once the level end is built: gewonnen, and
// gameOver with the slide out.
#include "app/install_routes.h"
#include "play_fixture.h"
#include "world_map/tile_grid_transition.h"

namespace {

using play_test::PlayTest;

class LevelEndFlow : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        installSceneRoutes();
        gameGUI::levelEndCount = 0;
    }

    // The same fixture map for the levels the flow goes on to.
    void alsoForLevels(const pack::LevelFixture& map, std::initializer_list<int> levels) {
        const std::string size = std::to_string(level_test::tileFor(480.f));
        for (int level : levels) {
            pack::LevelFixture copy = map;
            copy.setTileSize(level_test::tileFor(480.f));
            std::string error;
            EXPECT_TRUE(copy.write(dir_ + "/" + size + "/" + mapNameFor(level), &error)) << error;
        }
    }

    static void tapOn(const eng::Node* node) {
        const eng::Size s = node->contentSize();
        const eng::Vec2 at = node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
        touches().touchesBegan({{7, at}});
        touches().touchesEnded({{7, at}});
    }

    // After a way out: the transition is the grid, then the new level runs.
    GameScene* nextLevel() {
        driver.step(2);
        EXPECT_NE(dynamic_cast<TileGridTransition*>(eng::Director::instance().runningScene()), nullptr);
        driver.run(1.3f);
        GameScene* level = GameScene::sharedInstance();
        EXPECT_NE(level, g);
        EXPECT_EQ(level ? level->parent() : nullptr, eng::Director::instance().runningScene());
        return level;
    }

    // The death step of the level scene: the lost screen, the HUD out.
    void dies(GameScene* level) {
        level->gui->gameOver();
        level->gui->startEffectOut();
        driver.run(2.f);
    }
};

TEST_F(LevelEndFlow, PauseStopsTheClock) {
    ASSERT_TRUE(play(level_test::plainMap(40)));
    driver.run(1.f);
    gameGUI* gui = g->gui;
    const int before = gui->timeLeft;
    driver.step(61 * 2);
    EXPECT_EQ(gui->timeLeft, before - 2);

    press(240.f, 318.f, 3);  // the top strip
    lift(240.f, 318.f, 3);
    ASSERT_TRUE(gui->pauseOpen);
    driver.run(10.f);
    EXPECT_EQ(gui->timeLeft, before - 2) << "the clock stands still while the menu is open";

    tapOn(gui->resumeItem);
    driver.run(0.5f);
    EXPECT_FALSE(gui->inputBlocked);
    driver.step(61 * 3);
    EXPECT_EQ(gui->timeLeft, before - 5);
}

TEST_F(LevelEndFlow, NextAfterAWinCarriesTheSlotOver) {
    const pack::LevelFixture map = level_test::plainMap(40);
    play_test::Try t = play_test::playTry(2);
    t.highestLevel = 2;
    ASSERT_TRUE(play(map, t));
    alsoForLevels(map, {3});
    eng::Settings::shared().setString("AGoldtoepfe", std::string(66, '0'));
    gameGUI* gui = g->gui;
    gui->addCoin();
    gui->addGoldTopf(2);
    g->Punkte(100, false);
    gui->kills += 1;
    const int lives = gui->lives;

    gui->gewonnen();
    EXPECT_TRUE(gui->levelWon);
    driver.stepUntil([gui] { return gui->pauseMenu->isTouchEnabled(); }, 900);
    driver.run(0.7f);
    const int score = gui->score;
    EXPECT_GT(score, 150);
    EXPECT_EQ(eng::Settings::shared().getString("AGoldtoepfe", "").substr(0, 4), "0010");

    tapOn(gui->nextItem);
    GameScene* next = nextLevel();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->gui->levelNumber, 3);
    EXPECT_EQ(next->gui->coins, 11);
    EXPECT_EQ(next->gui->shownScore, score);
    EXPECT_EQ(next->gui->lives, lives);
    EXPECT_FALSE(next->gui->topfB) << "a new level's pots";
    eng::Settings& s = eng::Settings::shared();
    EXPECT_EQ(s.getInt("currentLevel", 0), 3);
    EXPECT_EQ(s.getInt("AtempLevel", 0), 3);
    EXPECT_EQ(s.getInt("Kills", 0), next->gui->kills);
    // The next level plays on from its own intro.
    driver.run(4.f);
    EXPECT_FALSE(next->gui->inputBlocked);
}

TEST_F(LevelEndFlow, ThreeLostTriesWithTheLastLifeLeadToContinue) {
    const pack::LevelFixture map = level_test::plainMap(40);
    play_test::Try t = play_test::playTry(2);
    t.highestLevel = 2;
    ASSERT_TRUE(play(map, t));
    alsoForLevels(map, {1});
    eng::Settings::shared().setInt("AtempLifes", 3);
    g->gui->lives = 3;

    GameScene* level = g;
    for (int lost = 1; lost <= 2; ++lost) {
        dies(level);
        EXPECT_EQ(level->gui->lives, 3 - lost);
        EXPECT_EQ(level->gui->continueMenu, nullptr);
        tapOn(level->gui->retryItem);
        level = nextLevel();
        ASSERT_NE(level, nullptr);
        g = level;
        EXPECT_EQ(level->gui->lives, 3 - lost);
        EXPECT_EQ(level->gui->levelNumber, 2);
        driver.run(4.f);
    }

    dies(level);
    gameGUI* gui = level->gui;
    EXPECT_TRUE(gui->noLivesLeft);
    ASSERT_NE(gui->continueMenu, nullptr);
    EXPECT_FALSE(gui->retryItem->isEnabled());
    auto* button = dynamic_cast<eng::MenuItemSprite*>(gui->continueMenu->children()[0].get());
    ASSERT_NE(button, nullptr);
    tapOn(button);
    GameScene* again = nextLevel();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->gui->levelNumber, 1) << "the first level of the group of four";
    EXPECT_EQ(again->gui->lives, 5);
    EXPECT_EQ(again->gui->zapfen, 5);
    EXPECT_EQ(again->gui->score, 1);
    EXPECT_EQ(eng::Settings::shared().getInt("AtempLevel", 0), 1);
    g = again;
}

}  // namespace
