// The promotion screen pushed over the title: its scale, the three ways to
// close it and their one latch, the banner, and the one message key.
#include <functional>
#include <string>
#include <vector>

#include "app/links.h"
#include "eng/debug_check.h"
#include "menu_fixture.h"

namespace {

// Pushes the promotion screen over a running title and checks what closing it leaves behind: the
// scene stack, the calls sent to the Java side and one settings key. pushPromo() builds the title
// first, because closing pops the screen and needs a scene below to return to. The fixture's calls
// list is emptied once the screen is up, so what a test finds there comes from the closing alone.
class PromoTest : public MenuTest {
public:
    // The title, then the promotion screen pushed over it.
    PromoScene* pushPromo(float width = 480, float height = 320) {
        startTitle(width, height);
        eng::Director::instance().pushScene(PromoScene::scene().get());
        step(1);
        calls.clear();
        return runningPromo();
    }
};

TEST_F(PromoTest, ThePictureAndTheCloseButtonScaleByTheirOwnReferenceWidths) {
    const struct {
        eng::Size window;
        // The reference width changes with the window class: 854 is measured against 568, about
        // 1.50, while 855 is measured against 1136, about 0.75.
        float scale;
    } cases[] = {{{854, 480}, 854.f / 568.f}, {{855, 480}, 855.f / 1136.f}, {{1136, 640}, 1.f}, {{480, 320}, 480.f / 568.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.width);
        eng::Director::reset();
        PromoScene* promo = pushPromo(c.window.width, c.window.height);
        ASSERT_NE(promo, nullptr);
        EXPECT_FLOAT_EQ(promo->pobb2preview->scale(), c.scale);
        EXPECT_FLOAT_EQ(promo->closeButton->scale(), c.scale);
        EXPECT_EQ(promo->pobb2preview->position(), eng::Vec2(c.window.width / 2, c.window.height / 2));
        const eng::Vec2 close = MenuTest::centreOf(promo->closeButton);
        // The button's centre keeps the same distance in pixels from the left and top edges in
        // each window, although its picture scales.
        EXPECT_NEAR(close.x, 41.5f, 1e-3);
        EXPECT_NEAR(close.y, c.window.height - 47.f, 1e-3);
    }
}

TEST_F(PromoTest, EachWayClosesTheScreenAndShowsTheBannerAgain) {
    const struct {
        const char* name;
        // Taking the fixture as a parameter lets lambdas without captures sit in the table and
        // still tap or go back.
        std::function<void(MenuTest&, PromoScene*)> close;
        bool store;
    } ways[] = {
        {"close button", [](MenuTest& t, PromoScene* p) { t.tapOn(p->closeButton); }, false},
        {"back key", [](MenuTest& t, PromoScene*) { t.back(); }, false},
        {"tap elsewhere", [](MenuTest& t, PromoScene*) { t.tap({300, 150}); }, true},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        eng::Director::reset();
        PromoScene* promo = pushPromo();
        ASSERT_NE(promo, nullptr);
        w.close(*this, promo);
        step(1);
        EXPECT_TRUE(titleRuns());
        EXPECT_EQ(eng::Director::instance().sceneStackSize(), 1);
        // The whole list is compared, so the order counts too: the banner call comes before the
        // store is opened.
        std::vector<std::string> want = {"showAds Haha"};
        if (w.store) want.push_back(std::string("openURL ") + links::kPromotedGameStore);
        EXPECT_EQ(calls, want);
    }
}

TEST_F(PromoTest, TheCloseButtonTheBackKeyAndATapShareOneLatch) {
    PromoScene* promo = pushPromo();
    ASSERT_NE(promo, nullptr);
    // All in one frame: the screen is popped once, the title stays.
    tap({300, 150});
    tapOn(promo->closeButton);
    back();
    tap({100, 100}, 2);
    step(1);
    EXPECT_TRUE(titleRuns());
    EXPECT_EQ(eng::Director::instance().sceneStackSize(), 1);
    // The tap on the picture came first and holds the latch, so its store call is there once and
    // the later closes add nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"showAds Haha", std::string("openURL ") + links::kPromotedGameStore}));
    run(1.f);
    EXPECT_TRUE(titleRuns());
}

TEST_F(PromoTest, TheEngineRefusesToPopTheLastScene) {
    eng::Director::instance().runWithScene(PromoScene::scene().get());
    step(1);
    PromoScene* promo = runningPromo();
    ASSERT_NE(promo, nullptr);
    eng::LogCapture log;
    {
        // Limited to this block, so only the pop provoked here is let through as a log line.
        eng::ProgrammingErrorsLogOnly provoked;
        back();
        step(1);
    }
    EXPECT_TRUE(log.contains("popScene: the last scene cannot be popped"));
    EXPECT_EQ(runningPromo(), promo);
}

TEST_F(PromoTest, TheBannerIsHiddenWhileTheScreenIsUp) {
    startTitle();
    calls.clear();
    eng::Director::instance().pushScene(PromoScene::scene().get());
    // No tick runs after the push, so the banner must be hidden by then.
    EXPECT_EQ(calls, std::vector<std::string>{"hideAds Haha"});
}

TEST_F(PromoTest, ClosingSetsTheSixthStartOnlyAfterTheFifth) {
    const struct {
        int fifth;  // -1: absent
        int sixthBefore;
        int sixthAfter;  // -1: absent
    } cases[] = {{1, 0, 1}, {-1, -1, -1}, {2, 0, 0}, {1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fifth);
        eng::Director::reset();
        eng::Settings::shared().close();
        // Each case gets a file of its own, named by its two numbers, such as "10" or "-1-1" at
        // the end, so no key from an earlier case is found.
        ASSERT_TRUE(eng::Settings::shared().open(storePath_ + std::to_string(c.fifth) + std::to_string(c.sixthBefore)));
        // The new file lacks the mark written in SetUp, so it is written again before the title
        // starts.
        eng::Settings::shared().setInt("pobbThreePromo", 1);
        if (c.fifth >= 0) eng::Settings::shared().setInt("fifthStart", c.fifth);
        if (c.sixthBefore >= 0) eng::Settings::shared().setInt("sixthStart", c.sixthBefore);
        PromoScene* promo = pushPromo();
        ASSERT_NE(promo, nullptr);
        back();
        // Checked without a tick, so the key is written while the back key is handled. The default
        // -1 tells an absent key from a stored 0.
        EXPECT_EQ(eng::Settings::shared().getInt("sixthStart", -1), c.sixthAfter);
    }
}

}  // namespace
