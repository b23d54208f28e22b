// The pause menu: when it refuses to open, the open and resumed menu, the
// board built once, the switches and the buttons it does not offer.
#include "gui_fixture.h"

namespace {

// The moments in which the pause must stay shut. The first two are reached by timing within the
// intro; the others are set up after play has begun.
enum class When { IntroCard, HudSliding, AlreadyOpen, Won, Lost, InputBlocked, TutorialPending, HintUp };

struct Refusal {
    const char* name;
    When when;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// Brings an overlay into the wanted state before the test presses pause.
class PauseRefusal : public GuiTest, public ::testing::WithParamInterface<Refusal> {
protected:
    // The first switch handles the states that exist only during the intro and returns early. The
    // rest need the intro to be over, so they wait four seconds and then change one thing in a
    // running level.
    gameGUI* overlayWhen(When when) {
        gameGUI* g = build();
        g->gameStarts();
        switch (when) {
            case When::IntroCard: driver.run(1.f); return g;
            case When::HudSliding:
                // Input is released while the HUD icons are still moving. A pause in this gap
                // would start from positions that are not yet the resting ones, so the blocked
                // flag alone is not enough to refuse it.
                driver.stepUntil([g] { return !g->inputBlocked; }, 400);
                EXPECT_GT(g->healthIcon1->numberOfRunningActions(), 0);
                return g;
            default: break;
        }
        driver.run(4.f);
        switch (when) {
            case When::AlreadyOpen:
                g->pushBreak();
                driver.run(1.f);
                break;
            // The flags are set by hand, without the won or lost screen, so each refusal is tested
            // for its own flag.
            case When::Won: g->levelWon = true; break;
            case When::Lost: g->levelLost = true; break;
            case When::InputBlocked: g->inputBlocked = true; break;
            // A value of -1 stands for a tutorial still to come and 10 for a hint picture; both
            // must hold the pause back.
            case When::TutorialPending: g->tutorialStep = -1; break;
            case When::HintUp: g->tutorialStep = 10; break;
            default: break;
        }
        return g;
    }
};

TEST_P(PauseRefusal, ChangesNothingAndPostsNothing) {
    gameGUI* g = overlayWhen(GetParam().when);
    // Counts are compared before and after instead of with zero, because the case with the menu
    // already open has made calls and a sound of its own.
    const size_t calls = javaCalls.size();
    const int pauses = timesPlayed("Pause.ogg");
    const bool blocked = g->inputBlocked;
    g->pushBreak();
    EXPECT_EQ(javaCalls.size(), calls) << "no achievements, no banner";
    EXPECT_EQ(timesPlayed("Pause.ogg"), pauses);
    EXPECT_EQ(g->inputBlocked, blocked);
    // Only that case has played the pause sound, so only there may a board exist.
    EXPECT_EQ(g->pauseBoard != nullptr, pauses > 0) << "the board comes with the first opening";
}

INSTANTIATE_TEST_SUITE_P(Cases, PauseRefusal,
                         ::testing::Values(Refusal{"intro_card", When::IntroCard},
                                           Refusal{"HUD_still_sliding_in", When::HudSliding},
                                           Refusal{"already_open", When::AlreadyOpen}, Refusal{"won", When::Won},
                                           Refusal{"lost", When::Lost},
                                           Refusal{"input_blocked", When::InputBlocked},
                                           Refusal{"tutorial_pending", When::TutorialPending},
                                           Refusal{"hint_pending_or_shown", When::HintUp}));

TEST_F(GuiTest, OpenResumeOpenAgain) {
    window(800, 480);
    gameGUI* g = playing();
    const float W = 800, H = 480, s = g->hudScale, ks = u(g);
    // Kept to check that the HUD returns to exactly this place after the menu has closed.
    const eng::Vec2 heartAtRest = g->healthIcon1->position();
    javaCalls.clear();

    g->pushBreak();
    EXPECT_TRUE(g->inputBlocked);
    EXPECT_TRUE(g->pausedOnce);
    EXPECT_TRUE(g->pauseMenu->isTouchEnabled());
    EXPECT_TRUE(g->pauseMenu->isVisible());
    EXPECT_EQ(timesPlayed("Pause.ogg"), 1);
    EXPECT_EQ(audio->events(eng::AudioEvent::Kind::PauseMusic).size(), 1u);
    ASSERT_FALSE(javaCalls.empty());
    // The banner is the last call here, after the scores, and its argument is 2. On the lost
    // screen it comes first.
    EXPECT_EQ(javaCalls.back(), "showAds");
    EXPECT_EQ(javaArgs.back(), std::vector<std::string>{"2"});
    EXPECT_EQ(javaCallsOf("postLeaderboard"), 5) << "the scores are posted first";

    eng::Sprite* board = g->pauseBoard;
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(shows(board, "BreakMenu.png"));
    EXPECT_TRUE(shows(g->pauseTitle, "Break_German.png"));
    EXPECT_TRUE(shows(g->pauseWorldTitle, "Welt_English.png"));
    // The board is stretched on each axis by itself: 800 / 480 = 1.667 across and 480 / 320 = 1.5
    // upwards.
    EXPECT_FLOAT_EQ(board->scaleX(), W / 480);
    EXPECT_FLOAT_EQ(board->scaleY(), H / 320);

    driver.run(0.5f);
    // The board at the right, the switches in the left corners.
    const float dh = H / 320;
    // The buttons are measured back from the right edge in units of ks, while heights follow the
    // window: 160 * 1.5 = 240.
    EXPECT_AT(g->resumeItem, W - 100 * ks, 160 * dh);
    EXPECT_AT(g->retryItem, W - 47 * ks, 202 * dh);
    EXPECT_AT(g->mapItem, W - 47 * ks, 118 * dh);
    EXPECT_AT(g->cardLevelLabel, W - 39 * ks, 19 * dh);
    EXPECT_AT(g->cardWorldLabel, W - 87 * ks, 19 * dh);
    EXPECT_AT(g->pauseTitle, W - 58 * ks, 294 * dh);
    EXPECT_AT(g->pauseWorldTitle, W - 62 * ks, 45 * dh);
    EXPECT_AT(board, W - s * board->contentSize().width / 2, H / 2);
    const eng::Size sw = g->soundPicture->contentSize();
    // Half of the scaled picture is added to the corner, so the switches touch the window's edges
    // at the top left and bottom left.
    EXPECT_AT(g->soundItem, s * sw.width / 2, H - s * sw.height / 2);
    EXPECT_AT(g->musicItem, s * g->musicPicture->contentSize().width / 2, s * g->musicPicture->contentSize().height / 2);
    EXPECT_EQ(g->pauseShade->opacity(), 120);
    EXPECT_TRUE(g->cardLevelLabel->isVisible());
    // The lost screen uses the same two card labels at another place, so the pause has to set
    // their position and scale itself.
    EXPECT_FLOAT_EQ(g->cardLevelLabel->scale(), 0.85f * s);

    g->pushResume();
    EXPECT_FALSE(g->pauseMenu->isTouchEnabled());
    EXPECT_EQ(timesPlayed("Continue.ogg"), 1);
    EXPECT_EQ(audio->events(eng::AudioEvent::Kind::ResumeMusic).size(), 1u);
    EXPECT_EQ(javaCalls.back(), "hideAds");
    // Touches on the menu end at once, but play stays blocked while the pieces slide out.
    EXPECT_TRUE(g->inputBlocked) << "until the pieces are out";
    g->pushResume();
    EXPECT_EQ(timesPlayed("Continue.ogg"), 1) << "a closing menu takes no second resume";
    driver.run(0.5f);
    EXPECT_FALSE(g->inputBlocked);
    // Once they are out, the pieces are hidden and not destroyed, since the next opening uses them
    // again.
    for (eng::Node* n : {static_cast<eng::Node*>(g->pauseShade), static_cast<eng::Node*>(g->pauseBoard),
                         static_cast<eng::Node*>(g->pauseMenu), static_cast<eng::Node*>(g->cardLevelLabel),
                         static_cast<eng::Node*>(g->cardWorldLabel)})
        EXPECT_FALSE(n->isVisible());
    // The right half is parked one window width to the right, 1600 - 100 * ks, and the switches
    // one width to the left.
    EXPECT_AT(g->resumeItem, 2 * W - 100 * ks, 160 * dh);
    EXPECT_AT(g->soundItem, s * sw.width / 2 - W, H - s * sw.height / 2);
    // The HUD takes a little longer to come back than the menu takes to leave.
    driver.run(0.2f);
    EXPECT_EQ(g->healthIcon1->position(), heartAtRest) << "the HUD is back";

    // Opened again: the same board and titles slide in again.
    eng::Sprite* title = g->pauseTitle;
    g->pushBreak();
    EXPECT_EQ(g->pauseBoard, board);
    EXPECT_EQ(g->pauseTitle, title);
    int boards = 0;
    // The cast gives null for children that are not sprites. Counting pictures among the children
    // finds a second board even if the member still points to the first.
    for (const eng::Ptr<eng::Node>& c : g->children()) boards += shows(dynamic_cast<eng::Sprite*>(c.get()), "BreakMenu.png");
    EXPECT_EQ(boards, 1);
    driver.run(0.5f);
    EXPECT_AT(g->resumeItem, W - 100 * ks, 160 * dh);
    EXPECT_AT(g->pauseTitle, W - 58 * ks, 294 * dh);
    EXPECT_EQ(timesPlayed("Pause.ogg"), 2);
}

TEST_F(GuiTest, PauseMenuTakesTapsOnItsButtonsOnly) {
    gameGUI* g = playing();
    g->pushBreak();
    driver.run(0.5f);
    // The next button waits transparent at the menu's origin: no tap there.
    EXPECT_EQ(g->nextItem->opacity(), 0);
    // Opacity does not stop a menu item from taking touches, so it must also be disabled.
    EXPECT_FALSE(g->nextItem->isEnabled());
    EXPECT_FALSE(g->promoItem->isEnabled());
    tapOn(g->nextItem);
    driver.step();
    EXPECT_FALSE(g->nextPressed);
    EXPECT_FALSE(g->leaving);

    // A tap on a button that is offered still works, which proves that the taps above were really
    // delivered.
    tapOn(g->resumeItem);
    EXPECT_EQ(timesPlayed("Continue.ogg"), 1);
    driver.run(0.5f);
    EXPECT_FALSE(g->inputBlocked);
}

TEST_F(GuiTest, SwitchesActAtOnceAndAreFlushed) {
    gameGUI* g = playing();
    g->pushBreak();
    driver.run(0.5f);
    // This second object is opened again after each tap, so it reads what is in the file and not
    // the values held in memory.
    eng::Settings stored;
    ASSERT_TRUE(stored.open(eng::Settings::shared().path()));

    tapOn(g->soundItem);
    EXPECT_FALSE(g->soundOn);
    EXPECT_FLOAT_EQ(eng::AudioPlayer::shared().effectsVolume(), 0.f);
    EXPECT_TRUE(shows(g->soundPicture, "BreakMenuSoundOff.png"));
    EXPECT_TRUE(shows(g->soundPicturePressed, "BreakMenuSoundOff.png"));
    ASSERT_FALSE(audio->lines().empty());
    // The log line has to begin with this text. The volume is set before the click is played, so
    // switching off is silent, and for the same reason switching on is heard at full volume.
    EXPECT_EQ(audio->lines().back().find("playEffect Button.ogg volume=0"), 0u) << "switching off is silent";
    stored.open(eng::Settings::shared().path());
    // The default is the opposite of the expected value, so a missing key cannot pass.
    EXPECT_FALSE(stored.getBool("Sound", true));

    tapOn(g->soundItem);
    EXPECT_TRUE(g->soundOn);
    EXPECT_EQ(audio->lines().back().find("playEffect Button.ogg volume=1"), 0u) << "switching on is heard";
    stored.open(eng::Settings::shared().path());
    EXPECT_TRUE(stored.getBool("Sound", false));

    tapOn(g->musicItem);
    EXPECT_FALSE(g->musicOn);
    EXPECT_FLOAT_EQ(eng::AudioPlayer::shared().backgroundMusicVolume(), 0.f);
    EXPECT_TRUE(shows(g->musicPicture, "BreakMenuMusicOff.png"));
    // The clicks are one for each sound tap, the silent one included, and one for the music.
    EXPECT_EQ(timesPlayed("Button.ogg"), 3) << "the music switch clicks before it acts";
    stored.open(eng::Settings::shared().path());
    EXPECT_FALSE(stored.getBool("Music", true));
    tapOn(g->musicItem);
    // Switched on, the music returns to 0.3 and not to full volume.
    EXPECT_FLOAT_EQ(eng::AudioPlayer::shared().backgroundMusicVolume(), 0.3f);
    EXPECT_TRUE(shows(g->musicPicturePressed, "BreakMenuMusicOn.png"));
    EXPECT_FALSE(g->soundItem->isSelected());
    EXPECT_FLOAT_EQ(g->soundItem->scale(), g->hudScale) << "the switches do not grow";
}

TEST_F(GuiTest, PromotionButtonOpensTheStore) {
    gameGUI* g = build();
    // The handler is called on an overlay that has only been built; it needs neither a running
    // level nor an open pause.
    g->pushPromoApp(nullptr);
    ASSERT_EQ(javaCalls, std::vector<std::string>{"openURL"});
    // rfind from position 0 compares only the beginning, so the test fixes the scheme and leaves
    // the rest of the address open.
    EXPECT_EQ(javaArgs.back()[0].rfind("market://", 0), 0u);
    EXPECT_EQ(timesPlayed("Button.ogg"), 0);
}

}  // namespace
