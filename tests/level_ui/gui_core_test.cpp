// The overlay as construction leaves it: screen class, HUD pieces, menu,
// card labels, shades, guardian bar, tutorial and hint start, the shared
// instance.
#include "app/level_pause.h"
#include "gui_fixture.h"
#include "world_map/world_level_scene.h"

namespace {

// One window size with the values expected of it: scale is compared with hudScale and factor with
// sizeFactor. In the rows below, widths up to 854 divide by 560 and give factor 1, while wider
// ones divide by 1280 and give factor 2.
struct ScreenCase {
    float w, h;
    float scale, factor;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ScreenCase; without it a failing case is printed as raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }

class ScreenClass : public GuiTest, public ::testing::WithParamInterface<ScreenCase> {};

// Runs once per row of the Windows list. The window must be set before build(), because the sizes
// and places checked here are fixed during construction.
TEST_P(ScreenClass, ScaleFactorAndBuiltPlaces) {
    const ScreenCase c = GetParam();
    window(c.w, c.h);
    gameGUI* g = build();
    EXPECT_FLOAT_EQ(g->hudScale, c.scale);
    EXPECT_FLOAT_EQ(g->sizeFactor, c.factor);
    EXPECT_FLOAT_EQ(g->winWidth, c.w);
    EXPECT_FLOAT_EQ(g->winHeight, c.h);
    // The tile size switches at the same width as the factor: 854 still gives 27 and 855 already
    // gives 54.
    EXPECT_FLOAT_EQ(g->tilePixels, c.w > 854 ? 54.f : 27.f);

    // Design points live on a 480 by 320 plane, so (240, 160) must land in the middle of a window
    // of any shape.
    const eng::Vec2 centre = gameGUI::designPoint(240, 160);
    EXPECT_FLOAT_EQ(centre.x, c.w / 2);
    EXPECT_FLOAT_EQ(centre.y, c.h / 2);

    // Built outside the window, ready to slide in.
    const float U = u(g), W = c.w, H = c.h;
    // Each piece waits beyond an edge: negative x is left of the window, W plus something is right
    // of it, H plus something is above it. Offsets are multiples of U, so they grow with the
    // window.
    EXPECT_AT(g->livesIcon, -206 * U, H + 44 * U);
    EXPECT_AT(g->healthIcon3, -36 * U, H + 79.5f * U);
    EXPECT_AT(g->coinLabel, W + 168 * U, H + 49.5f * U);
    EXPECT_AT(g->topfIcon1, W + 33 * U, H + 79.5f * U);
    EXPECT_AT(g->scoreLabel, W / 2, H + 132 * U);
    EXPECT_AT(g->shootButtonIcon, W + 160 * U, 45 * U);
    const float sigma = 0.9f * c.scale;
    EXPECT_FLOAT_EQ(g->topBar->scale(), sigma);
    // Subtracting half the scaled height from H would set a centre-anchored bar flush with the top
    // edge; the extra 200 U then lifts it from there.
    EXPECT_AT(g->topBar, W / 2, H - g->topBar->contentSize().height * sigma / 2 + 200 * U);
    EXPECT_FLOAT_EQ(g->healthIcon1->scale(), 0.65f * c.scale);
    EXPECT_FLOAT_EQ(g->livesLabel->scale(), 0.8f * c.scale);
}

// 854 and 855 straddle the switch of screen class. The scale falls there from 854 / 560, about
// 1.525, to 855 / 1280, about 0.668, while the factor doubles from 1 to 2.
INSTANTIATE_TEST_SUITE_P(Windows, ScreenClass,
                         ::testing::Values(ScreenCase{480, 320, 480.f / 560, 1}, ScreenCase{800, 480, 800.f / 560, 1},
                                           ScreenCase{854, 480, 854.f / 560, 1},
                                           ScreenCase{855, 480, 855.f / 1280, 2},
                                           ScreenCase{1136, 640, 1136.f / 1280, 2},
                                           ScreenCase{1280, 800, 1, 2}));

// Width and height have separate ratios and nothing is clamped to the window. At 800 by 480, x is
// 7790 * 800 / 480, about 12983.3, and y is -10 * 480 / 320 = -15.
TEST_F(GuiTest, DesignPointScalesEachAxis) {
    window(800, 480);
    const eng::Vec2 p = gameGUI::designPoint(7790, -10);
    EXPECT_FLOAT_EQ(p.x, static_cast<float>(7790.0 * (800.0 / 480.0)));
    EXPECT_FLOAT_EQ(p.y, -15.f);
}

// Needs a live map first, so that the cleared shared pointer can be told from one that was never
// set. The local Ptr keeps the map object itself alive through the test.
TEST_F(GuiTest, StartState) {
    eng::Ptr<WorldLevelScene> map = WorldLevelScene::create();
    ASSERT_EQ(WorldLevelScene::sharedInstance(), map.get());
    audio->clear();  // the map preloads sounds of its own
    set("Tutorial", true);
    gameGUI* g = build();

    EXPECT_EQ(WorldLevelScene::sharedInstance(), nullptr) << "the map's pointer is cleared";
    EXPECT_EQ(gameGUI::sharedInstance(), g);
    EXPECT_TRUE(g->inputBlocked);
    EXPECT_EQ(g->secondTick, 100);
    EXPECT_EQ(g->timeLeft, 250);
    EXPECT_EQ(g->timeLabel->string(), "250");
    EXPECT_EQ(g->scoreLabel->string(), "00000001");
    EXPECT_EQ(g->scoreLabel->opacity(), 0);
    EXPECT_EQ(g->livesLabel->string(), "05");
    EXPECT_EQ(g->zapfenLabel->string(), "05");
    EXPECT_EQ(g->bonusSeconds, 0);
    EXPECT_TRUE(g->timeBonusPending);
    // Five flags are joined in one check, so a failure says that some end-of-level flag was set
    // but not which one.
    EXPECT_FALSE(g->levelLost || g->levelWon || g->timeOver || g->nextPressed || g->noLivesLeft);
    EXPECT_EQ(g->graphicsLevel, 3);
    EXPECT_EQ(g->tutorialStep, 0);
    // Touch stays off here because the Tutorial flag is already true and no hint is due. The
    // TutorialStart cases cover the starts that switch it on.
    EXPECT_FALSE(g->isTouchEnabled());
    EXPECT_FALSE(g->isKeypadEnabled());
    for (eng::Sprite* b : {g->rightButtonIcon, g->leftButtonIcon, g->jumpButtonIcon, g->shootButtonIcon}) {
        EXPECT_EQ(b->opacity(), 0);
        EXPECT_FLOAT_EQ(b->scale(), g->hudScale);
    }
    EXPECT_TRUE(shows(g->rightButtonIcon, "Button_Right.png"));
    EXPECT_EQ(g->wonScoreLabel, nullptr);
    EXPECT_EQ(g->pauseBoard, nullptr);
    EXPECT_EQ(g->hintPicture, nullptr);
    EXPECT_EQ(g->guardianPreviewBatch, nullptr);
    EXPECT_TRUE(g->isScheduled(&gameGUI::animationTick));

    // Sounds preloaded in their order.
    std::vector<std::string> preloads;
    for (const eng::AudioEvent& e : audio->events(eng::AudioEvent::Kind::PreloadEffect)) preloads.push_back(e.file);
    // The whole list is compared, order included, so a preload that is added, dropped or moved in
    // the overlay has to be changed here too.
    EXPECT_EQ(preloads, (std::vector<std::string>{"CoinCollect.wav", "PineconeCollect.wav", "SecondsRemaining.ogg",
                                                   "CollectingLife.ogg", "GoldCupCollecting.ogg", "Intro.ogg",
                                                   "LooseShamrock.ogg", "GameOver.ogg", "GetALife.ogg", "Pause.ogg",
                                                   "Continue.ogg", "GoldCupLevelComplete.ogg", "countWon.ogg",
                                                   "LostALife.ogg"}));

    // Shades and bands.
    EXPECT_FALSE(g->pauseShade->isVisible());
    EXPECT_EQ(g->pauseShade->opacity(), 150);
    EXPECT_EQ(g->pauseShade->zOrder(), -1);
    EXPECT_EQ(g->introBandTop->zOrder(), 1);
    EXPECT_AT(g->introBandTop, 0, 230);
    EXPECT_FLOAT_EQ(g->introBandTop->contentSize().height, 100);
    EXPECT_AT(g->introShade, 0, -10);
    EXPECT_EQ(g->introShade->opacity(), 150);
    for (eng::LabelBMFont* l : {g->cardLivesLabel, g->cardLevelLabel, g->cardWorldLabel}) {
        EXPECT_FALSE(l->isVisible());
        // The card labels sit at 6, over the intro band at 1 and the pause menu at 5.
        EXPECT_EQ(l->zOrder(), 6);
    }
    EXPECT_EQ(g->cardLevelLabel->string(), "01");
    EXPECT_EQ(g->cardWorldLabel->string(), "01");
}

TEST_F(GuiTest, PauseMenuItems) {
    set("Sound", false);
    set("Music", true);
    gameGUI* g = build();
    ASSERT_NE(g->pauseMenu, nullptr);
    EXPECT_FALSE(g->pauseMenu->isVisible());
    EXPECT_FALSE(g->pauseMenu->isTouchEnabled());
    EXPECT_EQ(g->pauseMenu->zOrder(), 5);
    std::vector<eng::Node*> order;
    for (const eng::Ptr<eng::Node>& c : g->pauseMenu->children()) order.push_back(c.get());
    // Compares the children by pointer and in sequence, so a new menu item or a different order of
    // adding them fails here.
    EXPECT_EQ(order, (std::vector<eng::Node*>{g->resumeItem, g->retryItem, g->mapItem, g->promoItem, g->soundItem,
                                              g->musicItem, g->nextItem, g->facebookItem, g->twitterItem}));
    EXPECT_TRUE(g->soundItem->isDarkNormal());
    EXPECT_TRUE(g->musicItem->isDarkNormal());
    EXPECT_FALSE(g->resumeItem->isDarkNormal());
    EXPECT_TRUE(shows(g->soundPicture, "BreakMenuSoundOff.png"));
    // The switch item has separate normal and pressed pictures, and both must show the stored
    // setting.
    EXPECT_TRUE(shows(g->soundPicturePressed, "BreakMenuSoundOff.png"));
    EXPECT_TRUE(shows(g->musicPicture, "BreakMenuMusicOn.png"));
    EXPECT_FALSE(g->soundOn);
    EXPECT_TRUE(g->musicOn);
    EXPECT_FLOAT_EQ(eng::AudioPlayer::shared().effectsVolume(), 0.f);
    // Music that is switched on plays at 0.3, whereas effects that are switched on play at full
    // volume, as the next test shows.
    EXPECT_FLOAT_EQ(eng::AudioPlayer::shared().backgroundMusicVolume(), 0.3f);

    const eng::Size sw = g->soundPicture->contentSize();
    // Half the width minus 480 is one design width left of a place flush with the left edge. The
    // height is already final: the sound item touches the top at 320 and the music item the bottom
    // at 0.
    EXPECT_AT(g->soundItem, sw.width / 2 - 480, 320 - sw.height / 2);
    EXPECT_AT(g->musicItem, g->musicPicture->contentSize().width / 2 - 480, g->musicPicture->contentSize().height / 2);
    EXPECT_AT(g->resumeItem, 240, 190);
    EXPECT_AT(g->retryItem, 240, 130);
    EXPECT_AT(g->mapItem, 240, 70);
    // 7790 is far to the right of the 480-wide design plane, so the item is part of the menu but
    // out of view.
    EXPECT_AT(g->promoItem, 7790, 270);
    EXPECT_FLOAT_EQ(g->promoItem->rotation(), -10);
    EXPECT_EQ(g->facebookItem->opacity(), 0);
    EXPECT_FLOAT_EQ(g->retryItem->scale(), g->hudScale);
    EXPECT_FLOAT_EQ(g->resumeItem->scale(), 1);

    // Resume belongs to the open pause menu: while it is closed nothing happens.
    g->resumeItem->activate();
    EXPECT_TRUE(javaCalls.empty());
    EXPECT_EQ(timesPlayed("Continue.ogg"), 0);
}

// The reverse of the settings in the menu test: sound on and music off. Together the two tests
// show that each switch sets its own volume and picture without touching the other.
TEST_F(GuiTest, SwitchesOffSilenceBoth) {
    set("Sound", true);
    set("Music", false);
    gameGUI* g = build();
    EXPECT_TRUE(g->soundOn);
    EXPECT_FALSE(g->musicOn);
    EXPECT_FLOAT_EQ(eng::AudioPlayer::shared().effectsVolume(), 1.f);
    EXPECT_FLOAT_EQ(eng::AudioPlayer::shared().backgroundMusicVolume(), 0.f);
    EXPECT_TRUE(shows(g->soundPicture, "BreakMenuSoundOn.png"));
    EXPECT_TRUE(shows(g->musicPicture, "BreakMenuMusicOff.png"));
}

TEST_F(GuiTest, HealthIconsByHealth) {
    struct Case {
        int health;
        uint8_t i1, i2, i3;
    };
    // A lit icon has opacity 255 and a dimmed one 100. Health 1 lights the first icon and 2 the
    // first two; 3 and 4 light all three, and so does 0.
    for (const Case c : {Case{0, 255, 255, 255}, Case{1, 255, 100, 100}, Case{2, 255, 255, 100},
                         Case{3, 255, 255, 255}, Case{4, 255, 255, 255}}) {
        // The overlay reads the stored health while it is built, so every case stores its value
        // first and builds anew.
        setInt("AtempState", c.health);
        gameGUI* g = build();
        EXPECT_EQ(g->healthIcon1->opacity(), c.i1) << c.health;
        EXPECT_EQ(g->healthIcon2->opacity(), c.i2) << c.health;
        EXPECT_EQ(g->healthIcon3->opacity(), c.i3) << c.health;
        EXPECT_FLOAT_EQ(g->healthIcon1->contentSize().width, 27.f) << "a tile-sized cell";
    }
}

TEST_F(GuiTest, CapAndArmourFromHighestLevel) {
    struct Case {
        int slot, highest, cap;
        bool armour;
    };
    // The cap is 10 up to highest level 16, 20 from 17 and 50 from 49; armour is allowed from 41.
    // Rows sit on both sides of each step. Slot 4 follows the same steps, while slot 5 gets cap 10
    // and no armour even at 49.
    for (const Case c : {Case{1, 16, 10, false}, Case{1, 17, 20, false}, Case{1, 40, 20, false},
                         Case{1, 41, 20, true}, Case{1, 48, 20, true}, Case{1, 49, 50, true},
                         Case{4, 49, 50, true}, Case{5, 49, 10, false}}) {
        setInt("currentSlot", c.slot);
        setInt("AtempLevel", c.highest);
        // The A keys serve slot 1 and the M keys slot 4. Writing the same values under both lets
        // one loop body test either slot.
        setInt("MtempLevel", c.highest);
        setInt("MtempState", 4);
        setInt("AtempState", 4);
        gameGUI* g = build();
        EXPECT_EQ(g->zapfenCap, c.cap) << c.slot << "/" << c.highest;
        EXPECT_EQ(g->armourAllowed, c.armour) << c.slot << "/" << c.highest;
        // The icon exists only when armour is allowed; otherwise the pointer stays null, so code
        // that uses it must test it first, as the block below does.
        EXPECT_EQ(g->armourIcon != nullptr, c.armour);
        if (g->armourIcon) {
            EXPECT_EQ(g->armourIcon->opacity(), 255) << "health 4 lights the armour";
            EXPECT_AT(g->armourIcon, -26 * u(g), 320 + 71 * u(g));
        }
    }
}

// Only the B flag is stored, and only the second icon is lit, which ties each flag to its own icon
// rather than to a count of pots taken.
TEST_F(GuiTest, PotIconsShowTakenPots) {
    set("AtempTopfB", true);
    gameGUI* g = build();
    EXPECT_EQ(g->topfIcon1->opacity(), 100);
    EXPECT_EQ(g->topfIcon2->opacity(), 255);
    EXPECT_EQ(g->topfIcon3->opacity(), 100);
}

// Level 17 must leave the bar pointers null and level 16 must fill all three. The pieces start
// hidden even on a guardian level.
TEST_F(GuiTest, GuardianBarOnlyOnGuardianLevels) {
    setInt("currentLevel", 17);
    EXPECT_EQ(build()->wizardBalkenFrame, nullptr);
    EXPECT_EQ(gameGUI::sharedInstance()->wizardBalken, nullptr);

    setInt("currentLevel", 16);
    gameGUI* g = build();
    ASSERT_NE(g->wizardBalkenFrame, nullptr);
    ASSERT_NE(g->wizardBalken, nullptr);
    ASSERT_NE(g->wizardBalkenBack, nullptr);
    const float s = g->hudScale;
    for (eng::Sprite* p : {g->wizardBalkenFrame, g->wizardBalken, g->wizardBalkenBack}) {
        EXPECT_FALSE(p->isVisible());
        EXPECT_FLOAT_EQ(p->scale(), s);
    }
    const eng::Vec2 rim = gameGUI::designPoint(240, 255);
    // The bar and its back sit above the frame's centre by 0.192 of the frame's scaled height.
    const float lift = 0.192f * g->wizardBalkenFrame->contentSize().height * s;
    EXPECT_AT(g->wizardBalkenFrame, rim.x, rim.y);
    EXPECT_AT(g->wizardBalkenBack, rim.x, rim.y + lift);
    // This sprite is anchored at the middle of its left edge, so it is moved left by half its
    // scaled width to look centred. With that anchor, a change of its x scale leaves the left end
    // in place.
    EXPECT_AT(g->wizardBalken, rim.x - 0.5f * g->wizardBalken->contentSize().width * s, rim.y + lift);
    EXPECT_EQ(g->wizardBalken->anchorPoint(), eng::Vec2(0, 0.5f));
    EXPECT_FLOAT_EQ(g->guardianBarScale, s);
    // The frame is drawn above the other two.
    const auto& kids = g->children();
    // Gives a node's index among the children, or the number of children when it is not one of
    // them.
    auto at = [&](eng::Node* n) {
        for (size_t i = 0; i < kids.size(); ++i)
            if (kids[i].get() == n) return i;
        return kids.size();
    };
    EXPECT_LT(at(g->wizardBalkenBack), at(g->wizardBalken));
    EXPECT_LT(at(g->wizardBalken), at(g->wizardBalkenFrame));
}

TEST_F(GuiTest, NextLevelReached) {
    struct Case {
        int slot, current, highest;
        bool reached;
    };
    // The highest level must be strictly above the current one: 5 against 6 counts, 6 against 6
    // does not. Slot 4 gets false even for 5 against 6.
    for (const Case c : {Case{1, 5, 6, true}, Case{1, 6, 6, false}, Case{1, 7, 6, false}, Case{4, 5, 6, false}}) {
        setInt("currentSlot", c.slot);
        setInt("currentLevel", c.current);
        setInt("AtempLevel", c.highest);
        setInt("MtempLevel", c.highest);
        EXPECT_EQ(build()->nextLevelReached, c.reached) << c.slot << " " << c.current;
    }
}

// The first four fields are the stored state before the build, the rest what is expected after it.
// A step of 10 means a hint, -1 the controls tutorial and 0 neither.
struct TutorialCase {
    int slot, progress, level;
    bool tutorialSeen;
    int step;
    int storedProgress;  // -1: not stored
    bool tutorialAfter;
    bool touches;
};

void PrintTo(const TutorialCase& c, std::ostream* os) {
    *os << "slot" << c.slot << "_progress" << c.progress << "_level" << c.level << (c.tutorialSeen ? "_seen" : "_new");
}

class TutorialStart : public GuiTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialStart, Decision) {
    const TutorialCase c = GetParam();
    setInt("currentSlot", c.slot);
    setInt("currentLevel", c.level);
    // Picks the slot's key letter: slot 1 gives AtempTutorial and slot 4 MtempTutorial. Rows must
    // keep to slots 1 to 4, the letters in the string.
    const std::string key = std::string(1, "ABCM"[c.slot - 1]) + "tempTutorial";
    setInt(key, c.progress);
    set("Tutorial", c.tutorialSeen);
    gameGUI* g = build();
    EXPECT_EQ(g->tutorialStep, c.step);
    // For a row marked -1 the stored progress must still be what the test wrote, so slot 4 keeps
    // its 3.
    EXPECT_EQ(getInt(key), c.storedProgress == -1 ? c.progress : c.storedProgress);
    EXPECT_EQ(getBool("Tutorial"), c.tutorialAfter);
    EXPECT_EQ(g->isTouchEnabled(), c.touches);
    // The numbers in the names do not follow the steps: Tutorial2 belongs to the hint, step 10,
    // and Tutorial1 to the controls tutorial, step -1.
    EXPECT_EQ(g->isScheduled(&gameGUI::Tutorial2), c.step == 10);
    EXPECT_EQ(g->isScheduled(&gameGUI::Tutorial1), c.step == -1);
    // Scheduled once, 3.5 s on; nothing shows before then.
    if (c.step != 0) {
        // Runs just past the 3.5 s delay, after which a callback scheduled once must be gone.
        driver.run(3.6f);
        EXPECT_FALSE(g->isScheduled(&gameGUI::Tutorial1));
        EXPECT_FALSE(g->isScheduled(&gameGUI::Tutorial2));
    }
}

// A hint is due when progress n meets level 17 + 8n: 0 with 17, 1 with 25, up to 4 with 49; n + 1
// is then stored. A due hint goes before the controls tutorial and leaves its flag false, so that
// one can still come later. Slot 4 shows the level 17 hint despite a stored 3, because it counts
// as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TutorialStart,
    ::testing::Values(TutorialCase{1, 0, 17, true, 10, 1, true, true}, TutorialCase{2, 1, 25, true, 10, 2, true, true},
                      TutorialCase{3, 2, 33, true, 10, 3, true, true}, TutorialCase{1, 3, 41, true, 10, 4, true, true},
                      TutorialCase{1, 4, 49, true, 10, 5, true, true},
                      // A hint waits for nothing; the controls tutorial waits for a later level.
                      TutorialCase{1, 0, 17, false, 10, 1, false, true},
                      // Replaying a hint level later shows nothing.
                      TutorialCase{1, 1, 17, true, 0, 1, true, false},
                      TutorialCase{1, 0, 5, false, -1, 0, true, true}, TutorialCase{1, 0, 5, true, 0, 0, true, false},
                      // The fourth slot counts as no progress and stores none.
                      TutorialCase{4, 3, 17, true, 10, -1, true, true}));

TEST_F(GuiTest, HintLogsItsLine) {
    // The capture has to be open before build(), since the line is logged during construction.
    eng::LogCapture log;
    setInt("currentLevel", 33);
    setInt("AtempTutorial", 2);
    build();
    EXPECT_TRUE(log.contains("Tutorial 3 - Enterhaken")) << log.joined();
}

TEST_F(GuiTest, SharedInstanceIsTheLastBuiltAndGoesWithIt) {
    gameGUI* first = build();
    EXPECT_EQ(gameGUI::sharedInstance(), first);
    // Held by a local Ptr, so the test decides when this overlay dies. Building it takes over the
    // shared pointer although the first overlay still exists.
    eng::Ptr<gameGUI> second = gameGUI::newgameGUI();
    EXPECT_EQ(gameGUI::sharedInstance(), second.get());
    driver.step(2);  // the first goes off stage, still alive in its scene
    // Releases the second overlay. The shared pointer becomes null and does not fall back to the
    // first one.
    second = nullptr;
    EXPECT_EQ(gameGUI::sharedInstance(), nullptr) << "a gone overlay leaves no pointer behind";
    pauseRunningLevel();  // no overlay: nothing to pause

    gameGUI* third = build();
    driver.step(1);
    pauseRunningLevel();  // the intro card holds play: no pause menu opens
    EXPECT_FALSE(third->pauseMenu->isVisible());
    // The reset takes the third overlay with it, so the raw pointer must not be used from here on.
    // The last call then checks that pausing copes with no overlay at all.
    eng::Director::reset();
    EXPECT_EQ(gameGUI::sharedInstance(), nullptr);
    pauseRunningLevel();
}

// Every picture, sheet, font and sound the overlay names is in the pack, at
// both sizes, through the whole intro.
TEST_F(GuiTest, EveryAssetIsInThePack) {
    for (float w : {480.f, 1280.f}) {
        window(w, w > 854 ? 800.f : 320.f);
        for (int level : {16, 41, 64}) {
            setInt("currentLevel", level);
            setInt("AtempLevel", 64);
            // Messages that are logged only once would stay silent after the first round, so their
            // record is cleared before each capture begins.
            eng::resetLogOnce();
            eng::LogCapture log;
            gameGUI* g = build();
            g->gameStarts();
            driver.run(4.f);
            for (const std::string& line : log.lines()) {
                // The search is case-sensitive, hence both spellings of some words. Any log line
                // containing one of them fails the test, whatever it is about.
                for (const char* word : {"missing", "Missing", "fail", "Fail", "not found", "cannot"})
                    EXPECT_EQ(line.find(word), std::string::npos) << w << " level " << level << ": " << line;
            }
            for (const eng::AudioEvent& e : audio->events())
                if (!e.file.empty()) {
                    EXPECT_TRUE(eng::FileUtils::shared().isFileFound(e.file)) << e.describe();
                }
            // At least one start of music must have been recorded, so a run in which the intro
            // plays nothing cannot pass.
            EXPECT_FALSE(audio->events(eng::AudioEvent::Kind::PlayMusic).empty());
        }
    }
}

}  // namespace
