// The intro card, the level's music and the HUD slides, stepped headlessly.
#include <cmath>
#include <map>

#include "gui_fixture.h"
#include "level_ui/level_music.h"

namespace {

// The resting places of the HUD after the slide-in, in window pixels.
void expectAtRest(const gameGUI* g, const char* when) {
    // Offsets are in units of U and measured from the nearer edge, so the right-hand group is
    // given from W and the upper one from H. That keeps the table valid for any window size. y
    // grows upwards, as the control buttons near 0 show.
    const float U = g->sizeFactor * g->hudScale, W = g->winWidth, H = g->winHeight;
    struct P {
        const char* name;
        eng::Node* node;
        float x, y;
    };
    // The bar touches the upper edge, so its centre lies half its scaled height below H.
    const float barY = H - g->topBar->contentSize().height * g->topBar->scale() / 2;
    const P places[] = {
        {"topBar", g->topBar, W / 2, barY},
        {"livesIcon", g->livesIcon, 34 * U, H - 16 * U},
        {"livesLabel", g->livesLabel, 48 * U, H - 20 * U},
        {"healthIcon1", g->healthIcon1, 86 * U, H - 20.5f * U},
        {"healthIcon2", g->healthIcon2, 105 * U, H - 20.5f * U},
        {"healthIcon3", g->healthIcon3, 124 * U, H - 20.5f * U},
        {"coinIcon", g->coinIcon, W - 38 * U, H - 16 * U},
        {"coinLabel", g->coinLabel, W - 52 * U, H - 20.5f * U},
        {"topfIcon1", g->topfIcon1, W - 127 * U, H - 20.5f * U},
        {"topfIcon2", g->topfIcon2, W - 107 * U, H - 20.5f * U},
        {"topfIcon3", g->topfIcon3, W - 87 * U, H - 20.5f * U},
        {"scoreLabel", g->scoreLabel, W / 2, H - 38 * U},
        {"timeIcon", g->timeIcon, 37 * U, H - 47.5f * U},
        {"timeLabel", g->timeLabel, 61 * U, H - 52 * U},
        {"zapfenIcon", g->zapfenIcon, W - 37 * U, H - 47.5f * U},
        {"zapfenLabel", g->zapfenLabel, W - 52 * U, H - 52 * U},
        {"rightButtonIcon", g->rightButtonIcon, 155 * U, 38 * U},
        {"leftButtonIcon", g->leftButtonIcon, 55 * U, 38 * U},
        {"jumpButtonIcon", g->jumpButtonIcon, W - 70 * U, 55 * U},
        {"shootButtonIcon", g->shootButtonIcon, W - 40 * U, 145 * U},
    };
    for (const P& p : places) {
        EXPECT_NEAR(p.node->position().x, p.x, 0.02) << when << ": " << p.name;
        EXPECT_NEAR(p.node->position().y, p.y, 0.02) << when << ": " << p.name;
    }
    // The armour icon is absent on overlays without armour; its place is checked when there is
    // one.
    if (g->armourIcon) {
        EXPECT_NEAR(g->armourIcon->position().x, 114 * U, 0.02) << when;
        EXPECT_NEAR(g->armourIcon->position().y, H - 39 * U, 0.02) << when;
    }
}

// The card's labels and pictures at z 7, by text or frame.
std::vector<eng::LabelBMFont*> cardLabels(gameGUI* g) {
    // Sprites share z 7 with the labels, so the cast sorts them out; the result keeps the order of
    // the children.
    std::vector<eng::LabelBMFont*> out;
    for (const eng::Ptr<eng::Node>& c : g->children())
        if (c->zOrder() == 7)
            if (auto* l = dynamic_cast<eng::LabelBMFont*>(c.get())) out.push_back(l);
    return out;
}

// Finds a label by its place, since texts can coincide: on level 1 both numbers read "01". It
// works only while the card stands still, because a sliding label is no longer at its design
// point, and gives null when nothing is there.
eng::LabelBMFont* labelAt(gameGUI* g, float dx, float dy) {
    const eng::Vec2 at = gameGUI::designPoint(dx, dy);
    for (eng::LabelBMFont* l : cardLabels(g))
        if (std::fabs(l->position().x - at.x) < 0.01f && std::fabs(l->position().y - at.y) < 0.01f) return l;
    return nullptr;
}

// Counts labels and pictures alike, so 0 means that no piece of the card is left.
int cardPieces(gameGUI* g) {
    int n = 0;
    for (const eng::Ptr<eng::Node>& c : g->children()) n += c->zOrder() == 7;
    return n;
}

// The driver runs 60 steps a second, so 180 steps are 3 s and 210 are 3.5 s. The tick count is
// carried on from one wait to the next, which keeps both times measured from gameStarts().
TEST_F(GuiTest, IntroTimeline) {
    setInt("currentLevel", 9);
    setInt("AtempZapfen", 0);
    setInt("AtempLevel", 41);  // with armour, so the fourth icon slides too
    window(800, 480);
    gameGUI* g = build();
    g->gameStarts();

    // The card stands for 3 s over the frozen level.
    int ticks = driver.stepUntil([&] { return timesPlayed("Intro.ogg") > 0; }, 400);
    EXPECT_NEAR(ticks, 180, 1) << "the jingle at 3 s";
    EXPECT_TRUE(g->inputBlocked);
    EXPECT_EQ(g->secondTick, 100);
    EXPECT_TRUE(audio->events(eng::AudioEvent::Kind::PlayMusic).empty());

    // 3.5 s: the music, input unblocked, the clock running.
    ticks += driver.stepUntil([&] { return !g->inputBlocked; }, 100);
    EXPECT_NEAR(ticks, 210, 1);
    const auto music = audio->events(eng::AudioEvent::Kind::PlayMusic);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].file, "World_2.mp3");
    EXPECT_TRUE(music[0].loop);
    EXPECT_EQ(g->secondTick, 0);

    // The bands and the shade are gone; the card has removed itself.
    EXPECT_EQ(g->introBandTop, nullptr);
    EXPECT_EQ(g->introBandBottom, nullptr);
    EXPECT_EQ(g->introShade, nullptr);
    EXPECT_EQ(cardPieces(g), 0);

    // 3.25 + 0.6 s: the HUD is in place, the buttons faded in, the throw
    // button without pine cones stays transparent.
    driver.run(0.5f);
    expectAtRest(g, "after the slide-in");
    EXPECT_EQ(g->rightButtonIcon->opacity(), 255);
    EXPECT_EQ(g->leftButtonIcon->opacity(), 255);
    EXPECT_EQ(g->jumpButtonIcon->opacity(), 255);
    EXPECT_EQ(g->shootButtonIcon->opacity(), 0);
    EXPECT_EQ(timesPlayed("Intro.ogg"), 1);
}

// 3.25 s are 195 steps, and the position first differs one step later, hence 196. The built
// position is stored first because it is the reference for any movement.
TEST_F(GuiTest, HudStartsSlidingAtAQuarterPastThree) {
    gameGUI* g = build();
    const eng::Vec2 built = g->livesIcon->position();
    g->gameStarts();
    const int ticks = driver.stepUntil([&] { return g->livesIcon->position() != built; }, 400);
    EXPECT_NEAR(ticks, 196, 2) << "3.25 s, then the move's first step";
}

// 2.9 s lie before the slide at 3.25 s and 3.9 s after its end, so the button has to appear in
// between.
TEST_F(GuiTest, ThrowButtonShowsWithPineCones) {
    setInt("AtempZapfen", 3);
    gameGUI* g = build();
    g->gameStarts();
    driver.run(2.9f);
    EXPECT_EQ(g->shootButtonIcon->opacity(), 0);
    driver.run(1.f);
    EXPECT_GT(g->shootButtonIcon->opacity(), 0);
    EXPECT_TRUE(g->rightButtonIcon->isVisible());
}

// World and level come from groups of eight: level 16 is world (16 - 1) / 8 + 1 = 2, level (16 -
// 1) % 8 + 1 = 8, and 17 starts world 3. Both are padded to two digits.
struct CardCase {
    int level;
    const char *world, *inWorld;
    int preview;  // 0: none
};

void PrintTo(const CardCase& c, std::ostream* os) { *os << "level" << c.level; }

class Card : public GuiTest, public ::testing::WithParamInterface<CardCase> {};

// German is set to show that the word picture follows the language. The labels are looked up right
// after gameStarts(), before any of them moves.
TEST_P(Card, NumbersAndGuardianPreview) {
    const CardCase c = GetParam();
    setInt("currentLevel", c.level);
    setInt("AtempLifes", 3);
    set("Language", std::string("GER"));
    gameGUI* g = build();
    g->gameStarts();

    eng::LabelBMFont* world = labelAt(g, 247, 206);
    eng::LabelBMFont* dash = labelAt(g, 275, 206);
    eng::LabelBMFont* level = labelAt(g, 305, 206);
    eng::LabelBMFont* lives = labelAt(g, 280, 130);
    // labelAt() may have returned null, so this has to stop the test before the labels are used.
    ASSERT_TRUE(world && dash && level && lives);
    EXPECT_EQ(world->string(), c.world);
    EXPECT_EQ(dash->string(), "-");
    EXPECT_EQ(level->string(), c.inWorld);
    EXPECT_EQ(lives->string(), "03");
    EXPECT_FLOAT_EQ(lives->scale(), 1.1f * g->hudScale);
    EXPECT_FLOAT_EQ(world->scale(), 1.05f * g->hudScale);

    eng::Sprite* word = nullptr;
    eng::Sprite* preview = nullptr;
    for (const eng::Ptr<eng::Node>& n : g->children()) {
        auto* sp = dynamic_cast<eng::Sprite*>(n.get());
        if (!sp || n->zOrder() != 7) continue;
        if (shows(sp, "Welt_German.png")) word = sp;
        // The picture number equals the world number, and cases with preview 0 do not search for
        // one.
        if (c.preview && shows(sp, eng::format("GuardianPreview_%d.png", c.preview))) preview = sp;
    }
    ASSERT_NE(word, nullptr);
    EXPECT_AT(word, gameGUI::designPoint(175, 204).x, gameGUI::designPoint(175, 204).y);
    if (c.preview) {
        ASSERT_NE(preview, nullptr);
        // The number is hidden but stays in place, as the preview takes its position from it.
        EXPECT_EQ(level->opacity(), 0) << "the guardian stands in for the level number";
        EXPECT_NE(g->guardianPreviewBatch, nullptr);
        EXPECT_AT(preview, level->position().x + gameGUI::designPoint(20, 0).x, level->position().y);
        EXPECT_FLOAT_EQ(preview->scale(), 0.85f * g->hudScale);
    } else {
        EXPECT_EQ(level->opacity(), 255);
        EXPECT_EQ(g->guardianPreviewBatch, nullptr);
    }

    // The numbers slide apart: the lives to the right, the rest to the left.
    const float x0 = lives->position().x, w0 = world->position().x;
    // 3.3 s is late enough for the slide to have begun and early enough for the labels to exist;
    // by 3.5 s the card has removed itself.
    driver.run(3.3f);
    EXPECT_GT(lives->position().x, x0);
    EXPECT_LT(world->position().x, w0);
}

// Both ends are covered: 16 and 64 close a world and have a guardian, 1 and 17 open one and have
// none.
INSTANTIATE_TEST_SUITE_P(Levels, Card,
                         ::testing::Values(CardCase{16, "02", "08", 2}, CardCase{17, "03", "01", 0},
                                           CardCase{64, "08", "08", 8}, CardCase{1, "01", "01", 0}));

// Tracks do not follow the worlds, so level 64 plays World_4.mp3. The counts add up to 64, and
// changing the track of a single level shifts two of them.
TEST_F(GuiTest, MusicTable) {
    std::map<std::string, int> perTrack;
    for (int level = 1; level <= 64; ++level) {
        const char* t = levelMusicTrack(level);
        ASSERT_NE(t, nullptr) << level;
        ++perTrack[t];
    }
    EXPECT_EQ(perTrack, (std::map<std::string, int>{{"World_1.mp3", 8}, {"World_2.mp3", 8}, {"World_3.mp3", 6},
                                                     {"World_4.mp3", 9}, {"World_5.mp3", 13}, {"World_6.mp3", 7},
                                                     {"World_7.mp3", 7}, {"World_8.mp3", 6}}));

    struct Case {
        int level;
        const char* track;  // null: no music
    };
    gameGUI* g = build();
    // Levels 0 and 65 lie just outside the table. They play nothing but must still unblock the
    // input and start the clock, or the level would never begin.
    for (const Case c : {Case{64, "World_4.mp3"}, Case{63, "World_6.mp3"}, Case{1, "World_1.mp3"},
                         Case{30, "World_6.mp3"}, Case{62, "World_8.mp3"}, Case{0, nullptr}, Case{65, nullptr}}) {
        // One overlay serves all cases, so the recorded sounds, the block and the tick are put
        // back each time; otherwise a result could come from the pass before.
        audio->clear();
        g->inputBlocked = true;
        g->secondTick = 100;
        g->levelNumber = c.level;
        g->startBGSound();
        const auto music = audio->events(eng::AudioEvent::Kind::PlayMusic);
        if (c.track) {
            ASSERT_EQ(music.size(), 1u) << c.level;
            EXPECT_EQ(music[0].file, c.track);
            EXPECT_TRUE(music[0].loop);
        } else {
            EXPECT_TRUE(music.empty()) << c.level;
        }
        EXPECT_FALSE(g->inputBlocked);
        EXPECT_EQ(g->secondTick, 0);
    }
}

// At graphics level 2 the HUD is placed without actions, so one step past 3.25 s is enough, where
// level 3 needs another 0.6 s.
TEST_F(GuiTest, GraphicsLevelTwoJumpsIntoPlace) {
    setInt("performanceLevel", 2);
    setInt("AtempZapfen", 1);
    gameGUI* g = build();
    g->gameStarts();
    driver.step(196);  // just past 3.25 s
    expectAtRest(g, "at once");
    EXPECT_EQ(g->rightButtonIcon->opacity(), 255);
    EXPECT_EQ(g->shootButtonIcon->opacity(), 255);
    EXPECT_EQ(g->livesIcon->numberOfRunningActions(), 0);

    // The jump out leaves opacity untouched, unlike the slide at level 3, which fades the buttons
    // to 0.
    g->startEffectOut();  // also at once, and the buttons keep their looks
    EXPECT_AT(g->livesIcon, -206 * u(g), 320 + 44 * u(g));
    EXPECT_EQ(g->rightButtonIcon->opacity(), 255);
}

// Level 17 with the saved tutorial value 0 builds the overlay at tutorial step 10, with a hint
// pending. 4 s would be enough for the whole slide-in, so an unmoved HUD shows that it was held
// back and not merely late.
TEST_F(GuiTest, HintLevelKeepsTheHudOut) {
    setInt("currentLevel", 17);
    setInt("AtempTutorial", 0);
    gameGUI* g = build();
    ASSERT_EQ(g->tutorialStep, 10);
    const eng::Vec2 built = g->livesIcon->position();
    g->gameStarts();
    driver.run(4.f);
    EXPECT_EQ(g->livesIcon->position(), built) << "the HUD waits for the hint to close";
    EXPECT_EQ(g->rightButtonIcon->opacity(), 0);
    EXPECT_EQ(audio->events(eng::AudioEvent::Kind::PlayMusic).size(), 1u);
    EXPECT_TRUE(g->inputBlocked) << "the music comes while the hint is up: play waits for the hint";
}

// Going out and back must land on the same places as the first slide-in; moves that added up small
// errors would drift further with each round.
TEST_F(GuiTest, SlideOutAndInReturnsToRest) {
    setInt("AtempZapfen", 2);
    gameGUI* g = build();
    g->gameStarts();
    driver.run(4.f);
    expectAtRest(g, "first slide-in");

    g->startEffectOut();
    // 0.7 s cover the slide of 0.6 s. The throw button leaves to the right and downwards, from 40
    // units inside the edge to 160 beyond it and from height 145 to 45.
    driver.run(0.7f);
    EXPECT_AT(g->livesIcon, -206 * u(g), 320 + 44 * u(g));
    EXPECT_AT(g->shootButtonIcon, 480 + 160 * u(g), 45 * u(g));
    EXPECT_EQ(g->rightButtonIcon->opacity(), 0);
    EXPECT_EQ(g->shootButtonIcon->opacity(), 0);

    g->startEffectIn();
    driver.run(0.7f);
    expectAtRest(g, "second slide-in");
    // With two cones in hand the throw button fades back in along with the others.
    EXPECT_EQ(g->shootButtonIcon->opacity(), 255);
}

}  // namespace
