// The lost screen: its layout by level, time over, the final game over and
// its fall-back, the level-end count, the buttons it does not offer, and the
// ways out (retry, map, continue), each taken once.
#include "eng/transition.h"
#include "gui_fixture.h"
#include "level/game_scene.h"
#include "world_map/tile_grid_transition.h"
#include "world_map/world_level_scene.h"

namespace {

// One lost level and the row of buttons expected for it. The level and the highest level are
// stored before the overlay is built, and the two offsets are multiplied by the overlay's unit and
// added to half the window width, so -45 stands for 400 - 45 * ks in a window 800 wide.
struct LayoutCase {
    const char* name;
    int level, highest;
    float mapX, retryX;  // offsets from the centre in k·s
    bool nextShown;
};

// googletest finds this through the parameter's namespace and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LostLayout : public GuiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LostLayout, ButtonsByLevel) {
    const LayoutCase c = GetParam();
    // The layout is designed on 480 x 320. This window scales x by 1.667 and y by 1.5, so a
    // position that mixes up the two axes fails.
    window(800, 480);
    setInt("currentLevel", c.level);
    setInt("AtempLevel", c.highest);
    gameGUI* g = playing();
    javaCalls.clear();
    g->gameOver();

    // The buttons share one line: (90 + 25) * 480 / 320 = 172.5.
    const float W = 800, H = 480, ks = u(g), line = (90 + 25) * H / 320;
    EXPECT_AT(g->mapItem, W / 2 + c.mapX * ks, line);
    EXPECT_AT(g->retryItem, W / 2 + c.retryX * ks, line);
    // Next is offered when a higher level was already reached: level 5 with 6 reached shows it at
    // +75, level 6 with 6 reached does not.
    if (c.nextShown) {
        EXPECT_AT(g->nextItem, W / 2 + 75 * ks, line);
    } else {
        // A next button that is not offered is parked far above the window instead of being
        // removed, so the pointer stays valid.
        EXPECT_GT(g->nextItem->position().y, 9999.f) << "outside the window";
    }
    // Both buttons are enabled from the first moment although they are still transparent; only
    // their opacity changes later.
    for (eng::MenuItemSprite* item : {g->mapItem, g->retryItem}) {
        EXPECT_EQ(item->opacity(), 0);
        EXPECT_TRUE(item->isEnabled());
    }
    driver.run(1.8f);
    EXPECT_EQ(g->mapItem->opacity(), 255);
    EXPECT_EQ(g->retryItem->opacity(), 255);
    // Pause and lost screen share one menu, so the items that belong to the pause must stay
    // transparent and disabled here.
    EXPECT_EQ(g->resumeItem->opacity(), 0);
    EXPECT_FALSE(g->resumeItem->isEnabled());
    EXPECT_FALSE(g->promoItem->isEnabled());
    // The continue menu is built only when the last life is gone, and this player still has lives.
    EXPECT_EQ(g->continueMenu, nullptr);
}

// In level 64 the two buttons stand symmetrically at -45 and 45. In the other two cases map and
// retry keep -75 and 0, whether or not next fills the place at +75.
INSTANTIATE_TEST_SUITE_P(Cases, LostLayout,
                         ::testing::Values(LayoutCase{"level_64", 64, 64, -45, 45, false},
                                           LayoutCase{"next_already_reached", 5, 6, -75, 0, true},
                                           LayoutCase{"highest_level", 6, 6, -75, 0, false}));

TEST_F(GuiTest, LostScreenTimeline) {
    window(800, 480);
    // Level 11 is level 3 of world 2, since each world has eight levels: 11 - 8 = 3. The card
    // labels below depend on this number.
    setInt("currentLevel", 11);
    gameGUI* g = playing();
    javaCalls.clear();
    g->gameOver();

    const float W = 800, H = 480, ks = u(g), dh = H / 320;
    // All of the state is set inside the call to gameOver, before a single tick has run; only the
    // pictures and labels are animated afterwards.
    EXPECT_TRUE(g->levelLost);
    EXPECT_TRUE(g->inputBlocked);
    EXPECT_TRUE(g->pauseMenu->isTouchEnabled());
    // The slot starts with five lives, and the loss takes one at once.
    EXPECT_EQ(g->lives, 4);
    EXPECT_EQ(g->health, 2);
    EXPECT_EQ(g->livesLabel->string(), "04");
    for (eng::Sprite* heart : {g->healthIcon1, g->healthIcon2, g->healthIcon3}) EXPECT_EQ(heart->opacity(), 100);
    EXPECT_EQ(timesPlayed("GameOver.ogg"), 1);
    EXPECT_EQ(audio->events(eng::AudioEvent::Kind::StopMusic).size(), 1u);
    // The banner is asked for before the five leaderboard posts, with the argument 3. The pause
    // menu does it the other way round and passes 2.
    EXPECT_EQ(javaCalls.front(), "showAds");
    EXPECT_EQ(javaArgs.front(), std::vector<std::string>{"3"});
    EXPECT_EQ(javaCallsOf("postLeaderboard"), 5);

    EXPECT_TRUE(shows(g->lostTitle, "LifeOverMenu.png"));
    EXPECT_AT(g->lostTitle, 400, (253 + 25) * dh);
    EXPECT_EQ(g->lostTitle->zOrder(), 5);
    ASSERT_NE(g->endBackdrop, nullptr);
    EXPECT_TRUE(shows(g->endBackdrop, "GameOverBack.png"));
    // One below the title's 5, so the title is drawn over the backdrop.
    EXPECT_EQ(g->endBackdrop->zOrder(), 4);
    EXPECT_FLOAT_EQ(g->endBackdrop->scaleX(), W / 480);
    // World 2, level 3, and the lives before the loss.
    EXPECT_EQ(g->cardWorldLabel->string(), "02");
    // The card keeps the count from before the loss, while a second label already holds the new
    // one and waits to come in.
    EXPECT_EQ(g->cardLevelLabel->string(), "03");
    EXPECT_EQ(g->cardLivesLabel->string(), "05");
    EXPECT_AT(g->cardLivesLabel, W / 2 + 44 * ks, (142 + 25) * dh);
    EXPECT_AT(g->cardLevelLabel, W / 2 + 66 * ks, (208 + 25) * dh);
    EXPECT_AT(g->cardWorldLabel, W / 2 + 15 * ks, (208 + 25) * dh);
    // The label has its own factor of 1.1 on top of the HUD scale.
    EXPECT_FLOAT_EQ(g->cardLivesLabel->scale(), 1.1f * g->hudScale);
    ASSERT_NE(g->lostLivesLabel, nullptr);
    EXPECT_EQ(g->lostLivesLabel->string(), "04");

    // The checks follow one running clock: 1.05 s here, then 1.75 s, about 2.1 s for the sound,
    // 2.95 s and 3.55 s.
    driver.run(1.05f);
    EXPECT_EQ(g->pauseShade->opacity(), 120);
    EXPECT_EQ(g->endBackdrop->opacity(), 0) << "waits for the HUD to leave";
    driver.run(0.7f);
    EXPECT_EQ(g->endBackdrop->opacity(), 255);
    EXPECT_EQ(g->cardLivesLabel->opacity(), 255);
    EXPECT_EQ(timesPlayed("LostALife.ogg"), 0);
    // stepUntil gives the number of ticks it needed, at 60 a second. From 1.75 s about 21 ticks
    // lead to 2.1 s, and the tolerance of 0.04 s allows for two ticks either way.
    const int lostAt = driver.stepUntil([&] { return timesPlayed("LostALife.ogg") > 0; }, 100);
    EXPECT_NEAR(1.75f + lostAt / 60.f, 2.1f, 0.04f);
    // The new count comes down onto the old one from 3 s to 3.5 s.
    driver.run(0.85f);
    // At about 2.95 s the new count must still be invisible, just before its move begins.
    EXPECT_EQ(g->lostLivesLabel->opacity(), 0);
    driver.run(0.6f);
    EXPECT_EQ(g->lostLivesLabel->opacity(), 255);
    // It lands exactly on the old count: (172 + 25 - 30) * 1.5 = 250.5, the same as (142 + 25) *
    // 1.5 for the card label.
    EXPECT_AT(g->lostLivesLabel, W / 2 + 44 * ks, (172 + 25 - 30) * dh);
    EXPECT_TRUE(g->cardLivesLabel->isVisible()) << "the blink has ended";
    EXPECT_EQ(timesPlayed("LostALife.ogg"), 1);
}

TEST_F(GuiTest, TimeOverCountsTwiceAndShowsOneScreen) {
    // The counter is static and outlives an overlay, so the test gives it a known start. Two more
    // level ends then reach the fourth, which loads the advertisement and sets the counter back to
    // 0.
    gameGUI::levelEndCount = 2;
    gameGUI* g = playing();
    g->timeLeft = 0;
    // With no time left, Time runs the whole loss by itself: it sets both flags, shows its own
    // title and counts one level end, from 2 to 3.
    g->Time();
    EXPECT_TRUE(g->timeOver);
    EXPECT_TRUE(g->levelLost);
    EXPECT_TRUE(shows(g->lostTitle, "TimeOverMenu.png"));
    EXPECT_EQ(gameGUI::levelEndCount, 3);
    EXPECT_EQ(javaCallsOf("loadInterstitial"), 0);
    // Title and lives are kept to prove that the second call only counts: it must neither build
    // another screen nor take another life.
    eng::Sprite* title = g->lostTitle;
    const int lives = g->lives;

    // The death sequence that the lost flag starts calls it once more.
    g->gameOver();
    EXPECT_EQ(javaCallsOf("loadInterstitial"), 1) << "every fourth level end";
    EXPECT_EQ(gameGUI::levelEndCount, 0);
    EXPECT_EQ(g->lostTitle, title);
    EXPECT_EQ(g->lives, lives);
    EXPECT_EQ(timesPlayed("GameOver.ogg"), 1);

    // Reaching the goal in the same frame gives no won screen over it.
    g->gewonnen();
    // gewonnen has to respect the lost flag. Otherwise both end screens would be up and the
    // counter would rise to 1.
    EXPECT_FALSE(g->levelWon);
    EXPECT_EQ(g->wonScoreLabel, nullptr);
    EXPECT_EQ(gameGUI::levelEndCount, 0);
}

// A last life lost in one level, with the highest level reached and whether the end of the story
// was seen, and the two level numbers that must come out.
struct FallBackCase {
    int reached;
    bool endSeen;
    int playing;
    // The first is the highest level written back to the slot, the second the level that continue
    // will start.
    int storedAfter, levelAfter;
};

void PrintTo(const FallBackCase& c, std::ostream* os) {
    *os << "reached" << c.reached << (c.endSeen ? "_end_seen" : "") << "_playing" << c.playing;
}

class ContinueFallBack : public GuiTest, public ::testing::WithParamInterface<FallBackCase> {};

TEST_P(ContinueFallBack, SlotStartsItsGroupOfFourAgain) {
    const FallBackCase c = GetParam();
    setInt("currentLevel", c.playing);
    setInt("AtempLevel", c.reached);
    set("AendStory", c.endSeen);
    // With one life left the next loss is the final one. Coins, pot and score get values of their
    // own, so that their reset can be seen.
    setInt("AtempLifes", 1);
    setInt("AtempCoins", 40);
    set("AtempTopfB", true);
    gameGUI* g = playing();
    g->score = 5000;
    g->gameOver();

    EXPECT_TRUE(g->noLivesLeft);
    EXPECT_EQ(g->levelNumber, c.levelAfter);
    // The fresh start is put into the overlay and the slot during gameOver itself, not when the
    // player presses continue.
    EXPECT_EQ(g->lives, 5);
    EXPECT_EQ(g->coins, 0);
    EXPECT_EQ(g->score, 1) << "0 would mark a slot never started";
    EXPECT_EQ(g->shownScore, 1);
    EXPECT_EQ(g->zapfen, 5);
    EXPECT_EQ(g->checkPoint, 0);
    EXPECT_FALSE(g->topfB);
    // A second settings object reads the file from disk, so a value that was only changed in
    // memory would not be found.
    eng::Settings stored;
    ASSERT_TRUE(stored.open(eng::Settings::shared().path()));
    EXPECT_EQ(stored.getInt("AtempLevel", 0), c.storedAfter) << "written and flushed";
}

// Without the end seen, the highest level drops to the first of its group of four: 8 gives (8 - 1)
// / 4 * 4 + 1 = 5, 12 gives 9, while 9 and 1 already start a group. With the end seen it becomes
// 64, even from 40. The level played is lowered only when it lies above that result, so 3 and 37
// stay.
INSTANTIATE_TEST_SUITE_P(Cases, ContinueFallBack,
                         ::testing::Values(FallBackCase{8, false, 8, 5, 5}, FallBackCase{9, false, 9, 9, 9},
                                           FallBackCase{1, false, 1, 1, 1}, FallBackCase{64, true, 64, 64, 64},
                                           FallBackCase{12, false, 3, 9, 3}, FallBackCase{40, true, 37, 64, 37}));

TEST_F(GuiTest, FinalGameOverOffersContinueOnly) {
    window(800, 480);
    setInt("AtempLifes", 1);
    setInt("currentLevel", 2);
    gameGUI* g = playing();
    g->gameOver();
    EXPECT_TRUE(shows(g->lostTitle, "GameOverMenu.png"));
    ASSERT_NE(g->continueMenu, nullptr);
    EXPECT_EQ(g->continueMenu->zOrder(), 7);
    ASSERT_EQ(g->continueMenu->childCount(), 1);
    // The menu stores plain nodes, so the cast also proves that its only child is a button.
    auto* button = dynamic_cast<eng::MenuItemSprite*>(g->continueMenu->children()[0].get());
    ASSERT_NE(button, nullptr);
    EXPECT_AT(button, 400, (84 + 25) * 1.5f);
    EXPECT_FLOAT_EQ(button->scale(), g->hudScale);
    EXPECT_TRUE(shows(dynamic_cast<eng::Sprite*>(button->normalImage()), "Button_Empty.png"));
    // The overlay is not asked for the caption; it is picked out of the button's children by its
    // z-order of 7.
    eng::Sprite* caption = nullptr;
    for (const eng::Ptr<eng::Node>& c : button->children())
        if (c->zOrder() == 7) caption = dynamic_cast<eng::Sprite*>(c.get());
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(shows(caption, "Weiter_English.png"));
    // This position is relative to the button, so the window's scale does not enter into it.
    EXPECT_AT(caption, 102, 16);
    // The labels show the loss, from 01 to 00, although the lives in the overlay have by then been
    // refilled to five.
    EXPECT_EQ(g->lostLivesLabel->string(), "00");
    EXPECT_EQ(g->cardLivesLabel->string(), "01");

    driver.run(2.f);
    EXPECT_EQ(button->opacity(), 255);
    EXPECT_EQ(caption->opacity(), 255);
    // Map, retry and next stay hidden and take no taps.
    for (eng::MenuItemSprite* item : {g->mapItem, g->retryItem, g->nextItem}) {
        EXPECT_EQ(item->opacity(), 0);
        EXPECT_FALSE(item->isEnabled());
        tapOn(item);
    }
    // One more tick gives a reaction that is not immediate the chance to show itself.
    driver.step();
    EXPECT_FALSE(g->leaving);
    EXPECT_EQ(timesPlayed("Button.ogg"), 0);
}

TEST_F(GuiTest, HiddenResumeOnTheLostScreenDoesNothing) {
    gameGUI* g = playing();
    g->gameOver();
    driver.run(2.f);
    // Emptied so that the check below covers the taps alone; a resume would add a call that hides
    // the banner.
    javaCalls.clear();
    // The resume button stands transparent at its built place, mid-screen.
    EXPECT_AT(g->resumeItem, 240, 190);
    tapOn(g->resumeItem);
    // The direct call goes round the menu and its disabled item, so pushResume itself must refuse
    // when the level is lost.
    g->pushResume();
    driver.run(0.5f);
    EXPECT_EQ(timesPlayed("Continue.ogg"), 0);
    EXPECT_TRUE(javaCalls.empty());
    EXPECT_TRUE(g->pauseMenu->isTouchEnabled());
    EXPECT_EQ(g->pauseBoard, nullptr);
}

TEST_F(GuiTest, MapSavesTheSlotAndFadesToTheLevelMap) {
    setInt("currentLevel", 3);
    setInt("AtempLevel", 3);
    // The checkpoint and the pot are set so that the test can see the way to the map clear them.
    setInt("AtempCheck", 1);
    set("AtempTopfA", true);
    gameGUI* g = playing();
    g->gameOver();
    driver.run(2.f);

    tapOn(g->mapItem);
    EXPECT_TRUE(g->leaving);
    EXPECT_FALSE(g->pauseMenu->isTouchEnabled());
    EXPECT_EQ(timesPlayed("Button.ogg"), 1);
    eng::Settings stored;
    ASSERT_TRUE(stored.open(eng::Settings::shared().path()));
    EXPECT_EQ(stored.getInt("AtempLifes", 0), 4);
    // The defaults here differ from the expected values, so a key that was never written fails the
    // test too.
    EXPECT_EQ(stored.getInt("AtempCheck", -1), 0);
    EXPECT_FALSE(stored.getBool("AtempTopfA", true));
    EXPECT_EQ(stored.getInt("currentLevel", 0), 3);

    // The others do nothing now.
    g->pushMainMenu(nullptr);
    g->pushRestart(nullptr);
    g->pushNext(nullptr);
    EXPECT_EQ(timesPlayed("Button.ogg"), 1);
    EXPECT_FALSE(g->nextPressed);

    // The new scene is put in place by the director's loop, not inside the tap, so the fade is
    // looked for two ticks later.
    driver.step(2);
    auto* fade = dynamic_cast<eng::TransitionFade*>(eng::Director::instance().runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->duration(), 1.5f);
    // Slightly longer than the fade of 1.5 s, so the map is in place and has been told how it was
    // entered.
    driver.run(1.6f);
    EXPECT_NE(WorldLevelScene::sharedInstance(), nullptr);
    EXPECT_EQ(WorldLevelScene::entryState, 2);
}

// The overlay of the level scene that runs once the transition is over.
gameGUI* nextOverlay(eng::HeadlessDriver& driver) {
    // Call this once, right after the tap that leaves the level. The old overlay may be gone when
    // it returns, so callers use their old pointer at most for comparison.
    driver.step(2);
    EXPECT_NE(dynamic_cast<TileGridTransition*>(eng::Director::instance().runningScene()), nullptr)
        << "every new level starts through the grid";
    driver.run(1.3f);
    GameScene* level = GameScene::sharedInstance();
    EXPECT_NE(level, nullptr);
    // EXPECT does not leave the function, and ASSERT cannot be used in one that returns a value.
    // The null goes to the caller, who asserts on it.
    if (!level) return nullptr;
    EXPECT_EQ(level->parent(), eng::Director::instance().runningScene());
    return level->gui;
}

// Lives before the retry and after it.
struct PauseRetryCase {
    int lives, after;
};

class PauseRetry : public GuiTest, public ::testing::WithParamInterface<PauseRetryCase> {};

TEST_P(PauseRetry, CostsALifeButNotTheLast) {
    const PauseRetryCase c = GetParam();
    setInt("AtempLifes", c.lives);
    gameGUI* g = playing();
    g->pushBreak();
    // The buttons need this half second to slide to the places where they can be tapped.
    driver.run(0.5f);
    tapOn(g->retryItem);
    EXPECT_EQ(g->lives, c.after);
    // The life is written to the settings before the new scene is built, because the next overlay
    // loads its count from there.
    EXPECT_EQ(getInt("AtempLifes"), c.after);
    gameGUI* again = nextOverlay(driver);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, g);
    EXPECT_EQ(again->lives, c.after);
    EXPECT_EQ(again->levelNumber, 1);
}

// One life stays one, so a retry from the pause never leads to a game over; two and three each
// lose one.
INSTANTIATE_TEST_SUITE_P(Cases, PauseRetry,
                         ::testing::Values(PauseRetryCase{1, 1}, PauseRetryCase{2, 1}, PauseRetryCase{3, 2}));

TEST_F(GuiTest, RetryFromTheLostScreenTakesNoSecondLife) {
    setInt("currentLevel", 4);
    setInt("AtempLevel", 4);
    setInt("AtempCheck", 1);
    gameGUI* g = playing();
    // A retry out of the pause costs a life, and this pause sets the flag that remembers it. The
    // loss has then already taken the life, so the retry must leave 5 - 1 = 4.
    g->pushBreak();  // paused once in this try
    driver.run(0.5f);
    g->pushResume();
    driver.run(1.f);
    g->gameOver();
    driver.run(2.f);
    javaCalls.clear();
    tapOn(g->retryItem);
    EXPECT_EQ(g->lives, 4);
    // Comparing the whole list shows that nothing but hiding the banner is asked for.
    EXPECT_EQ(javaCalls, std::vector<std::string>{"hideAds"});
    // Map and continue, tapped in the same moment, do nothing.
    tapOn(g->mapItem);
    g->pushMainMenu(nullptr);
    EXPECT_EQ(timesPlayed("Button.ogg"), 1);
    gameGUI* again = nextOverlay(driver);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->lives, 4);
    EXPECT_EQ(again->levelNumber, 4);
    EXPECT_EQ(again->checkPoint, 1) << "a retry starts at the checkpoint";
    // The retry goes straight to the level, without a map scene in between.
    EXPECT_EQ(WorldLevelScene::sharedInstance(), nullptr);
}

TEST_F(GuiTest, ContinueStartsTheFallBackLevelOnce) {
    setInt("AtempLifes", 1);
    // Level 7 belongs to the group 5 to 8, so continue must start level 5.
    setInt("currentLevel", 7);
    setInt("AtempLevel", 7);
    gameGUI* g = playing();
    g->gameOver();
    driver.run(2.f);
    auto* button = dynamic_cast<eng::MenuItemSprite*>(g->continueMenu->children()[0].get());
    ASSERT_NE(button, nullptr);
    tapOn(button);
    // The first tap switches off the menu's touches, so the second one finds nothing to press and
    // the click is heard once.
    EXPECT_FALSE(g->continueMenu->isTouchEnabled());
    tapOn(button);
    EXPECT_EQ(timesPlayed("Button.ogg"), 1);
    EXPECT_EQ(getInt("currentLevel"), 5);
    gameGUI* again = nextOverlay(driver);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->levelNumber, 5);
    // The new overlay reads these values from the slot, where the final game over left them.
    EXPECT_EQ(again->lives, 5);
    EXPECT_EQ(again->zapfen, 5);
    EXPECT_EQ(again->coins, 0);
    EXPECT_EQ(again->score, 1);
}

TEST_F(GuiTest, NextFromTheLostScreenPlaysTheLevelAfter) {
    setInt("currentLevel", 5);
    // The highest level lies above the one played, which is the condition for next to be offered
    // at all.
    setInt("AtempLevel", 9);
    setInt("AtempCheck", 1);
    set("AtempTopfC", true);
    gameGUI* g = playing();
    g->gameOver();
    driver.run(2.f);
    tapOn(g->nextItem);
    EXPECT_EQ(getInt("currentLevel"), 6);
    // Checkpoint and pots belong to the level just left and are cleared, unlike on a retry, which
    // keeps the checkpoint. The highest level stays at 9.
    EXPECT_EQ(getInt("AtempCheck"), 0);
    EXPECT_FALSE(getBool("AtempTopfC"));
    EXPECT_EQ(getInt("AtempLevel"), 9);
    gameGUI* again = nextOverlay(driver);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->levelNumber, 6);
    EXPECT_EQ(again->lives, 4);
}

}  // namespace
