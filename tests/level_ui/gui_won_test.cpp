// The won screen: its timeline with the gold pots, the time bonus, the fast
// win's achievement, the slot's records and gold-pot string, the rating
// prompts and the buttons at the end of the bonus.
#include <string>

#include "app/first_run.h"
#include "eng/frame_cache.h"
#include "gui_fixture.h"
#include "level/game_scene.h"
#include "world_map/story_layer.h"
#include "world_map/tile_grid_transition.h"

namespace {

// One row gives the pots taken and the moments expected from them. The times in lights and
// bonusStart are seconds counted from the call to gewonnen, not gaps between events, and lights
// has one entry for each pot taken.
struct PotCase {
    const char* name;
    bool a, b, c;
    std::vector<float> lights;
    float bonusStart;
};

// googletest finds this overload by argument lookup and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const PotCase& c, std::ostream* os) { *os << c.name; }

class WonPots : public GuiTest, public ::testing::WithParamInterface<PotCase> {
protected:
    // Seconds from now until the effect has been played `times` times in all.
    float secondsUntil(const std::string& effect, int times) {
        // The count is a total since the test began, so asking for a number already reached does
        // not wait for another play. The driver's frames are turned into seconds at 60 a frame
        // second, and the wait is limited to 1200 frames, which is 20 seconds.
        return driver.stepUntil([&] { return timesPlayed(effect) >= times; }, 1200) / 60.f;
    }
};

TEST_P(WonPots, LightInTurnThenTheBonus) {
    const PotCase c = GetParam();
    set("AtempTopfA", c.a);
    set("AtempTopfB", c.b);
    set("AtempTopfC", c.c);
    gameGUI* g = playing();
    g->gewonnen();
    float t = 0.f;
    for (size_t i = 0; i < c.lights.size(); ++i) {
        // Each wait starts where the last one stopped, so the gaps are summed to compare with
        // times from the win. With all three pots the waits are about 2.0, 0.8 and 1.6 seconds,
        // giving 2.0, 2.8 and 4.4.
        t += secondsUntil("GoldCupLevelComplete.ogg", int(i) + 1);
        // The tolerance of 0.03 seconds is just under two frames, which leaves room for rounding
        // to whole frames but not for a shifted timeline.
        EXPECT_NEAR(t, c.lights[i], 0.03f) << "pot light " << i;
    }
    // With no pots the loop above is skipped, and this wait alone covers the whole time from the
    // win to the bonus, about 3.07 seconds.
    t += secondsUntil("countWon.ogg", 1);
    EXPECT_NEAR(t, c.bonusStart, 0.03f);
    // Checked once the bonus has begun, so an untaken pot that lit up by mistake on the way is
    // caught too.
    EXPECT_EQ(timesPlayed("GoldCupLevelComplete.ogg"), int(c.lights.size()));
}

// The bonus starts in these rows at 2.4 seconds plus two thirds of a second for one more than the
// number of pots: 2/3 for none, 4/3 for one, 8/3 for three. Which pot was taken moves its light,
// 2.0 for the first and 2.8 for the third, but not the bonus.
INSTANTIATE_TEST_SUITE_P(Cases, WonPots,
                         ::testing::Values(PotCase{"all_three", true, true, true, {2.0f, 2.8f, 4.4f}, 2.4f + 8.f / 3},
                                           PotCase{"none", false, false, false, {}, 2.4f + 2.f / 3},
                                           PotCase{"first", true, false, false, {2.0f}, 2.4f + 4.f / 3},
                                           PotCase{"third", false, false, true, {2.8f}, 2.4f + 4.f / 3}));

TEST_F(GuiTest, WonScreenLayout) {
    window(800, 480);
    setInt("currentLevel", 5);
    set("AtempTopfA", true);
    gameGUI* g = playing();
    g->score = 5000;  // the shown score is still catching up
    // Calls recorded while the screen was being set up are dropped, because the check on
    // javaCalls.front() below needs the first call made by the win itself.
    javaCalls.clear();
    g->gewonnen();

    // Heights are measured on a design 320 units high, so dh is 1.5 here and a label at 145 sits
    // at 217.5 pixels. Sideways offsets from the centre use the fixture's unit ks instead, so the
    // two must not be swapped.
    const float W = 800, dh = 480.f / 320, ks = u(g), s = g->hudScale;
    EXPECT_TRUE(g->levelWon);
    EXPECT_TRUE(g->inputBlocked);
    EXPECT_EQ(g->shownScore, 5000) << "points earned just before the win count";
    ASSERT_NE(g->wonScoreLabel, nullptr);
    EXPECT_EQ(g->wonScoreLabel->string(), "00005000");
    EXPECT_AT(g->wonScoreLabel, W / 2 + 37 * ks, 145 * dh);
    EXPECT_FLOAT_EQ(g->wonScoreLabel->scale(), 0.78f * s);
    EXPECT_EQ(g->checkPoint, 0);
    EXPECT_EQ(javaCalls.front(), "postLeaderboard");
    EXPECT_EQ(javaCallsOf("showAds"), 1);
    EXPECT_TRUE(shows(g->endBackdrop, "GameOverBack.png"));
    EXPECT_EQ(g->endBackdrop->zOrder(), 0);

    EXPECT_AT(g->mapItem, W / 2 - 75 * ks, 90 * dh);
    EXPECT_AT(g->retryItem, W / 2, 90 * dh);
    EXPECT_AT(g->nextItem, W / 2 + 75 * ks, 90 * dh);
    for (eng::MenuItemSprite* item : {g->mapItem, g->retryItem, g->nextItem, g->resumeItem, g->promoItem}) {
        EXPECT_EQ(item->opacity(), 0);
        EXPECT_FALSE(item->isEnabled());
    }
    EXPECT_TRUE(g->pauseMenu->isVisible());
    // The menu is shown but deaf while the score is counted. The other tests rely on this: they
    // step until it takes touches to know that the bonus has ended.
    EXPECT_FALSE(g->pauseMenu->isTouchEnabled());

    // Score word, heading, the three pot frames and one pot of gold.
    int frames = 0, golds = 0;
    eng::Sprite *word = nullptr, *heading = nullptr;
    for (const eng::Ptr<eng::Node>& c : g->children()) {
        // The gui's children are of several kinds, and the cast gives null for those that are not
        // sprites.
        auto* sp = dynamic_cast<eng::Sprite*>(c.get());
        if (!sp) continue;
        if (shows(sp, "Score_English.png")) word = sp;
        if (shows(sp, "WonHead_English.png")) heading = sp;
        // The height check leaves out pots of gold placed above the 480 pixel window, so what is
        // counted is gold that can be seen.
        if (shows(sp, "CompleteGold.png") && sp->position().y < 480) ++golds;
        // Frames are recognised by their z order of 5, with the gold excluded by its image.
        // Another sprite put at that order would be counted as a frame and break the expected
        // three.
        if (sp->zOrder() == 5 && !shows(sp, "CompleteGold.png")) {
            ++frames;
            EXPECT_NEAR(sp->position().y, 197 * dh, 0.01);
        }
    }
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(golds, 1) << "only the taken pot stands on its frame";
    EXPECT_AT(word, W / 2 - 50 * ks, 145 * dh);
    EXPECT_AT(heading, W / 2, 260 * dh);

    // Long enough for the fades to finish, yet before the first pot lights at 2.0 seconds.
    driver.run(1.8f);
    EXPECT_EQ(g->endBackdrop->opacity(), 255);
    EXPECT_EQ(g->wonScoreLabel->opacity(), 255);
    EXPECT_EQ(g->pauseShade->opacity(), 120);
}

// A step uses up two seconds and an odd last second still earns a full step, so steps is
// secondsLeft halved and rounded up, with at least one: 3 gives 2, 250 gives 125 and 0 gives 1.
struct BonusCase {
    int secondsLeft;
    int steps;
};

class TimeBonus : public GuiTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(TimeBonus, TwoSecondsBecome173Points) {
    const BonusCase c = GetParam();
    setInt("currentLevel", 5);
    gameGUI* g = playing();
    g->timeLeft = c.secondsLeft;
    g->score = 1000;
    g->gewonnen();
    // This stops on the frame of the first counting sound, when one step is already done. That is
    // why the next wait is compared with steps - 1, for example 124 more frames for 250 seconds.
    driver.stepUntil([&] { return timesPlayed("countWon.ogg") > 0; }, 400);
    // One step a frame until the menu takes touches.
    const int ticks = driver.stepUntil([g] { return g->pauseMenu->isTouchEnabled(); }, 400);
    EXPECT_NEAR(ticks, c.steps - 1, 1);
    // The extra time lets a step too many show up in the sound count and the score below.
    driver.run(0.7f);
    EXPECT_EQ(timesPlayed("countWon.ogg"), c.steps);
    // With 3 seconds left there are two steps, so the score goes from 1000 to 1346 and the label
    // reads 00001346.
    EXPECT_EQ(g->shownScore, 1000 + 173 * c.steps);
    EXPECT_EQ(g->score, g->shownScore);
    EXPECT_EQ(g->wonScoreLabel->string(), eng::format("%08d", 1000 + 173 * c.steps));
    // An odd start such as 3 must end at zero and not at -1.
    EXPECT_EQ(g->timeLeft, 0);
    EXPECT_EQ(g->timeLabel->string(), "000");
    // The gui already points to the following level when the bonus is over, which the retry button
    // has to allow for.
    EXPECT_EQ(g->levelNumber, 6);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeBonus,
                         ::testing::Values(BonusCase{1, 1}, BonusCase{2, 1}, BonusCase{3, 2}, BonusCase{250, 125},
                                           // The step runs once even with nothing left.
                                           BonusCase{0, 1}));

TEST_F(GuiTest, FastWinAchievementAbove210Seconds) {
    // The two values stand on either side of the limit: 211 posts the achievement and 210 must
    // not.
    for (const int left : {211, 210}) {
        // Names and arguments are kept in two lists matched by index, so they are cleared
        // together; clearing one alone would pair calls with the wrong arguments.
        javaArgs.clear();
        javaCalls.clear();
        gameGUI* g = playing();
        g->timeLeft = left;
        g->gewonnen();
        bool posted = false;
        for (size_t i = 0; i < javaCalls.size(); ++i)
            posted |= javaCalls[i] == "postAchievement" && javaArgs[i] == std::vector<std::string>{"9"};
        EXPECT_EQ(posted, left > 210) << left;
    }
}

// The strings before and after hold one character per level, indexed by the level number itself,
// with the digit being the most pots taken there. The total adds up the levels' digits but leaves
// out the spare characters at 0 and 65, as the level 64 row shows: 3, 2 and 3 are stored and the
// total is 2.
struct PotStringCase {
    const char* name;
    std::string before;
    int level;
    bool a, b, c;
    std::string after;
    int total;
};

void PrintTo(const PotStringCase& c, std::ostream* os) { *os << c.name; }

class GoldPotString : public GuiTest, public ::testing::WithParamInterface<PotStringCase> {};

std::string zeros() { return std::string(kGoldPotStringLength, '0'); }
// Works on its own copy of the string, so calls can be nested to set several characters. The index
// must lie inside the string, since nothing checks it.
std::string with(std::string s, int at, char c) {
    s[size_t(at)] = c;
    return s;
}

TEST_P(GoldPotString, BestPotsOfTheLevelKeptInTheSlot) {
    const PotStringCase c = GetParam();
    setInt("currentLevel", c.level);
    set("AGoldtoepfe", c.before);
    // An earlier best of 2 lets the rows test both outcomes: a total of 1 must leave it alone, a
    // total of 5 must replace it.
    setInt("Goldtoepfe", 2);
    gameGUI* g = playing();
    g->topfA = c.a;
    g->topfB = c.b;
    g->topfC = c.c;
    g->score = 777;
    g->gewonnen();

    // A second Settings object reads the file again, so the checks see what the win has written to
    // disk and not just values held in memory by the shared one.
    eng::Settings stored;
    ASSERT_TRUE(stored.open(eng::Settings::shared().path()));
    const std::string after = stored.getString("AGoldtoepfe", "(none)");
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(after.size(), c.before.size()) << "the length is kept";
    EXPECT_EQ(stored.getInt("AtempAllGold", -1), c.total);
    EXPECT_EQ(stored.getInt("Goldtoepfe", -1), std::max(2, c.total)) << "the best of any slot, only raised";
    // No frame has run since the win, so this is the score as it stood then, before the time
    // bonus.
    EXPECT_EQ(stored.getInt("AtempPoints", -1), 777);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoldPotString,
    ::testing::Values(
        PotStringCase{"first_win_one_pot", zeros(), 5, false, true, false, with(zeros(), 5, '1'), 1},
        PotStringCase{"better_later", with(zeros(), 5, '1'), 5, true, true, true, with(zeros(), 5, '3'), 3},
        PotStringCase{"worse_later_keeps_the_best", with(with(zeros(), 5, '3'), 64, '2'), 5, true, true, false,
                      with(with(zeros(), 5, '3'), 64, '2'), 5},
        PotStringCase{"level_64_and_the_spare_ends", with(with(zeros(), 0, '3'), 65, '3'), 64, true, false, true,
                      with(with(with(zeros(), 0, '3'), 65, '3'), 64, '2'), 2},
        // A character that is no digit counts as none.
        PotStringCase{"no_digit", with(with(zeros(), 7, 'x'), 9, '?'), 7, true, false, false,
                      with(with(zeros(), 7, '1'), 9, '?'), 1},
        // A string too short for the level keeps its length: nothing is stored.
        PotStringCase{"too_short", "0000000000", 20, true, true, true, "0000000000", 0},
        PotStringCase{"empty", "", 3, true, false, false, "", 0}));

TEST_F(GuiTest, RecordsOnlyForThePlayersSlots) {
    setInt("currentSlot", 4);
    set("MGoldtoepfe", zeros());
    setInt("MtempPoints", 1);
    gameGUI* g = playing();
    g->topfA = true;
    g->score = 900;
    g->gewonnen();
    EXPECT_EQ(getInt("MtempPoints"), 1);
    EXPECT_EQ(eng::Settings::shared().getString("MGoldtoepfe", ""), zeros());
    // Getting the odd default of -7 back shows that the key was not written, which a default of 0
    // could not tell apart from a stored zero.
    EXPECT_EQ(getInt("MtempAllGold", -7), -7);
}

// The title depends on the level as well as the language: German has "Hallo" after levels 3 and 6
// but "Hallo!" after 24. The fields later and rate are the labels of the two buttons.
struct PromptCase {
    const char* language;
    int level;
    const char* title;
    const char* message;
    const char* later;
    const char* rate;
};

class RatingPrompt : public GuiTest, public ::testing::WithParamInterface<PromptCase> {};

void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.language << "_" << c.level; }

// The engine's activity is told title, message, buttons and dialog id.
TEST_P(RatingPrompt, OnceAfterItsLevel) {
    const PromptCase c = GetParam();
    set("Language", std::string(c.language));
    set("lvlEightRate", false);
    set("lvlTwentyFourRate", false);
    // Levels 3 and 6 share one flag while 24 has its own, so an early prompt does not use up the
    // later one.
    const char* flag = c.level == 24 ? "lvlTwentyFourRate" : "lvlEightRate";
    // The first round must ask and store the flag; the second wins the same level again with that
    // flag still set and must stay silent.
    for (int round = 0; round < 2; ++round) {
        setInt("currentLevel", c.level);
        javaCalls.clear();
        javaArgs.clear();
        playing()->gewonnen();
        const int prompts = javaCallsOf("showMessageBox");
        if (round == 1) {
            EXPECT_EQ(prompts, 0) << "once only";
            continue;
        }
        ASSERT_EQ(prompts, 1);
        for (size_t i = 0; i < javaCalls.size(); ++i) {
            if (javaCalls[i] != "showMessageBox") continue;
            EXPECT_EQ(javaArgs[i], (std::vector<std::string>{c.title, c.message, c.later, c.rate, "3"}));
        }
        // Read back from the file, because the prompt may not return after the game is restarted.
        eng::Settings stored;
        ASSERT_TRUE(stored.open(eng::Settings::shared().path()));
        EXPECT_TRUE(stored.getBool(flag, false));
    }
}

const char* const kGerman = "Wenn dir Mossburrow 2 gefaellt, bewerte es Bitte mit 5-Sternen!";
const char* const kEnglish = "If you like playing Mossburrow 2, please rate it with 5 stars!";
const char* const kFrench = "Si vous aimez jouer à Mossburrow 2, décernez-lui 5 étoiles!";

INSTANTIATE_TEST_SUITE_P(
    Cases, RatingPrompt,
    ::testing::Values(PromptCase{"GER", 3, "Hallo", kGerman, "spaeter", "bewerten :)"},
                      PromptCase{"GER", 6, "Hallo", kGerman, "spaeter", "bewerten :)"},
                      PromptCase{"GER", 24, "Hallo!", kGerman, "spaeter", "bewerten :)"},
                      PromptCase{"ENG", 6, "Hello!", kEnglish, "later", "rate it :)"},
                      PromptCase{"FRA", 24, "Bonjour!", kFrench, "Plus tard", "Évaluer :)"}));

TEST_F(GuiTest, EarlyPromptOnceForLevelsThreeAndSix) {
    set("lvlEightRate", false);
    // The order matters: 3 asks and sets the shared flag, 6 is then held back by it, and 5 is a
    // level without a prompt. The calls are not cleared in between, so the count below covers the
    // three wins together.
    for (int level : {3, 6, 5}) {
        setInt("currentLevel", level);
        playing()->gewonnen();
    }
    EXPECT_EQ(javaCallsOf("showMessageBox"), 1) << "level 3 asked; level 6 later does not";
}

TEST_F(GuiTest, BonusEndOffersTheButtons) {
    window(800, 480);
    setInt("currentLevel", 5);
    set("AtempTopfB", true);
    gameGUI* g = playing();
    g->timeLeft = 20;
    g->gewonnen();
    driver.stepUntil([g] { return g->pauseMenu->isTouchEnabled(); }, 600);

    const float H = 480, ks = u(g);
    EXPECT_AT(g->facebookItem, 37 * ks, H - 30 * ks);
    EXPECT_AT(g->twitterItem, 83 * ks, H - 30 * ks);
    // The pot taken in the won level is cleared by the end of the bonus so that it does not carry
    // over into level 6.
    EXPECT_FALSE(g->topfB);
    EXPECT_EQ(g->levelNumber, 6);
    // The clock's place is stretched from a 480 by 320 design to the window on both axes, giving
    // about 391.7 by 445.5, unlike the buttons, which use ks.
    EXPECT_AT(g->timeIcon, 235 * 800 / 480.f, 297 * 1.5f);
    // Gives the buttons time to fade in and the clock time to fade out; the opacities are not
    // final when the menu starts to take touches.
    driver.run(0.7f);
    for (eng::MenuItemSprite* item : {g->mapItem, g->retryItem, g->nextItem, g->facebookItem, g->twitterItem}) {
        EXPECT_EQ(item->opacity(), 255);
        EXPECT_TRUE(item->isEnabled());
    }
    EXPECT_EQ(g->timeLabel->opacity(), 0);
    EXPECT_EQ(g->timeIcon->opacity(), 0);
    EXPECT_FALSE(g->resumeItem->isEnabled());
    EXPECT_EQ(g->storyLayer, nullptr) << "no comic after level 5";

    javaCalls.clear();
    javaArgs.clear();
    tapOn(g->facebookItem);
    tapOn(g->twitterItem);
    // Each button posts its achievement before it opens the page, so the indices below are fixed:
    // 0 and 2 are the achievements, 3 is the address.
    EXPECT_EQ(javaCalls, (std::vector<std::string>{"postAchievement", "openFacebook", "postAchievement", "openURL"}));
    EXPECT_EQ(javaArgs[0], std::vector<std::string>{"6"});
    EXPECT_EQ(javaArgs[2], std::vector<std::string>{"7"});
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // test for the prefix.
    EXPECT_EQ(javaArgs[3][0].rfind("https://", 0), 0u);
    EXPECT_EQ(timesPlayed("Button.ogg"), 2);
    EXPECT_FALSE(g->leaving) << "the social buttons stay on the screen";
}

// The won screen with a short bonus.
gameGUI* counted(gameGUI* g) {
    // Ten seconds make five steps. The bonus has not run when this returns, so callers must step
    // the driver until the menu takes touches.
    g->timeLeft = 10;
    g->gewonnen();
    return g;
}

TEST_F(GuiTest, NextPlaysTheFollowingLevelOnce) {
    setInt("currentLevel", 5);
    setInt("AtempLevel", 5);
    setInt("AtempCoins", 12);
    gameGUI* g = counted(playing());
    g->score = 4321;
    driver.stepUntil([g] { return g->pauseMenu->isTouchEnabled(); }, 600);
    driver.run(0.7f);
    // Copied before the tap, since the comparison comes after the next level's scene has taken
    // over.
    const int score = g->shownScore;
    // A guardian's sheet that the next level does not load again.
    eng::FrameCache& frames = eng::FrameCache::shared();
    frames.addSpriteFramesWithFile("Guardian1.plist");
    frames.addSpriteFramesWithFile("World_9.plist");
    ASSERT_TRUE(frames.isSheetLoaded("Guardian1.plist"));

    tapOn(g->nextItem);
    EXPECT_TRUE(g->nextPressed);
    EXPECT_FALSE(g->pauseMenu->isTouchEnabled());
    // The menu went deaf with the first tap, so these two must neither play the button sound nor
    // change where the game goes.
    tapOn(g->retryItem);
    tapOn(g->mapItem);
    EXPECT_EQ(timesPlayed("Button.ogg"), 1) << "the first way out wins";
    EXPECT_FALSE(frames.isSheetLoaded("Guardian1.plist")) << "the level sheets go before the next level";
    EXPECT_FALSE(frames.isSheetLoaded("World_9.plist"));
    EXPECT_EQ(getInt("currentLevel"), 6);
    EXPECT_EQ(getInt("AtempLevel"), 6);

    driver.step(2);
    ASSERT_NE(dynamic_cast<TileGridTransition*>(eng::Director::instance().runningScene()), nullptr);
    // Lets the tile transition run out, so that the next level's own scene and gui can be
    // examined.
    driver.run(1.3f);
    ASSERT_NE(GameScene::sharedInstance(), nullptr);
    gameGUI* next = GameScene::sharedInstance()->gui;
    EXPECT_EQ(next->levelNumber, 6);
    EXPECT_EQ(next->shownScore, score);
    EXPECT_EQ(next->coins, 12);
    EXPECT_FALSE(next->topfA || next->topfB || next->topfC);
}

TEST_F(GuiTest, RetryAfterAWinReplaysTheWonLevel) {
    setInt("currentLevel", 5);
    setInt("AtempLevel", 5);
    gameGUI* g = counted(playing());
    driver.stepUntil([g] { return g->pauseMenu->isTouchEnabled(); }, 600);
    driver.run(0.7f);
    tapOn(g->retryItem);
    // The gui already stood at level 6, so retry has to step back to 5 for play while the slot's
    // progress stays at 6.
    EXPECT_EQ(getInt("currentLevel"), 5);
    EXPECT_EQ(getInt("AtempLevel"), 6);
    driver.run(1.4f);
    ASSERT_NE(GameScene::sharedInstance(), nullptr);
    EXPECT_EQ(GameScene::sharedInstance()->gui->levelNumber, 5);
}

// The state is the comic expected after the level, and nextAfter tells whether the next button
// works once it is closed. It is false for 64, which has no level after it.
struct ComicCase {
    int level;
    int state;
    bool nextAfter;
};

class WonComic : public GuiTest, public ::testing::WithParamInterface<ComicCase> {};

TEST_P(WonComic, ButtonsWaitUntilTheComicCloses) {
    const ComicCase c = GetParam();
    setInt("currentLevel", c.level);
    setInt("AtempLevel", c.level);
    set("AendStory", false);
    gameGUI* g = counted(playing());
    driver.stepUntil([g] { return g->pauseMenu->isTouchEnabled(); }, 600);
    auto* story = dynamic_cast<StoryLayer*>(g->storyLayer);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->storyState, c.state);
    EXPECT_EQ(story->zOrder(), 25);
    EXPECT_EQ(story->parent(), g);
    // The same wait that brings the buttons up after level 5 must leave them disabled here.
    driver.run(0.7f);
    for (eng::MenuItemSprite* item : {g->mapItem, g->retryItem, g->nextItem, g->facebookItem, g->twitterItem})
        EXPECT_FALSE(item->isEnabled());
    tapOn(g->mapItem);
    EXPECT_FALSE(g->leaving) << "no button under the comic";
    if (c.level == 64) {
        // After the last level the next button is moved far outside the window as well as being
        // transparent, so it can be neither seen nor hit.
        EXPECT_GT(g->nextItem->position().y, 9000.f);
        EXPECT_EQ(g->nextItem->opacity(), 0);
    }

    // The comic's close button asks the overlay; its next frame removes it.
    javaCalls.clear();
    javaArgs.clear();
    story->pushBack(nullptr);
    // Closing is only a request: the layer must still be there right after the call, and is taken
    // away while frames run.
    EXPECT_EQ(g->storyLayer, story);
    driver.step(2);
    EXPECT_EQ(g->storyLayer, nullptr);
    // The scheduled check for a closed comic has to stop with the layer, or it would go on running
    // with nothing left to remove.
    EXPECT_FALSE(g->isScheduled(&gameGUI::remUp));
    for (eng::MenuItemSprite* item : {g->mapItem, g->retryItem, g->facebookItem, g->twitterItem})
        EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(g->nextItem->isEnabled(), c.nextAfter);
    const bool message = javaCallsOf("showMessageBox") == 1;
    EXPECT_EQ(message, c.level == 64);
    EXPECT_EQ(getBool("AendStory"), c.level == 64);
    if (c.level == 64) {
        for (size_t i = 0; i < javaCalls.size(); ++i) {
            if (javaCalls[i] != "showMessageBox") continue;
            // "NIL" takes the place of the second button's label, and the dialog id is 2 where the
            // rating prompts pass 3.
            EXPECT_EQ(javaArgs[i], (std::vector<std::string>{"Congratulations!", "You have completed all levels!",
                                                             "Cool :)", "NIL", "2"}));
        }
        EXPECT_FALSE(g->isTouchEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WonComic,
                         ::testing::Values(ComicCase{8, StoryLayer::kComic2, true},
                                           ComicCase{64, StoryLayer::kComic3, false}));

TEST_F(GuiTest, NoComicAfterOtherGuardianLevels) {
    // Level 16 ends a world as 8 does but has no comic, so the buttons are enabled as soon as the
    // menu takes touches, with no further wait.
    setInt("currentLevel", 16);
    gameGUI* g = counted(playing());
    driver.stepUntil([g] { return g->pauseMenu->isTouchEnabled(); }, 600);
    EXPECT_EQ(g->storyLayer, nullptr);
    EXPECT_TRUE(g->nextItem->isEnabled());
}

}  // namespace
