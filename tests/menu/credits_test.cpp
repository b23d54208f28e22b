// The About credits: the drift, a drag, a fling, the wrap at both ends, the
// achievement of every opening, and the way back to the options.
#include <string>
#include <vector>

#include "menu_fixture.h"

namespace {

using display::designPoint;

// Opens the credits through the menu as a player would, and recomputes the column's expected
// position for comparison with the scene's.
class CreditsTest : public MenuTest {
public:
    MenuScene* openCredits() {
        MenuScene* menu = startTitle();
        tapOn(menu->optionItem);
        // The wait belongs between the two taps. No frame runs after the second one, so a test
        // begins with the column still at its start.
        step(kGateTicks);
        tapOn(menu->aboutItem);
        return menu;
    }
    // The wrap length: the About header's width times the column's scale.
    static double wrap(const MenuScene* m) { return m->aboutHeader->contentSize().width * m->creditsLayer->scale(); }
    // The column travels from 2.1 wrap lengths below zero to 9 above: with a wrap of 300, from
    // -630 to 2700.
    static float startY(const MenuScene* m) { return static_cast<float>(-2.1 * wrap(m)); }
    static float topY(const MenuScene* m) { return static_cast<float>(9.0 * wrap(m)); }
    // One frame of the column at the speed v (design units).
    static float next(const MenuScene* m, float y, float v) {
        // The drift of 0.3 is added to the speed, and the sum is scaled from a height of 320 to
        // the window's: at a height of 640 a speed of 30 moves the column by 30.3 * 2 = 60.6. The
        // tests compare exactly, so the sum is taken in double and rounded to float once.
        return static_cast<float>(y + (v + 0.3) * m->winHeight / 320.0);
    }
    // A finger down, then moved through the points.
    void drag(eng::Vec2 from, std::vector<eng::Vec2> through) {
        // Leaves the finger down; lift() ends the touch, and both use the id 1 so that they mean
        // the same finger.
        eng::TouchDispatcher& touches = eng::Director::instance().touchDispatcher();
        touches.touchesBegan({{1, from}});
        for (eng::Vec2 p : through) touches.touchesMoved({{1, p}});
    }
    void lift(eng::Vec2 at) { eng::Director::instance().touchDispatcher().touchesEnded({{1, at}}); }
};

TEST_F(CreditsTest, EveryOpeningPostsTheAchievementAndLaysOutTheColumn) {
    MenuScene* m = openCredits();
    EXPECT_EQ(m->screen, MenuScene::kAboutScreen);
    EXPECT_EQ(timesCalled("postAchievement 8"), 1);
    EXPECT_FALSE(m->titleMenu->isTouchEnabled());
    EXPECT_FALSE(m->promoHangMenu->isTouchEnabled());
    const float f = display::screenScale(480);
    EXPECT_FLOAT_EQ(m->creditsLayer->scale(), f);
    EXPECT_FLOAT_EQ(m->aboutHeader->scale(), f);
    // The column's heights are multiples of this unit, taken from the title's height, so the
    // expected positions follow the size of the loaded pictures.
    const float unit = m->creditsTitle->contentSize().height / 86.f;
    const float runner = m->creditsRunner->contentSize().width;
    EXPECT_AT(m->creditsTitle, eng::Vec2(240, 260 * unit));
    EXPECT_AT(m->creditsRunner, eng::Vec2(240 - 0.7f * runner, 145 * unit));
    EXPECT_AT(m->creditsIdle, eng::Vec2(240 - 0.4f * runner, -817.5f * unit));
    EXPECT_FLOAT_EQ(m->creditsPicture->scale(), 1.2f);
    EXPECT_FLOAT_EQ(m->appIcon->scale(), 0.7f);
    EXPECT_EQ(m->creditsPicture->opacity(), 0);
    run(1.6f);
    EXPECT_EQ(m->creditsPicture->opacity(), 255);
    EXPECT_EQ(m->dimLayer->opacity(), 120);
    EXPECT_AT(m->aboutHeader, designPoint(240, 285));
    EXPECT_AT(m->topBand, designPoint(0, 250));
    EXPECT_AT(m->bottomBand, designPoint(0, -40));
    // The idle figure is animated, so any of three frames may be showing at this moment.
    EXPECT_TRUE(shows(m->creditsIdle, "Pobb_Idle_0002.png") || shows(m->creditsIdle, "Pobb_Idle_0003.png") ||
                shows(m->creditsIdle, "Pobb_Idle_0001.png"));

    back();
    EXPECT_EQ(m->screen, MenuScene::kOptionsScreen);
    EXPECT_TRUE(m->titleMenu->isTouchEnabled());
    EXPECT_FALSE(m->aboutOpen);
    // Long enough for the fades to finish; the runner's actions must have stopped by then too.
    run(1.2f);
    EXPECT_EQ(m->creditsPicture->opacity(), 0);
    EXPECT_EQ(m->dimLayer->opacity(), 0);
    EXPECT_EQ(m->creditsRunner->numberOfRunningActions(), 0);
    tapOn(m->aboutItem);
    EXPECT_EQ(m->screen, MenuScene::kAboutScreen);
    // The second opening posts again: the count goes up each time, not once a session.
    EXPECT_EQ(timesCalled("postAchievement 8"), 2);
}

TEST_F(CreditsTest, TheColumnDriftsUpAndWrapsToItsStart) {
    MenuScene* m = openCredits();
    // Carried along frame by frame in float, so that it gathers the same rounding as the scene's
    // own position.
    float y = startY(m);
    EXPECT_EQ(m->creditsLayer->positionY(), y);
    // The first frames: no speed, only the drift.
    for (int frame = 0; frame < 30; ++frame) {
        step(1);
        y = next(m, y, 0.f);
        ASSERT_EQ(m->creditsLayer->positionY(), y) << frame;
    }
    // Just under the top, so that one frame of drift crosses it. The column then lands on the
    // start exactly, with no remainder carried over.
    m->creditsLayer->setPositionY(topY(m) - 0.01f);
    step(1);
    EXPECT_EQ(m->creditsLayer->positionY(), startY(m));
}

TEST_F(CreditsTest, AFingerDragsTheColumnAndItsLastStepBecomesTheFling) {
    MenuScene* m = openCredits();
    step(40);  // the options have left
    const float before = m->creditsLayer->positionY();
    // Steps of 20 and 30 move the column by 50 together, but only the last one, 30, becomes the
    // speed of the fling.
    drag({400, 100}, {{400, 120}, {400, 150}});
    EXPECT_FLOAT_EQ(m->creditsLayer->positionY(), before + 50.f);
    // While the finger is down the column only follows it.
    step(5);
    EXPECT_FLOAT_EQ(m->creditsLayer->positionY(), before + 50.f);
    lift({400, 150});
    float y = m->creditsLayer->positionY();
    float v = 30.f;  // the last drag step
    for (int frame = 0; frame < 5; ++frame) {
        step(1);
        y = next(m, y, v);
        EXPECT_EQ(m->creditsLayer->positionY(), y) << frame;
        // Each frame keeps 88 percent of the speed: the column moves with 30 first, then 26.4,
        // then about 23.2.
        v = static_cast<float>(v * 0.88);
    }
    // Five frames but four factors, about 17.99: the first frame moves at the full 30, and the
    // speed shrinks only from the second on. The casts repeat the rounding to float after each
    // frame.
    EXPECT_FLOAT_EQ(m->scrollVelocity, static_cast<float>(static_cast<float>(static_cast<float>(
                                           static_cast<float>(30.f * 0.88) * 0.88) * 0.88) * 0.88));
}

TEST_F(CreditsTest, ATouchWithoutAMoveLeavesThePlainDrift) {
    MenuScene* m = openCredits();
    step(40);
    eng::TouchDispatcher& touches = eng::Director::instance().touchDispatcher();
    touches.touchesBegan({{1, {400, 100}}});
    // The touch alone sets this marker, and the first frame after the lift turns it into a speed
    // of 0. Read as a speed, it would throw off the position checked below.
    EXPECT_EQ(m->scrollVelocity, MenuScene::kFlingPending);
    touches.touchesEnded({{1, {400, 100}}});
    float y = m->creditsLayer->positionY();
    step(1);
    EXPECT_EQ(m->scrollVelocity, 0.f);
    EXPECT_EQ(m->creditsLayer->positionY(), next(m, y, 0.f));
}

TEST_F(CreditsTest, DraggingBelowTheStartPutsTheColumnAtTheTop) {
    MenuScene* m = openCredits();
    step(40);
    // In 40 frames the column drifts up by only 12 design units, so pulling it down by 290 takes
    // it below its start. The jump to the top comes with the move itself; no frame is stepped in
    // between.
    drag({400, 300}, {{400, 10}});
    EXPECT_EQ(m->creditsLayer->positionY(), topY(m));
    lift({400, 10});
}

}  // namespace
