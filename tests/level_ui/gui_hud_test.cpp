// The counters, the overlay's frame step with the level clock, the icon
// animation and the control-button looks.
#include <climits>

#include "gui_fixture.h"

namespace {

// The gap of 501 closes in steps that shrink with it: 114 leaves 387, five steps of 52 leave 127,
// nine of 11 leave 28, nine of 2 leave 10, and the last ten points come singly. The list therefore
// pins both the step sizes and the gaps at which they change.
TEST_F(GuiTest, ShownScoreCatchesUpInSteps) {
    gameGUI* g = build();
    // Both counters are set by hand, so the gap equals the points added whatever score build()
    // took from the save.
    g->shownScore = 1000;
    g->score = 1000;
    g->addPunkte(501);
    EXPECT_EQ(g->score, 1501);
    std::vector<int> steps;
    // The cap of 100 steps ends the loop if the shown score stops moving; a stalled counter then
    // fails on the list instead of hanging the run.
    while (g->shownScore < g->score && steps.size() < 100) {
        const int before = g->shownScore;
        g->Update();
        steps.push_back(g->shownScore - before);
    }
    std::vector<int> expected = {114};
    expected.insert(expected.end(), 5, 52);
    expected.insert(expected.end(), 9, 11);
    expected.insert(expected.end(), 9, 2);
    expected.insert(expected.end(), 10, 1);
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(g->scoreLabel->string(), "00001501");
    g->Update();
    EXPECT_EQ(g->shownScore, 1501) << "never past the score";

    // A gap of 10 is already in the range of single steps, so ten frames close it exactly.
    g->addPunkte(10);
    for (int i = 0; i < 10; ++i) {
        g->Update();
        EXPECT_EQ(g->shownScore, 1502 + i);
    }
}

// startBGSound() sets the tick counter to 0, and from there the first second needs 62 updates, the
// later ones 61. Checking one frame before and one frame after each change catches a period that
// is off by one.
TEST_F(GuiTest, ClockCountsSixtyOneFrameSeconds) {
    gameGUI* g = build();
    g->startBGSound();
    for (int frame = 1; frame <= 61; ++frame) g->Update();
    EXPECT_EQ(g->timeLeft, 250);
    g->Update();  // frame 62
    EXPECT_EQ(g->timeLeft, 249);
    EXPECT_EQ(g->timeLabel->string(), "249");
    for (int frame = 1; frame <= 60; ++frame) g->Update();
    EXPECT_EQ(g->timeLeft, 249);
    g->Update();  // 61 frames later
    EXPECT_EQ(g->timeLeft, 248);
}

// Until the music starts the tick counter stands at 100 and Update() must not move it. 200 frames
// would be more than three seconds of a running clock, so a clock that started early would show.
TEST_F(GuiTest, ClockStoppedUntilTheMusicStarts) {
    gameGUI* g = build();
    for (int i = 0; i < 200; ++i) g->Update();
    EXPECT_EQ(g->timeLeft, 250);
    EXPECT_EQ(g->secondTick, 100);
}

// Time() is one clock step, called directly to avoid waiting 61 frames. The warning belongs to the
// step that lands on 100, so the step to 99 must play nothing more.
TEST_F(GuiTest, HundredSecondWarningOnce) {
    gameGUI* g = build();
    g->timeLeft = 101;
    g->Time();
    EXPECT_EQ(g->timeLeft, 100);
    EXPECT_EQ(timesPlayed("SecondsRemaining.ogg"), 1);
    EXPECT_EQ(g->timeLabel->numberOfRunningActions(), 2) << "the shake and the swell";
    driver.run(2.f);
    // Both looks have to end by themselves and leave the label at its resting scale and angle, as
    // nothing else here resets them.
    EXPECT_EQ(g->timeLabel->numberOfRunningActions(), 0);
    EXPECT_NEAR(g->timeLabel->rotation(), 0.f, 1e-3) << "the shake turns back to upright";
    EXPECT_FLOAT_EQ(g->timeLabel->scale(), 0.8f);
    g->Time();
    EXPECT_EQ(g->timeLeft, 99);
    EXPECT_EQ(timesPlayed("SecondsRemaining.ogg"), 1);
}

// Reaching zero and running out are two separate steps: the step from 1 to 0 only shows "000", the
// next one sets timeOver. Further steps must not take the time below zero.
TEST_F(GuiTest, TimeRunsOutOneStepAfterZeroShows) {
    gameGUI* g = build();
    g->timeLeft = 1;
    g->Time();
    EXPECT_EQ(g->timeLeft, 0);
    EXPECT_EQ(g->timeLabel->string(), "000");
    EXPECT_FALSE(g->timeOver);
    g->Time();
    EXPECT_TRUE(g->timeOver);
    EXPECT_EQ(g->timeLabel->string(), "000");
    g->Time();
    EXPECT_EQ(g->timeLeft, 0);
}

// The extra seconds wait in bonusSeconds and Update() moves one per frame into the time, so 60
// frames are enough for 50. The music has not started, so the clock takes nothing away meanwhile
// and the result is exactly 50.
TEST_F(GuiTest, ExtraTimeComesOnePerFrame) {
    gameGUI* g = build();
    g->timeLeft = 0;
    g->addTime();
    g->addTime();  // set, not added
    EXPECT_EQ(g->bonusSeconds, 50);
    for (int i = 0; i < 60; ++i) g->Update();
    EXPECT_EQ(g->timeLeft, 50);
    EXPECT_EQ(g->bonusSeconds, 0);
    EXPECT_EQ(g->timeLabel->string(), "050");
}

// The hundredth coin resets the counter and pays a life, while the lifetime total keeps counting:
// 99 + 1 gives 0 coins and 4 lives, and the total goes from 1000 to 1001. The sound list is
// compared in order, the coin before the life.
TEST_F(GuiTest, CoinsWrapIntoALife) {
    setInt("AtempCoins", 99);
    setInt("AtempLifes", 3);
    setInt("Coins", 1000);
    gameGUI* g = build();
    g->addCoin();
    EXPECT_EQ(g->coins, 0);
    EXPECT_EQ(g->coinLabel->string(), "00");
    EXPECT_EQ(g->coinTotal, 1001);
    EXPECT_EQ(g->lives, 4);
    EXPECT_EQ(g->livesLabel->string(), "04");
    EXPECT_EQ(played(), (std::vector<std::string>{"CoinCollect.wav", "GetALife.ogg"}));
    EXPECT_GT(g->livesIcon->numberOfRunningActions(), 0) << "the lives blink";

    // A pot pays ten coins, so 95 + 10 = 105 wraps to 5 with another life. Setting coins directly
    // leaves the total alone, which is why it grows by ten only, to 1011.
    g->coins = 95;
    g->addGoldTopf(2);
    EXPECT_EQ(g->coins, 5);
    EXPECT_EQ(g->coinLabel->string(), "05");
    EXPECT_EQ(g->lives, 5);
    EXPECT_EQ(g->coinTotal, 1011);
    EXPECT_TRUE(g->topfB);
    EXPECT_FALSE(g->topfA || g->topfC);
    EXPECT_EQ(g->topfIcon2->opacity(), 255);
    EXPECT_EQ(timesPlayed("GoldCupCollecting.ogg"), 1);

    // Another number marks no pot but still pays.
    g->addGoldTopf(4);
    EXPECT_EQ(g->coins, 15);
    EXPECT_FALSE(g->topfA || g->topfC);
}

// Two seconds outlast the wobble; scale and angle must then be back at their resting values, or a
// second pot would start from a crooked icon.
TEST_F(GuiTest, GoldPotWobblesAndSettles) {
    gameGUI* g = build();
    g->addGoldTopf(1);
    driver.run(2.f);
    EXPECT_FLOAT_EQ(g->topfIcon1->scale(), 0.65f);
    EXPECT_NEAR(g->topfIcon1->rotation(), 0.f, 1e-3);
    EXPECT_TRUE(g->topfA);
}

// The level is stored before build(), so each pass gets an overlay made under its own setting. At
// level 2 neither counter may start an action; at level 3 both must.
TEST_F(GuiTest, PulsesOnlyAboveGraphicsLevelTwo) {
    for (int level : {2, 3}) {
        setInt("performanceLevel", level);
        gameGUI* g = build();
        g->addCoin();
        g->addZapfen();
        EXPECT_EQ(g->coinIcon->numberOfRunningActions() > 0, level > 2) << level;
        EXPECT_EQ(g->zapfenLabel->numberOfRunningActions() > 0, level > 2) << level;
        driver.run(0.5f);
        if (level > 2) {
            EXPECT_FLOAT_EQ(g->coinIcon->scale(), 0.9f) << "absolute scales";
            EXPECT_FLOAT_EQ(g->coinLabel->scale(), 0.8f);
        }
    }
}

// At the cap the pickup still plays its sound, but count and label stay at 10.
TEST_F(GuiTest, PineConesUpToTheCap) {
    setInt("AtempZapfen", 10);
    gameGUI* g = build();
    ASSERT_EQ(g->zapfenCap, 10);
    g->addZapfen();
    EXPECT_EQ(g->zapfen, 10);
    EXPECT_EQ(timesPlayed("PineconeCollect.wav"), 1);
    EXPECT_EQ(g->zapfenLabel->string(), "10");
}

// The throw button follows the change between no cones and one: the first cone fades it in to
// opacity 200, the loss of the last one fades it out. Each fade gets 0.6 s to finish before the
// opacity is read.
TEST_F(GuiTest, FirstConeShowsTheThrowButtonLastHidesIt) {
    setInt("AtempZapfen", 0);
    gameGUI* g = build();
    g->addZapfen();
    EXPECT_EQ(g->zapfenLabel->string(), "01");
    driver.run(0.6f);
    EXPECT_EQ(g->shootButtonIcon->opacity(), 200);
    // Pressing swaps the picture and scale of a button, so the opacity reached by the fade has to
    // survive it.
    g->shootButton(true);
    EXPECT_EQ(g->shootButtonIcon->opacity(), 200) << "a press keeps the opacity";
    g->subZapfen();
    EXPECT_EQ(g->zapfen, 0);
    EXPECT_EQ(g->zapfenLabel->string(), "00");
    driver.run(0.6f);
    EXPECT_EQ(g->shootButtonIcon->opacity(), 0);
}

// One row of the health table. The returned value and the sound flag are read only for a loss; a
// gain is expected to play its sound in every row. Opacity 255 is a full heart, 100 a dimmed one.
struct HeartCase {
    int health;
    bool armour;
    bool add;  // else lose one
    int after, returned;
    bool sound;
    uint8_t i1, i2, i3, armourOpacity;  // opacities right after the call; 0: no armour icon
};

void PrintTo(const HeartCase& c, std::ostream* os) {
    *os << "health" << c.health << (c.armour ? "_armour" : "") << (c.add ? "_plus" : "_minus");
}

class Hearts : public GuiTest, public ::testing::WithParamInterface<HeartCase> {};

// Armour depends on the saved level: 41 allows it, 1 does not. It counts as a fourth point of
// health, so the maximum is 4 with armour and 3 without.
TEST_P(Hearts, AddAndLose) {
    const HeartCase c = GetParam();
    setInt("AtempLevel", c.armour ? 41 : 1);
    setInt("AtempState", c.health);
    gameGUI* g = build();
    ASSERT_EQ(g->armourAllowed, c.armour);
    if (c.add) {
        g->addHerz();
        EXPECT_EQ(timesPlayed("CollectingLife.ogg"), 1);
    } else {
        EXPECT_EQ(g->subHerz(), c.returned);
        EXPECT_EQ(timesPlayed("LooseShamrock.ogg"), c.sound ? 1 : 0);
    }
    EXPECT_EQ(g->health, c.after);
    EXPECT_EQ(g->healthIcon1->opacity(), c.i1);
    EXPECT_EQ(g->healthIcon2->opacity(), c.i2);
    EXPECT_EQ(g->healthIcon3->opacity(), c.i3);
    // Rows without armour skip this check, because the icon may not exist for them.
    if (c.armourOpacity) {
        EXPECT_EQ(g->armourIcon->opacity(), c.armourOpacity);
    }
}

// A lost heart dims at the end of its look, not at once: going from 3 to 2 still reads 255 on the
// third icon right after the call, and going from 2 to 1 reads 100 there from the earlier loss. A
// gain is visible immediately, as from 1 to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Hearts,
    ::testing::Values(HeartCase{1, false, true, 2, 0, true, 255, 255, 100, 0},
                      HeartCase{2, false, true, 3, 0, true, 255, 255, 255, 0},
                      HeartCase{3, false, true, 3, 0, true, 255, 255, 255, 0},
                      HeartCase{3, true, true, 4, 0, true, 255, 255, 255, 255},
                      HeartCase{4, true, true, 4, 0, true, 255, 255, 255, 255},
                      HeartCase{3, false, false, 2, 2, true, 255, 255, 255, 0},
                      HeartCase{2, false, false, 1, 1, true, 255, 255, 100, 0},
                      HeartCase{1, false, false, 0, 0, false, 255, 100, 100, 0},
                      HeartCase{0, false, false, -1, -1, true, 255, 255, 255, 0}));

// The loss look must end dimmed and visible: a blink that stopped in its hidden half would leave
// the icon missing. 1.3 s cover the whole blink.
TEST_F(GuiTest, ArmourLossBlinksAndDims) {
    setInt("AtempLevel", 49);
    setInt("AtempState", 4);
    gameGUI* g = build();
    EXPECT_EQ(g->subHerz(), 3);
    EXPECT_GT(g->armourIcon->numberOfRunningActions(), 0);
    driver.run(1.3f);
    EXPECT_EQ(g->armourIcon->opacity(), 100);
    EXPECT_TRUE(g->armourIcon->isVisible());
}

// A heart, pot or score look started while the HUD slides replaces only
// its own earlier look: the slide ends where it should.
TEST_F(GuiTest, LooksLeaveARunningSlideAlone) {
    // Level 16 is a guardian level, where points make the score label flash; on another level the
    // label would have no look to test.
    setInt("currentLevel", 16);
    setInt("AtempState", 2);
    gameGUI* g = playing();
    g->startEffectOut();
    // Three frames put the slide well before its end, so the looks start while the icons are still
    // moving.
    driver.step(3);
    g->addHerz();  // health 3: the third heart pulses
    g->subHerz();  // health 2: the same heart's loss look replaces the pulse
    EXPECT_EQ(g->healthIcon3->numberOfRunningActions(), 2) << "the slide and one look";
    // Repeating a look must replace the first one. If they piled up the count would be 3, and if
    // all actions were stopped the slide would be lost and the count would be 1.
    g->addGoldTopf(1);
    g->addGoldTopf(1);
    EXPECT_EQ(g->topfIcon1->numberOfRunningActions(), 2);
    g->addPunkte(10);
    g->addPunkte(10);
    EXPECT_EQ(g->scoreLabel->numberOfRunningActions(), 2);
    driver.run(0.7f);
    // Targets of the slide out: the third heart goes from 124 to -36 units, the pot from 127
    // inside the right edge to 33 beyond it, and both rise by 100. The score rises by 170, from 38
    // below the top to 132 above.
    const float U = u(g), W = 480, H = 320;
    EXPECT_AT(g->healthIcon3, -36 * U, H + 79.5f * U);
    EXPECT_AT(g->topfIcon1, W + 33 * U, H + 79.5f * U);
    EXPECT_AT(g->scoreLabel, W / 2, H + 132 * U);
    driver.run(5.f);
    EXPECT_EQ(g->healthIcon3->opacity(), 100);
    EXPECT_FLOAT_EQ(g->topfIcon1->scale(), 0.65f);
    EXPECT_EQ(g->scoreLabel->opacity(), 0);
}

// Once the level is lost a hit returns 0 and changes nothing, not even playing the loss sound,
// although three hearts are left.
TEST_F(GuiTest, LostLevelTakesNoHealth) {
    setInt("AtempState", 3);
    gameGUI* g = build();
    g->levelLost = true;
    EXPECT_EQ(g->subHerz(), 0);
    EXPECT_EQ(g->health, 3);
    EXPECT_TRUE(played().empty());
}

TEST_F(GuiTest, LifetimeCounters) {
    setInt("Steine", 4);
    setInt("Items", 6);
    gameGUI* g = build();
    g->addStone();
    g->addItem();
    EXPECT_EQ(g->steine, 5);
    EXPECT_EQ(g->items, 7);
}

// Counters at INT_MAX must stop there, since signed overflow is undefined behaviour in C++. Health
// and cones are held to their own caps instead.
TEST_F(GuiTest, CountersFromTheSaveStopAtTheIntegerLimit) {
    for (const char* key : {"AtempLifes", "AtempPoints", "AtempCoins", "AtempState", "AtempZapfen", "Coins", "Kills",
                            "Steine", "Items"})
        setInt(key, INT_MAX);
    gameGUI* g = build();
    g->addPunkte(1500);
    g->addCoin();  // past the limit: a hundred coins make a life each time
    g->addGoldTopf(1);
    g->addHerz();
    g->addZapfen();
    g->addItem();
    g->addStone();
    EXPECT_EQ(g->score, INT_MAX);
    // The first coin cannot raise the counter, so that call only takes a hundred off; the pot then
    // adds 10 and takes another hundred. Each call trades in one hundred, however many are left.
    EXPECT_EQ(g->coins, INT_MAX - 100 + 10 - 100);
    EXPECT_EQ(g->coinTotal, INT_MAX);
    EXPECT_EQ(g->lives, INT_MAX);
    EXPECT_LE(g->health, 4);
    EXPECT_EQ(g->zapfen, g->zapfenCap);
    EXPECT_EQ(g->items, INT_MAX);
    EXPECT_EQ(g->steine, INT_MAX);
    // The lower end is held too: a loss at INT_MIN leaves the value as it is.
    g->health = INT_MIN;
    g->subHerz();
    EXPECT_EQ(g->health, INT_MIN);

    // Saving must write the limited values unchanged. The score goes to two keys, AtempPoints and
    // Points.
    g->saveToUserDefaults();
    for (const char* key : {"AtempPoints", "Points", "AtempLifes", "Coins", "Kills", "Steine", "Items"})
        EXPECT_EQ(getInt(key), INT_MAX) << key;
}

// The window size is part of the case because the bar's full width is hudScale, which changes with
// the window and so changes the rounding of every hit.
struct GuardianCase {
    int level;
    float w, h;
};

void PrintTo(const GuardianCase& c, std::ostream* os) { *os << "level" << c.level << "_" << c.w; }

class GuardianHits : public GuiTest, public ::testing::WithParamInterface<GuardianCase> {};

// A full bar loses hudScale / (level / 8 + 2) per hit, so level 8 takes 3 hits and level 64 takes
// 10. The line for empty is a fixed 0.05: at level 64 and 480 wide the last hit but one leaves
// about 0.086, still above it.
TEST_P(GuardianHits, BarEmptiesAfterLevelOverEightPlusTwoHits) {
    const GuardianCase c = GetParam();
    window(c.w, c.h);
    setInt("currentLevel", c.level);
    gameGUI* g = build();
    g->addWizardBalken();
    ASSERT_TRUE(g->wizardBalken->isVisible());
    const int hits = c.level / 8 + 2;
    for (int i = 1; i < hits; ++i) {
        g->hitGuardian();
        EXPECT_GT(g->wizardBalken->scaleX(), 0.05f) << "hit " << i;
        EXPECT_FLOAT_EQ(g->guardianBarScale, g->wizardBalken->scaleX());
    }
    // No fade may have begun before the emptying hit, or the bar would vanish with the guardian
    // still standing.
    EXPECT_EQ(g->wizardBalken->numberOfRunningActions(), 0);
    g->hitGuardian();
    EXPECT_LE(g->wizardBalken->scaleX(), 0.05f);
    EXPECT_FLOAT_EQ(g->guardianBarScale, g->wizardBalken->scaleX());
    EXPECT_FLOAT_EQ(g->wizardBalken->scaleY(), g->hudScale) << "only the width shrinks";
    driver.run(0.4f);
    for (eng::Sprite* p : {g->wizardBalken, g->wizardBalkenBack, g->wizardBalkenFrame}) EXPECT_EQ(p->opacity(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, GuardianHits,
                         ::testing::Values(GuardianCase{8, 480, 320}, GuardianCase{16, 480, 320},
                                           GuardianCase{24, 800, 480}, GuardianCase{32, 480, 320},
                                           GuardianCase{40, 1280, 800}, GuardianCase{48, 480, 320},
                                           GuardianCase{56, 1136, 640}, GuardianCase{64, 480, 320},
                                           GuardianCase{64, 1280, 800}));

// Level 24's guardian takes five hits: each takes a fifth of the full bar.
TEST_F(GuiTest, AHitAtLevel24TakesAFifthOfTheBar) {
    // hudScale is 480 / 560, about 0.857, at this width; a fifth less leaves about 0.686.
    setInt("currentLevel", 24);
    gameGUI* g = build();
    g->hitGuardian();
    EXPECT_FLOAT_EQ(g->wizardBalken->scaleX(), 0.8f * 480.f / 560.f);
}

// "0.05 or less" is meant in double: a hit that leaves the bar at 0.05f (a
// hair above 0.05) does not empty it yet; the next one does.
TEST_F(GuiTest, ABarLeftAtTheFloatNearestTheLineIsNotEmpty) {
    setInt("currentLevel", 24);
    gameGUI* g = build();
    g->addWizardBalken();
    // The hit is worked out in double, about 0.171, and added to 0.05f, so that the next hit
    // should bring the bar down to 0.05f exactly.
    const double hit = double(g->hudScale) / (24 * 0.125 + 2);
    g->wizardBalken->setScaleX(static_cast<float>(0.05f + hit));
    g->hitGuardian();
    ASSERT_EQ(g->guardianBarScale, 0.05f) << "at 480 wide, level 24 lands on it";
    driver.run(0.4f);
    EXPECT_EQ(g->wizardBalken->opacity(), 255) << "not faded out";
    g->hitGuardian();
    driver.run(0.4f);
    EXPECT_EQ(g->wizardBalken->opacity(), 0);
}

// The fight on level 64 starts with 300 seconds and no cones, whatever was there before. Level 56
// is the contrast: the same call on a guardian level leaves the 250 seconds and the 7 saved cones
// alone.
TEST_F(GuiTest, FinalFightResetsTimeAndCones) {
    setInt("currentLevel", 64);
    setInt("AtempZapfen", 7);
    gameGUI* g = build();
    g->addWizardBalken();
    EXPECT_EQ(g->timeLeft, 300);
    EXPECT_EQ(g->zapfen, 0);
    EXPECT_EQ(g->zapfenLabel->string(), "00");
    EXPECT_EQ(g->timeLabel->string(), "250") << "the label catches up at the next second";
    EXPECT_TRUE(g->wizardBalkenBack->isVisible() && g->wizardBalkenFrame->isVisible());

    setInt("currentLevel", 56);
    g = build();
    g->addWizardBalken();
    EXPECT_EQ(g->timeLeft, 250);
    EXPECT_EQ(g->zapfen, 7);
}

// The label is read at 0.3 s, when a flash has reached full opacity, and again after 5 s, when it
// has faded out. Raising the bar turns the flash off for the same level.
TEST_F(GuiTest, ScoreFlashOnlyOnGuardianLevelsBeforeTheFight) {
    setInt("currentLevel", 16);
    gameGUI* g = build();
    g->addPunkte(15);
    driver.run(0.3f);
    EXPECT_EQ(g->scoreLabel->opacity(), 255);
    driver.run(5.f);
    EXPECT_EQ(g->scoreLabel->opacity(), 0);
    g->addWizardBalken();
    g->addPunkte(15);
    driver.run(0.3f);
    EXPECT_EQ(g->scoreLabel->opacity(), 0) << "the bar is up";

    setInt("currentLevel", 15);
    g = build();
    g->addPunkte(15);
    driver.run(0.3f);
    EXPECT_EQ(g->scoreLabel->opacity(), 0);
    // The points still count without a flash: 1 from the save plus 15.
    EXPECT_EQ(g->score, 16);
}

// Pointers to members let one loop drive all four buttons through the same press and release.
TEST_F(GuiTest, ButtonLooks) {
    gameGUI* g = build();
    const float s = g->hudScale;
    struct B {
        void (gameGUI::*op)(bool);
        eng::Sprite* gameGUI::*icon;
        const char *up, *down;
    };
    for (const B b : {B{&gameGUI::rightButton, &gameGUI::rightButtonIcon, "Button_Right.png", "Button_Right_p.png"},
                      B{&gameGUI::leftButton, &gameGUI::leftButtonIcon, "Button_Left.png", "Button_Left_p.png"},
                      B{&gameGUI::jumpButton, &gameGUI::jumpButtonIcon, "Button_Jump.png", "Button_Jump_p.png"},
                      B{&gameGUI::shootButton, &gameGUI::shootButtonIcon, "Button_Shoot.png", "Button_Shoot_p.png"}}) {
        eng::Sprite* icon = g->*b.icon;
        const eng::Vec2 at = icon->position();
        // The second press must give the same scale as the first. A factor applied to the current
        // scale would grow the button with each repeated press.
        for (int twice = 0; twice < 2; ++twice) {
            (g->*b.op)(true);
            EXPECT_TRUE(shows(icon, b.down)) << b.down;
            // 1.05 times s in double: at 480 wide 0.900000036, not 1.05f * s = 0.899999976.
            EXPECT_EQ(icon->scale(), static_cast<float>(1.05 * s));
        }
        EXPECT_EQ(icon->opacity(), 0) << "a transparent button stays transparent";
        (g->*b.op)(false);
        EXPECT_TRUE(shows(icon, b.up)) << b.up;
        EXPECT_EQ(icon->scale(), s);
        EXPECT_EQ(icon->position(), at);
    }
}

TEST_F(GuiTest, IconAnimationCells) {
    gameGUI* g = build();
    // The strips are one cell wide and sixteen 0.75-wide cells tall.
    const float B = static_cast<float>(g->coinIcon->texture()->pixelsWide());
    const float A = 0.75f * B;
    EXPECT_FLOAT_EQ(g->cellWidth, B);
    EXPECT_FLOAT_EQ(g->cellHeight, A);
    EXPECT_EQ(g->coinIcon->textureRect(), eng::Rect(0, 0, 40, 40)) << "built as a 40 x 40 cell";

    // A tick draws the current cell and then advances the index, so after the first one the coin
    // shows cell 0 while the index already reads 1.
    g->animationTick(0.f);
    EXPECT_EQ(g->coinIcon->textureRect(), eng::Rect(0, 0, B, A));
    EXPECT_EQ(g->timeIcon->textureRect(), eng::Rect(0, 9 * A, B, A)) << "the clock starts at cell 9";
    EXPECT_EQ(g->zapfenIcon->textureRect(), eng::Rect(0, 0, B, A));
    EXPECT_EQ(gameGUI::coinFrameIndex, 1);
    EXPECT_EQ(gameGUI::clockFrameIndex, 10);

    // The indices wrap at different lengths, the clock after cell 11 and the coin after cell 15.
    // The cone has no index of its own and follows the coin's.
    gameGUI::coinFrameIndex = 8;
    gameGUI::clockFrameIndex = 11;
    g->animationTick(0.f);
    EXPECT_EQ(g->coinIcon->textureRect(), eng::Rect(0, 8 * A, B, A));
    EXPECT_EQ(g->zapfenIcon->textureRect(), eng::Rect(0, A, B, A)) << "the cone rests on cell 1 past 7";
    EXPECT_EQ(gameGUI::clockFrameIndex, 0);
    gameGUI::coinFrameIndex = 15;
    g->animationTick(0.f);
    EXPECT_EQ(gameGUI::coinFrameIndex, 0);

    // Driven by the 0.083 s timer, and shared by the next overlay.
    gameGUI::coinFrameIndex = 0;
    // One second holds about twelve periods of 0.083 s; the range allows for the last one falling
    // just outside.
    driver.run(1.f);
    const int after = gameGUI::coinFrameIndex;
    EXPECT_GE(after, 11);
    EXPECT_LE(after, 12);
    build();
    EXPECT_EQ(gameGUI::coinFrameIndex, after) << "kept across levels";
}

}  // namespace
