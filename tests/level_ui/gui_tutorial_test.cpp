// The controls tutorial's three steps and the hint pictures of the five hint
// levels, tapped through the engine's touch dispatch.
#include "gui_fixture.h"

namespace {

// The box a node covers, in design units (x0, y0, x1, y1), through its real
// transform.
struct Box {
    float x0, y0, x1, y1;
};
// Two opposite corners are enough because the nodes are not rotated. In an 800 x 480 window the
// world point (250, 112.5) becomes (150, 75).
Box designBox(const eng::Node* n) {
    const eng::Size size = n->contentSize();
    const eng::Vec2 a = n->convertToWorldSpace(eng::Vec2(0, 0));
    const eng::Vec2 b = n->convertToWorldSpace(eng::Vec2(size.width, size.height));
    const eng::Size win = eng::Director::instance().winSize();
    return {a.x * 480 / win.width, a.y * 320 / win.height, b.x * 480 / win.width, b.y * 320 / win.height};
}

// For use in void functions only, because ASSERT_NE returns when the node is null. The loop makes
// the macro a single statement, and #node puts the checked expression into the message.
#define EXPECT_BOX(node, bx0, by0, bx1, by1)                 \
    do {                                                     \
        ASSERT_NE((node), nullptr);                          \
        const Box box = designBox(node);                     \
        EXPECT_NEAR(box.x0, (bx0), 0.01) << #node " left";   \
        EXPECT_NEAR(box.y0, (by0), 0.01) << #node " bottom"; \
        EXPECT_NEAR(box.x1, (bx1), 0.01) << #node " right";  \
        EXPECT_NEAR(box.y1, (by1), 0.01) << #node " top";    \
    } while (0)

// Both fingers go down in one event and up in one event, so the second touch is handled after the
// first has already had its effect.
void twoFingerTap(eng::Vec2 a, eng::Vec2 b) {
    eng::TouchDispatcher& touches = eng::Director::instance().touchDispatcher();
    touches.touchesBegan({eng::RawTouch{0, a}, eng::RawTouch{1, b}});
    touches.touchesEnded({eng::RawTouch{0, a}, eng::RawTouch{1, b}});
}

TEST_F(GuiTest, ControlsTutorialThreeTaps) {
    window(800, 480);
    set("Tutorial", false);
    setInt("currentLevel", 5);
    gameGUI* g = build();
    g->gameStarts();
    driver.run(3.6f);
    ASSERT_EQ(g->tutorialStep, 1);
    EXPECT_TRUE(g->inputBlocked) << "the music came at the same moment: play waits for the tutorial";
    // The step that starts the tutorial must remove itself from the schedule, or it would run
    // again.
    EXPECT_FALSE(g->isScheduled(&gameGUI::Tutorial1));
    driver.run(0.5f);
    // The steering buttons stay clear.
    EXPECT_BOX(g->tutorialShade1, 0, 75, 480, 320);
    // Together the two shades leave the corner from 0 to 150 across and 0 to 75 upwards uncovered.
    EXPECT_BOX(g->tutorialShade2, 150, 0, 480, 75);
    EXPECT_EQ(g->tutorialShade1->opacity(), 180);
    EXPECT_TRUE(shows(g->tutorialText1, "TutorialText_1_English.png"));
    // The text sits at (240, 180) in design units: 240 * 800 / 480 = 400 and 180 * 1.5 = 270.
    EXPECT_AT(g->tutorialText1, 400, 270);
    EXPECT_EQ(g->tutorialText1->opacity(), 255);
    driver.run(0.4f);
    EXPECT_FLOAT_EQ(g->tutorialText1->scale(), 0.9f) << "not scaled with the window after its start";

    // The taps go to three different places, because any point of the screen takes the tutorial
    // on.
    tap(eng::Vec2(700, 400));
    EXPECT_EQ(g->tutorialStep, 2);
    driver.run(0.6f);
    // The jump button stays clear.
    EXPECT_BOX(g->tutorialShade1, 0, 100, 480, 320);
    // The same two shades are moved instead of new ones being made. The gap is now at the bottom
    // right, from 380 to 480 and up to 100.
    EXPECT_BOX(g->tutorialShade2, 0, 0, 380, 100);
    EXPECT_EQ(g->tutorialText1, nullptr) << "dismissed and gone";
    EXPECT_TRUE(shows(g->tutorialText2, "TutorialText_2_English.png"));

    tap(eng::Vec2(10, 10));
    EXPECT_EQ(g->tutorialStep, 3);
    driver.run(0.6f);
    // The throw button stays clear.
    EXPECT_BOX(g->tutorialShade1, 0, 80, 390, 320);
    EXPECT_BOX(g->tutorialShade2, 0, 0, 480, 80);
    // A third shade is needed because the gap lies at the edge between two others: 390 to 480
    // across and 80 to 190 upwards. It reaches 10 units past the window's edge.
    EXPECT_BOX(g->tutorialShade3, 390, 190, 490, 320);
    EXPECT_EQ(g->tutorialShade3->opacity(), 180);
    EXPECT_TRUE(shows(g->tutorialText3, "TutorialText_3_English.png"));
    EXPECT_AT(g->tutorialText3, 195 * 800 / 480.f, 160 * 1.5f);

    tap(eng::Vec2(400, 240));
    // The step is back to 0 at once and touches are off, but play is released only later, so a
    // quick further tap cannot reach the tutorial.
    EXPECT_EQ(g->tutorialStep, 0);
    EXPECT_FALSE(g->isTouchEnabled());
    EXPECT_TRUE(g->inputBlocked) << "half a second more";
    // Thirty ticks at 60 a second are the half second.
    const int ticks = driver.stepUntil([g] { return !g->inputBlocked; }, 100);
    EXPECT_NEAR(ticks, 30, 1);
    // The nodes go slightly later than the block, and their pointers are cleared with them.
    driver.run(0.1f);
    EXPECT_EQ(g->tutorialShade1, nullptr);
    EXPECT_EQ(g->tutorialShade2, nullptr);
    EXPECT_EQ(g->tutorialShade3, nullptr);
    EXPECT_EQ(g->tutorialText3, nullptr);
    EXPECT_FALSE(g->isScheduled(&gameGUI::finishTutorial));

    // A further tap goes to no tutorial.
    tap(eng::Vec2(400, 240));
    EXPECT_EQ(g->tutorialStep, 0);
}

// A hint level, the stored tutorial progress it needs, and the picture expected for the two.
struct HintCase {
    int level, progress;
    const char* picture;
};

void PrintTo(const HintCase& c, std::ostream* os) { *os << "level" << c.level; }

class HintLevel : public GuiTest, public ::testing::WithParamInterface<HintCase> {};

// Before, the hint levels showed no HUD and no buttons for the whole level.
TEST_P(HintLevel, ShowsClosesAndTheHudFollows) {
    const HintCase c = GetParam();
    setInt("currentLevel", c.level);
    // Progress and level have to fit together for the picture to appear.
    setInt("AtempTutorial", c.progress);
    setInt("AtempLevel", c.level);
    gameGUI* g = build();
    g->gameStarts();
    driver.run(3.6f);
    ASSERT_NE(g->hintPicture, nullptr);
    EXPECT_TRUE(shows(g->hintPicture, c.picture));
    EXPECT_TRUE(g->inputBlocked);
    EXPECT_EQ(g->hintShade->zOrder(), 10);
    EXPECT_TRUE(shows(g->hintBackground, "Tutorial_Background.png"));
    EXPECT_AT(g->hintPicture, 246, 195);
    EXPECT_FLOAT_EQ(g->hintPicture->scale(), 1.f);
    EXPECT_FLOAT_EQ(g->hintBackground->scale(), g->hudScale);

    // A tap during the fade-in is ignored.
    ASSERT_LT(g->hintPicture->opacity(), 255);
    tap(eng::Vec2(240, 160));
    EXPECT_EQ(g->tutorialStep, 10);
    driver.run(0.6f);
    EXPECT_EQ(g->hintPicture->opacity(), 255);
    EXPECT_EQ(g->hintShade->opacity(), 150);
    // The lives icon is still parked to the left of the window and above its top edge.
    EXPECT_EQ(g->livesIcon->position(), eng::Vec2(-206 * u(g), 320 + 44 * u(g))) << "the HUD waits";

    // Two fingers close it once: the HUD slides in once.
    twoFingerTap(eng::Vec2(100, 100), eng::Vec2(300, 200));
    EXPECT_EQ(g->tutorialStep, 0);
    // Unlike the controls tutorial, closing a hint releases the input at once, with no half second
    // of waiting.
    EXPECT_FALSE(g->inputBlocked);
    EXPECT_FALSE(g->isTouchEnabled());
    // Enough time for the HUD to slide in and for the hint's nodes to fade and be removed.
    driver.run(0.7f);
    EXPECT_AT(g->livesIcon, 34 * u(g), 320 - 16 * u(g));
    EXPECT_AT(g->rightButtonIcon, 155 * u(g), 38 * u(g));
    EXPECT_EQ(g->rightButtonIcon->opacity(), 255);
    EXPECT_EQ(g->jumpButtonIcon->opacity(), 255);
    EXPECT_EQ(g->hintPicture, nullptr);
    EXPECT_EQ(g->hintBackground, nullptr);
    EXPECT_EQ(g->hintShade, nullptr);
}

// The hint levels lie eight apart, starting at 17, and the progress goes up by one with each:
// level 41 is (41 - 17) / 8 = 3 and shows the fourth picture.
INSTANTIATE_TEST_SUITE_P(Cases, HintLevel,
                         ::testing::Values(HintCase{17, 0, "Tutorial_1.png"}, HintCase{25, 1, "Tutorial_2.png"},
                                           HintCase{33, 2, "Tutorial_3.png"}, HintCase{41, 3, "Tutorial_4.png"},
                                           HintCase{49, 4, "Tutorial_5.png"}));

}  // namespace
