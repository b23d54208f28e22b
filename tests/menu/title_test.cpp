// The title screen: what its construction writes and plays, the back key by
// screen and touch gate, the buttons and their slide-in, the headline's
// animations, the platform buttons, tap-to-start and the promotion screen.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/graphics_level.h"
#include "app/links.h"
#include "app/scene_routes.h"
#include "eng/debug_check.h"
#include "menu_fixture.h"

namespace {

using display::designPoint;

// Widths 854 and 855 sit on either side of the limit between the two window classes, so moving
// that limit by one pixel fails a row. The flag "inGame" is set to true first because only a write
// made while the scene is built can turn it false.
TEST_F(MenuTest, WritesTheTileSizeByWindowClassAndLeavesTheLevel) {
    const struct {
        float width, height;
        int tileSize;
    } cases[] = {{480, 320, 27}, {854, 480, 27}, {855, 480, 54}, {1280, 800, 54}};
    for (const auto& c : cases) {
        // Without the reset, the scene and settings work of the previous case would still be in
        // place when the next window size is tried.
        eng::Director::reset();
        eng::Settings::shared().setBool("inGame", true);
        MenuScene* menu = start(c.width, c.height);
        ASSERT_NE(menu, nullptr);
        // Both fallbacks are values that fail the test: 0 is no tile size in the table, and true
        // is the opposite of what is wanted. A key that was never stored therefore can't pass for
        // a correct one.
        EXPECT_EQ(stored()->store.getInt("tileSize", 0), c.tileSize) << c.width;
        EXPECT_FALSE(stored()->store.getBool("inGame", true)) << c.width;
        EXPECT_EQ(menu->tilePixels, float(c.tileSize));
        EXPECT_EQ(menu->headlineText->scale(), display::screenScale(c.width)) << c.width;
    }
}

// The switches set volumes, while "SlotStart" alone decides whether the title track starts. With
// "Music" off the track still starts, at volume 0, and with "SlotStart" on nothing is played
// although both volumes are still set.
TEST_F(MenuTest, VolumesAndTheTitleMusicFollowTheSwitches) {
    const struct {
        bool sound, music, slotStart;
        float effects, musicVolume;
        bool musicStarts;
    } cases[] = {
        {true, true, false, 1.f, 0.3f, true},   {false, true, false, 0.f, 0.3f, true},
        {true, false, false, 1.f, 0.f, true},   {false, false, false, 0.f, 0.f, true},
        {true, true, true, 1.f, 0.3f, false},   {false, false, true, 0.f, 0.f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Sound " << c.sound << " Music " << c.music << " SlotStart " << c.slotStart);
        eng::Director::reset();
        // Recorded events must go before each start, or the track played by the previous row would
        // be counted again and the size check below would see 2.
        audio->clear();
        eng::Settings& s = eng::Settings::shared();
        s.setBool("Sound", c.sound);
        s.setBool("Music", c.music);
        s.setBool("SlotStart", c.slotStart);
        // All three switches have to be stored before this call, since the volumes and the music
        // are checked straight after it, with no further step in between.
        start();
        EXPECT_EQ(eng::AudioPlayer::shared().effectsVolume(), c.effects);
        EXPECT_EQ(eng::AudioPlayer::shared().backgroundMusicVolume(), c.musicVolume);
        const std::vector<eng::AudioEvent> music = audio->events(eng::AudioEvent::Kind::PlayMusic);
        ASSERT_EQ(music.size(), c.musicStarts ? 1u : 0u);
        if (c.musicStarts) {
            // The %g format prints 0.3f as 0.3 and 0.f as 0, so the expected text needs no
            // rounding of its own. The size assertion above keeps music[0] from being read out of
            // an empty list.
            EXPECT_EQ(music[0].describe(), eng::format("playMusic MainMenu.mp3 loop volume=%g", c.musicVolume));
        }
    }
}

// On the title screen the back key doesn't wait for the touch gate. The assertion on touchAllowed
// makes sure the key is really pressed while the gate is shut; otherwise the test would prove
// nothing.
TEST_F(MenuTest, TheBackKeyQuitsTheTitleEvenWithTheGateShut) {
    MenuScene* menu = start();
    ASSERT_FALSE(menu->touchAllowed);
    back();
    EXPECT_TRUE(eng::Director::instance().shouldEnd());
}

// Each row opens a screen, presses back once with the gate shut and once with it open. Credits
// lead back to the options (3 to 2) and not to the title, so the way back follows the screen the
// player came from.
TEST_F(MenuTest, TheBackKeyReturnsByScreenOnceTheGateIsOpen) {
    const struct {
        const char* name;
        std::function<void(MenuTest&, MenuScene*)> open;
        int screen, backTo;
    } cases[] = {
        {"slots", [](MenuTest& t, MenuScene* m) { t.tapOn(m->playItem); }, 1, 0},
        {"options", [](MenuTest& t, MenuScene* m) { t.tapOn(m->optionItem); }, 2, 0},
        {"credits",
         [](MenuTest& t, MenuScene* m) {
             // The first tap has to settle, because the credits button reacts only once the
             // options have opened the gate. The second tap is left unsettled on purpose: the
             // caller needs the gate still shut for its first back press.
             t.tapAndSettle(m->optionItem);
             t.tapOn(m->aboutItem);
         },
         3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Director::reset();
        MenuScene* menu = startTitle();
        c.open(*this, menu);
        ASSERT_EQ(menu->screen, c.screen);
        // Opening the screens makes sounds of its own. Clearing here leaves only the two back
        // presses to count, and as the first is ignored, exactly one click is expected.
        audio->clear();
        back();
        EXPECT_EQ(menu->screen, c.screen) << "the gate is shut";
        step(kGateTicks);
        back();
        EXPECT_EQ(menu->screen, c.backTo);
        EXPECT_EQ(timesPlayed("BackButtonClick.ogg"), 1);
        EXPECT_FALSE(eng::Director::instance().shouldEnd());
        EXPECT_FALSE(menu->touchAllowed) << "each return shuts the gate again";
    }
}

// Places are given in design units of a 480 by 320 screen and converted by designPoint, so one
// table of numbers serves windows of different shapes. The scale of the buttons comes from the
// window's width alone.
TEST_F(MenuTest, TitleButtonsEndAtTheirPlacesWithTheScreenScale) {
    const eng::Size windows[] = {{480, 320}, {854, 480}, {1136, 640}, {1280, 800}};
    for (const eng::Size& w : windows) {
        SCOPED_TRACE(w.width);
        eng::Director::reset();
        MenuScene* menu = startTitle(w.width, w.height);
        run(1.6f);  // the sign has faded in
        const float f = display::screenScale(w.width);
        EXPECT_AT(menu->playItem, designPoint(240, 175));
        EXPECT_AT(menu->scoreItem, designPoint(240, 117));
        EXPECT_AT(menu->optionItem, designPoint(22, 32));
        EXPECT_AT(menu->facebookItem, designPoint(427, 30));
        EXPECT_AT(menu->twitterItem, designPoint(460, 30));
        EXPECT_AT(menu->signPicture, designPoint(55, 320));
        EXPECT_AT(menu->followUsPicture, designPoint(440, 62));
        // The casts give the braced list a single element type, which the loop needs to deduce it
        // from members of different classes.
        for (const eng::Node* n : {static_cast<eng::Node*>(menu->playItem), static_cast<eng::Node*>(menu->scoreItem),
                                   static_cast<eng::Node*>(menu->optionItem), static_cast<eng::Node*>(menu->facebookItem),
                                   static_cast<eng::Node*>(menu->twitterItem), static_cast<eng::Node*>(menu->signPicture),
                                   static_cast<eng::Node*>(menu->followUsPicture)})
            EXPECT_FLOAT_EQ(n->scale(), f);
        EXPECT_FLOAT_EQ(menu->promoHangItem->scale(), 0.8f * f);
        EXPECT_TRUE(menu->promoHangItem->isDarkNormal());
        EXPECT_EQ(menu->signPicture->opacity(), 255);
        // The label keeps 1.15 at every window size, without the screen factor f that its button
        // carries, and its position is measured within the button's content size.
        EXPECT_FLOAT_EQ(menu->playLabel->scale(), 1.15f);
        // The label sits in the button's middle, one design unit lower.
        const eng::Size button = menu->playItem->contentSize();
        EXPECT_NEAR(menu->playLabel->positionX(), button.width / 2, 1e-3);
        // One design unit is the window height divided by 320, for example 2 pixels in a window
        // 640 high.
        EXPECT_NEAR(menu->playLabel->positionY(), button.height / 2 - w.height / 320, 1e-3);
    }
}

// The gate is checked on the tick before it opens and on the tick it opens. At 60 ticks a second
// 0.8 s are 48 ticks, counted from the first one, which start() has already run: after step(47)
// only 47/60 s have passed, after one more 48/60 s.
TEST_F(MenuTest, TheGateOpensZeroPointEightSecondsAfterTheSlideIn) {
    MenuScene* menu = start();  // tick 1
    step(47);
    EXPECT_FALSE(menu->touchAllowed);
    tapOn(menu->playItem);
    EXPECT_EQ(menu->screen, MenuScene::kTitleScreen) << "Play is ignored while the gate is shut";
    step(1);  // 0.8 s after the first tick
    EXPECT_TRUE(menu->touchAllowed);
    tapOn(menu->playItem);
    EXPECT_EQ(menu->screen, MenuScene::kSlotScreen);
}

// The flag "SlotStart" works once: it opens the slot screen directly and is stored as false in the
// same start, so the next start shows the title again. The score service is left alone on this
// path and no button click is heard.
TEST_F(MenuTest, BackFromTheMapTheSlotsOpenAtOnce) {
    eng::Settings::shared().setBool("SlotStart", true);
    MenuScene* menu = start();
    EXPECT_EQ(menu->screen, MenuScene::kSlotScreen);
    EXPECT_EQ(timesCalled("loadAdsAndScoreloop"), 0);
    EXPECT_EQ(timesCalled("postLeaderboard 0 0"), 0);
    EXPECT_EQ(timesCalled("showAds 1"), 2);
    EXPECT_EQ(timesPlayed("Button.ogg"), 0);
    EXPECT_FALSE(stored()->store.getBool("SlotStart", true));
    run(2.f);
    // The title buttons stay away; the social buttons and the slots come in.
    EXPECT_AT(menu->playItem, designPoint(-240, 175));
    EXPECT_AT(menu->scoreItem, designPoint(-240, 117));
    EXPECT_AT(menu->optionItem, designPoint(22, -288));
    EXPECT_AT(menu->facebookItem, designPoint(427, 30));
    EXPECT_AT(menu->slotItem1, designPoint(240, 195));
    EXPECT_TRUE(menu->touchAllowed);
}

// The counterpart to the start from the map: here the score service is loaded and given the stored
// value of "Levels", the 8 in the leaderboard call. The ads call comes twice on both paths.
TEST_F(MenuTest, AStartOnTheTitleTellsTheScoreService) {
    eng::Settings::shared().setInt("Levels", 8);
    start();
    EXPECT_EQ(timesCalled("loadAdsAndScoreloop"), 1);
    EXPECT_EQ(timesCalled("postLeaderboard 2 8"), 1);
    EXPECT_EQ(timesCalled("postAchievement 13"), 1);
    EXPECT_EQ(timesCalled("showAds 1"), 2);
}

// The scheduled timer is taken off and the counter and picture are put back to their first state,
// so each direct call below is one blink tick and nothing else moves the figure.
TEST_F(MenuTest, TheFigureBlinksThroughSixFramesInFiftyTicks) {
    MenuScene* menu = start();
    menu->unschedule(&MenuScene::AnimationUpdate);
    menu->headlineTwo->setTag(0);
    menu->headlineTwo->setDisplayFrameWithName("Headline_two_1.png");
    std::vector<int> shown;
    for (int tick = 1; tick <= 52; ++tick) {
        menu->AnimationUpdate();
        // A value of 0 stays in the list when none of the six pictures is showing, which then
        // differs from every wanted value.
        int frame = 0;
        for (int k = 1; k <= 6; ++k)
            if (shows(menu->headlineTwo, eng::format("Headline_two_%d.png", k))) frame = k;
        shown.push_back(frame);
    }
    // Calls 1 to 5 show frames 2 to 6, and the resize fills calls 6 to 50 with the resting frame
    // 1. Calls 51 and 52 begin the next round with frames 2 and 3, so the counter has started
    // again and stands at 2 in the end.
    std::vector<int> want = {2, 3, 4, 5, 6};
    want.resize(50, 1);
    want.push_back(2);
    want.push_back(3);
    EXPECT_EQ(shown, want);
    EXPECT_EQ(menu->headlineTwo->tag(), 2);
}

// Four ticks make 0.067 s, which is short of 0.07 s, and the fifth makes 0.083 s. The time left
// over is dropped at each firing: if it were carried on, 60 ticks would give 14 firings instead of
// 12.
TEST_F(MenuTest, TheBlinkTimerTicksEveryFiveFrames) {
    MenuScene* menu = start();
    const int before = menu->headlineTwo->tag();
    step(60);
    // 0.07 s is reached every fifth tick of 1/60 s.
    EXPECT_EQ(menu->headlineTwo->tag() - before, 12);
}

// The sparkles the formula places for the next random numbers.
struct SparklePlace {
    // The turn is in degrees and negative, from -120 to -199, and is spread over the sparkle's
    // four seconds of life.
    float x, y, turn;
};
// Repeats the placing from the same seed, so it uses up the random source and the caller has to
// seed again before running HeadAnimation. It divides by both ranges, so it may be called only
// when across and band are above zero.
std::vector<SparklePlace> expectedSparkles(const MenuScene& m, uint32_t seed, int off) {
    eng::seedRandom(seed);
    const int n = 1 + int(eng::random() % 3);
    const eng::Node& L = *m.headlineText;
    const eng::Node& F = *m.headlineTwo;
    const int across = int(F.positionX() + F.boundingBox().size.width / 2.f);
    // The band is 50 design units high, less the offset. In a window 320 high that is 50 with off
    // at 0, and 10 with off at 40.
    const int band = int(m.winHeight * 50.f / 320.f - float(off));
    std::vector<SparklePlace> out;
    for (int i = 0; i < n; ++i) {
        // The order of the draws matters: across, height, turn, and then the next sparkle. Each of
        // these declarations finishes before the next begins, so the three numbers are drawn in
        // that order on every compiler.
        const uint32_t r1 = eng::random(), r2 = eng::random(), r3 = eng::random();
        out.push_back({L.positionX() - L.boundingBox().size.width / 2.f * L.scale() + float(r1 % uint32_t(across)) * L.scale(),
                       L.positionY() - L.boundingBox().size.height / 2.f + float(off) + float(r2 % uint32_t(band)),
                       -(120.f + float(r3 % 80u))});
    }
    return out;
}

// New sparkles are told apart by depth 2, by not being the lettering and by not being among the
// children noted before. The result holds owning pointers, so a sprite can still be asked for its
// parent after the scene has dropped it.
std::vector<eng::Ptr<eng::Sprite>> sparklesOf(const MenuScene& m, const std::vector<eng::Node*>& before) {
    std::vector<eng::Ptr<eng::Sprite>> out;
    for (const eng::Ptr<eng::Node>& c : m.children()) {
        if (c->zOrder() != 2 || c.get() == m.headlineText) continue;
        if (std::find(before.begin(), before.end(), c.get()) != before.end()) continue;
        if (auto* s = dynamic_cast<eng::Sprite*>(c.get())) out.emplace_back(s);
    }
    return out;
}

// The plain pointers serve only for comparing addresses and own nothing. Take the list right
// before the call under test, with no ticks between, or children added by the running scene will
// count as new.
std::vector<eng::Node*> childrenOf(const eng::Node& n) {
    std::vector<eng::Node*> out;
    for (const eng::Ptr<eng::Node>& c : n.children()) out.push_back(c.get());
    return out;
}

TEST_F(MenuTest, SparklesArePlacedByTheRandomSourceAndGoAfterFourSeconds) {
    MenuScene* menu = startTitle();
    const std::vector<SparklePlace> want = expectedSparkles(*menu, 7, 0);
    const std::vector<eng::Node*> before = childrenOf(*menu);
    // Working out the expected places has used numbers from the source. Seeding with 7 again gives
    // HeadAnimation the same sequence from its start.
    eng::seedRandom(7);
    menu->HeadAnimation(nullptr);
    const std::vector<eng::Ptr<eng::Sprite>> made = sparklesOf(*menu, before);
    ASSERT_EQ(made.size(), want.size());
    const float T = menu->tilePixels;
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_FLOAT_EQ(made[i]->positionX(), want[i].x) << i;
        EXPECT_FLOAT_EQ(made[i]->positionY(), want[i].y) << i;
        EXPECT_EQ(made[i]->textureRect(), eng::Rect(8 * T, 0, T, T));
        EXPECT_EQ(made[i]->scale(), 0.f);
        EXPECT_EQ(made[i]->opacity(), 0);
    }
    // Actions take their first step in the next tick: 2.5 s are 151 ticks.
    step(151);
    EXPECT_FLOAT_EQ(made[0]->scale(), 1.2f);
    EXPECT_EQ(made[0]->opacity(), 255);
    // This brings the count to 240 ticks. As the first one only starts the action, 239 of the 240
    // parts of the turn are done and the sparkles are still in the scene; the next tick completes
    // four seconds and removes them.
    step(89);
    EXPECT_NEAR(made[0]->rotation(), want[0].turn * 239.f / 240.f, 1e-2);
    for (const auto& s : made) EXPECT_NE(s->parent(), nullptr);
    step(1);
    for (const auto& s : made) EXPECT_EQ(s->parent(), nullptr);

    // With the credits open only the top fifth of the band is used.
    tapAndSettle(menu->optionItem);
    tapAndSettle(menu->aboutItem);
    // The offset pushes the sparkles' lower limit up by 40 of the 50 design units. It affects
    // heights only, which is why the second comparison leaves out the other values.
    const int off = int(menu->winHeight * 40.f / 320.f);
    const std::vector<SparklePlace> high = expectedSparkles(*menu, 9, off);
    const std::vector<eng::Node*> open = childrenOf(*menu);
    eng::seedRandom(9);
    menu->HeadAnimation(nullptr);
    const std::vector<eng::Ptr<eng::Sprite>> top = sparklesOf(*menu, open);
    ASSERT_EQ(top.size(), high.size());
    for (size_t i = 0; i < top.size(); ++i) EXPECT_FLOAT_EQ(top[i]->positionY(), high[i].y) << i;
}

// Both cases leave a range to draw from that isn't positive. With a height of 4 the band is int(4
// * 50 / 320) = 0, and a remainder by 0 is undefined; a figure moved to -400 makes the width
// negative. Five seeds are tried so that the result doesn't hang on one draw.
TEST_F(MenuTest, ASparkleWithNoRoomIsSkipped) {
    const struct {
        const char* name;
        eng::Size window;
        bool moveFigureLeft;
    } cases[] = {{"window too low", {480, 4}, false}, {"figure left of the lettering", {480, 320}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Director::reset();
        MenuScene* menu = start(c.window.width, c.window.height);
        if (c.moveFigureLeft) menu->headlineTwo->setPositionX(-400.f);
        const std::vector<eng::Node*> before = childrenOf(*menu);
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            eng::seedRandom(seed);
            menu->HeadAnimation(nullptr);
        }
        EXPECT_TRUE(sparklesOf(*menu, before).empty());
    }
}

TEST_F(MenuTest, TheFigureLandsWithFourDustPuffsThatPlayTheirSevenCells) {
    MenuScene* menu = start();
    // Puffs are recognised as the lettering's children at depth 10. The list owns its sprites, so
    // their state can be read after they have left the lettering.
    auto puffs = [menu] {
        std::vector<eng::Ptr<eng::Sprite>> out;
        for (const eng::Ptr<eng::Node>& c : menu->headlineText->children())
            if (c->zOrder() == 10) out.emplace_back(dynamic_cast<eng::Sprite*>(c.get()));
        return out;
    };
    driver.stepUntil([&] { return !puffs().empty(); }, 120);
    const std::vector<eng::Ptr<eng::Sprite>> made = puffs();
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(timesPlayed("2FallsDown.ogg"), 1);
    const float T = menu->tilePixels, s = 1.3f, h = menu->winHeight / 320.f;
    const float x = menu->headlineTwo->positionX(), y = -25.f;
    const eng::Vec2 places[] = {{x - 16 * s, y + 10 * h * s}, {x + 16 * s, y + 2.5f * h * s}, {x - 2.5f * s, y},
                                {x + 2.5f * s, y + 5 * h * s}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_AT(made[i], places[i]);
        EXPECT_EQ(made[i]->scale(), s);
        EXPECT_EQ(made[i]->objPhase, 1.f);
        EXPECT_EQ(made[i]->textureRect(), eng::Rect(0, 0, T, T));
    }
    // Each step of the first puff: its counter and the cell it shows.
    std::vector<std::pair<int, int>> steps;
    float last = made[0]->objPhase;
    const int lived = driver.stepUntil(
        [&] {
            // A step is noted only when the counter has changed, since most steps take two ticks.
            // The noting comes before the parent check, so a change in the very tick that removes
            // the puff is still recorded.
            if (made[0]->objPhase != last) {
                last = made[0]->objPhase;
                steps.push_back({int(last), int(made[0]->textureRect().origin.x / T)});
            }
            return made[0]->parent() == nullptr;
        },
        200);
    // 21 steps of 1/30 s: 0.7 s, and the tick the first wait starts in.
    EXPECT_EQ(lived, 43);
    std::vector<std::pair<int, int>> want;
    // The wanted cell stays 0 for the first three steps and then moves on every third: n = 4 gives
    // 3 / 3 = 1, n = 7 gives 2, n = 19 gives 6. The limit of 19 holds the last cell, so n = 20
    // shows 6 as well.
    for (int n = 1; n <= 20; ++n) want.push_back({n + 1, n < 4 ? 0 : (std::min(n, 19) - 1) / 3});
    want.push_back({22, 6});
    EXPECT_EQ(steps, want);
    for (const auto& p : made) EXPECT_EQ(p->parent(), nullptr);

    // A counter of 0 or less does nothing.
    eng::Sprite* spent = menu->headlineText->addChild(eng::Sprite::create(), 10);
    menu->AnimationFog(spent);
    EXPECT_EQ(spent->objPhase, 0.f);
    EXPECT_EQ(spent->numberOfRunningActions(), 0);
}

TEST_F(MenuTest, ScoreSocialAndPromotionButtonsCallThePlatform) {
    MenuScene* menu = startTitle();
    const struct {
        const char* name;
        eng::Node* item;
        std::vector<std::string> calls;
        int clicks;
    } cases[] = {
        {"score service", menu->scoreItem, {"openDashboard"}, 0},
        {"second social page", menu->twitterItem, {"postAchievement 7", std::string("openURL ") + links::kSocialPage}, 1},
        {"social page", menu->facebookItem, {"postAchievement 6", "openFacebook"}, 1},
        {"cross-promotion", menu->promoHangItem, {std::string("openURL ") + links::kPromotedGameStore}, 0},
    };
    // Whole call lists are compared, so an extra call or a different order fails too. Both records
    // are cleared per row, because each tap is judged alone; the score and promotion buttons make
    // no click.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        audio->clear();
        tapOn(c.item);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(timesPlayed("Button.ogg"), c.clicks);
        EXPECT_EQ(menu->screen, MenuScene::kTitleScreen);
    }
}

TEST_F(MenuTest, ThePromotionScreenComesOncePerInstall) {
    eng::Settings::shared().setInt("pobbThreePromo", 0);
    start();
    // With the tick that start() ran this is tick 60, when only 59/60 s of the fade-in have
    // passed.
    step(59);
    EXPECT_EQ(runningPromo(), nullptr);
    // The title buttons' fade-in ends after a second; the scene changes a tick later.
    step(2);
    PromoScene* promo = runningPromo();
    ASSERT_NE(promo, nullptr);
    EXPECT_EQ(stored()->store.getInt("pobbThreePromo", 0), 1);
    EXPECT_EQ(timesCalled("hideAds Haha"), 1);
    tapOn(promo->closeButton);
    step(1);
    EXPECT_TRUE(titleRuns());
    EXPECT_EQ(timesCalled("showAds Haha"), 1);

    // A second title is run well past the moment at which the first one changed scenes. The count
    // of hidden ads staying at 1 shows that the promotion wasn't opened and closed unnoticed.
    eng::Director::instance().replaceScene(MenuScene::scene().get());
    run(2.f);
    EXPECT_TRUE(titleRuns());
    EXPECT_EQ(timesCalled("hideAds Haha"), 1);
}

TEST_F(MenuTest, APromotionScreenThatCouldNotBeMadeCountsAsNotShown) {
    eng::Settings::shared().setInt("pobbThreePromo", 0);
    // The route hands back an empty scene, so there is nothing to switch to. The title must go on
    // running and the flag must stay 0, which lets a later start try again; the fallback -1 tells
    // a stored 0 from a missing key.
    scenes::routes().promotion = [] { return eng::Ptr<eng::Scene>(); };
    start();
    run(2.f);
    EXPECT_TRUE(titleRuns());
    EXPECT_EQ(eng::Settings::shared().getInt("pobbThreePromo", -1), 0);
    EXPECT_EQ(stored()->store.getInt("pobbThreePromo", -1), 0);
}

TEST_F(MenuTest, TheGraphicsLevelIsStoredByTheTitle) {
    start();
    // The capture begins after the title is up, so the message looked for belongs to the handing
    // over of the level and not to the start.
    eng::LogCapture log;
    handGraphicsLevel(2);
    EXPECT_TRUE(log.contains("Set Performance Level in Menu"));
    EXPECT_EQ(stored()->store.getInt("performanceLevel", 0), 2);
}

// On a first launch the title menu isn't built until the tap, and the score service isn't loaded
// before it either. The flag "realStart" is already stored as false at construction, before the
// player has done anything.
TEST_F(MenuTest, OnTheFirstLaunchATapStartsTheTitle) {
    eng::Settings::shared().setBool("realStart", true);
    MenuScene* menu = start();
    ASSERT_NE(menu->tapToStartPicture, nullptr);
    ASSERT_NE(menu->bottomBarPicture, nullptr);
    EXPECT_EQ(menu->titleMenu, nullptr);
    EXPECT_TRUE(menu->tapPending);
    EXPECT_FALSE(stored()->store.getBool("realStart", true));
    EXPECT_EQ(menu->tapToStartPicture->scale(), display::screenScale(480));
    run(3.5f);
    EXPECT_EQ(menu->tapToStartPicture->opacity(), 255);

    // Wherever it ends.
    tap(eng::Vec2(5, 300));
    EXPECT_EQ(timesPlayed("Button.ogg"), 1);
    ASSERT_NE(menu->titleMenu, nullptr);
    EXPECT_FALSE(menu->tapPending);
    EXPECT_EQ(timesCalled("loadAdsAndScoreloop"), 1);
    run(0.3f);
    EXPECT_EQ(menu->tapToStartPicture->opacity(), 0);
    EXPECT_EQ(menu->bottomBarPicture->opacity(), 0);
    // A second tap at the same place must do nothing, as tapPending is already false. Otherwise
    // the menu would be built and the service loaded twice.
    tap(eng::Vec2(5, 300));
    EXPECT_EQ(timesPlayed("Button.ogg"), 1);
    EXPECT_EQ(timesCalled("loadAdsAndScoreloop"), 1);
}

}  // namespace
