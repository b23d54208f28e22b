// The rope: which ring the search picks, the hook's flight and the rope's
// segments, the impact heard once, and the pendulum: its length easing into
// its band, the swing, the ring straight overhead, letting go by itself, and
// the swing carried into the jump when the player lets go.
#include <cmath>
#include <string>
#include <vector>

#include "play_fixture.h"

namespace {

using pack::Layer;
using play_test::PlayTest;
namespace tile = level::tile;

constexpr double kPi = 3.14159265358979323846;

// Open ground with two rope rings high up (moved where each test wants them).
pack::LevelFixture ropeLevel() {
    pack::LevelFixture map = play_test::wideMap({"..S......"});
    map.set(Layer::Items, 12, 4, tile::kRopeRing);
    map.set(Layer::Items, 14, 4, tile::kRopeRing);
    return map;
}

class Rope : public PlayTest {
protected:
    GameScene* start(const play_test::Try& t = play_test::playTry()) {
        if (!play(ropeLevel(), t)) return nullptr;
        stand();
        // At the view's anchor, so the view stays, and in the air, six tiles up.
        g->player->setScaleX(1.f);
        g->player->setPosition(180.f * g->unit * g->layerScale, 6.f * g->tileSize);
        return g;
    }
    // A tap on the right half of whatever window.
    void tapJump() {
        press(0.75f * g->winWidth, 60.f, 2);
        lift(0.75f * g->winWidth, 60.f, 2);
    }
    eng::Sprite* ring(int i) const { return g->ropeRings->at(i); }
    // Puts a ring at a point of the layer (its screen position).
    void putRing(int i, eng::Vec2 onScreen) { ring(i)->setPosition(onScreen - g->tileMap->position()); }
    eng::Vec2 ringOnScreen(int i) const { return ring(i)->position() + g->tileMap->position(); }
    eng::Vec2 feet() const { return g->player->position(); }
    eng::Vec2 hand() const { return feet() + eng::Vec2(0.f, g->tileSize); }
    float ropeLength(int i) const { return (ringOnScreen(i) - hand()).length(); }
    // The player hangs from ring 0, put at `fromHand` off his hand; the other ring far away.
    void hangFrom(eng::Vec2 fromHand, float angularSpeed = 0.f) {
        putRing(1, {-5000.f, 0.f});
        putRing(0, hand() + fromHand);
        step();
        ASSERT_EQ(g->ropeTarget, 0);
        putRing(0, hand() + fromHand);  // where the search's frame let him fall to
        tapJump();
        ASSERT_TRUE(g->onRope);
        g->ropeAngularSpeed = angularSpeed;
    }
    // The ring 121u off the hand (in the rope's band, and in reach of the
    // feet a tile lower), the player `degrees` right of straight below it.
    static eng::Vec2 fromHand(double degrees) {
        const double a = kPi / 2 + degrees * kPi / 180.0;
        return {static_cast<float>(121.0 * std::cos(a)), static_cast<float>(121.0 * std::sin(a))};
    }
    void standOnGround() {
        g->player->setPositionY(g->tileMap->positionY() + 2.f * g->tileSize + 2.f * g->unit);
    }
    int visibleSegments() const {
        int n = 0;
        for (const eng::Ptr<eng::Sprite>& s : *g->ropeSegments) n += s->isVisible() ? 1 : 0;
        return n;
    }
};

// ---- the ring search ----------------------------------------------------------------------

struct SearchCase {
    const char* name;
    std::vector<eng::Vec2> rings;  // off the player's feet, in u
    int target;
};

class RingSearch : public Rope, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(RingSearch, PicksTheNearestRingAboveInReach) {
    const SearchCase& c = GetParam();
    ASSERT_TRUE(start());
    standOnGround();
    putRing(0, {-5000.f, 0.f});
    putRing(1, {-5000.f, 0.f});
    for (size_t i = 0; i < c.rings.size(); ++i) putRing(int(i), feet() + c.rings[i]);
    step();
    EXPECT_EQ(g->ropeTarget, c.target);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ring(i)->tag(), i == c.target ? 0 : 1) << "ring " << i;
        if (i == c.target) {
            EXPECT_GT(ring(i)->numberOfRunningActions(), 0);
        }
    }
    if (c.target < 0) return;
    // Shown: it grows in from 1.5 to 1 and fades in over 0.25 s, spinning.
    step(20);
    EXPECT_FLOAT_EQ(ring(c.target)->scale(), 1.f);
    EXPECT_EQ(ring(c.target)->opacity(), 255);
}

// Distances are compared with the best so far cut to whole pixels: 80.7
// makes the best 80, which 80.4 does not beat but 79.9 does.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rings, RingSearch,
    ::testing::Values(SearchCase{"first_of_a_tie_in_whole_pixels", {{0.f, 80.7f}, {0.f, 80.4f}}, 0},
                      SearchCase{"closer_by_a_pixel", {{0.f, 80.7f}, {0.f, 79.9f}}, 1},
                      SearchCase{"level_with_the_feet", {{10.f, 0.f}}, -1},
                      SearchCase{"below_the_feet", {{5.f, -5.f}}, -1},
                      SearchCase{"just_in_reach", {{0.f, 149.5f}}, 0},
                      SearchCase{"at_the_reach", {{0.f, 150.f}}, -1}),
    [](const ::testing::TestParamInfo<SearchCase>& i) { return std::string(i.param.name); });
// clang-format on

TEST_F(Rope, ARingOutOfReachFadesOut) {
    ASSERT_TRUE(start());
    standOnGround();
    putRing(1, {-5000.f, 0.f});
    putRing(0, feet() + eng::Vec2(0.f, 100.f));
    step(20);
    ASSERT_EQ(ring(0)->tag(), 0);
    putRing(0, feet() + eng::Vec2(0.f, 200.f));
    step();
    EXPECT_EQ(g->ropeTarget, -1);
    EXPECT_EQ(ring(0)->tag(), 1);
    // From scale 1 it takes (1.5 - 1) * 0.5 s to fade and grow out.
    step(16);
    EXPECT_EQ(ring(0)->opacity(), 0);
    EXPECT_FLOAT_EQ(ring(0)->scale(), 1.5f);
}

TEST_F(Rope, NoSearchWithoutTheAbility) {
    play_test::Try t = play_test::playTry();
    t.highestLevel = 32;  // the costume that cannot rope yet
    ASSERT_TRUE(start(t));
    putRing(0, feet() + eng::Vec2(0.f, 100.f));
    step();
    EXPECT_EQ(g->ropeTarget, -1);
    EXPECT_EQ(ring(0)->tag(), 1);
}

// ---- the hook and the segments ------------------------------------------------------------

struct HookCase {
    const char* name;
    float width, height;
    int segments;  // with the hook at the ring: 7 pixels apart up to 100u
};

class Hook : public Rope, public ::testing::WithParamInterface<HookCase> {};

TEST_P(Hook, FliesOutInFiveFramesAndStrikesOnce) {
    const HookCase& c = GetParam();
    ASSERT_TRUE(start(play_test::inWindow(c.width, c.height)));
    const float u = g->unit;
    audio_->clear();
    hangFrom(eng::Vec2(30.f, 110.f) * u);
    EXPECT_EQ(played("ShootHook.ogg"), 1);
    std::vector<float> lengths;
    int strikes = 0;
    for (int i = 0; i < 8; ++i) {
        step();
        lengths.push_back(g->hookLength / u);
        const int before = strikes;
        strikes = played("ShootHookImpact.ogg");
        if (strikes > before) {
            EXPECT_EQ(g->ropeHook->opacity(), 254);
        }
        // The tip lies the flown share of the way from the hand to the ring.
        const eng::Vec2 H = feet() + eng::Vec2(g->player->scaleX() > 0.f ? 10.f * u : -10.f * u, g->tileSize);
        const eng::Vec2 tip = H - (H - ringOnScreen(0)) * (g->hookLength / (100.f * u));
        EXPECT_NEAR(g->ropeHook->positionX(), tip.x, 1e-3);
        EXPECT_NEAR(g->ropeHook->positionY(), tip.y, 1e-3);
        EXPECT_TRUE(g->ropeHook->isVisible());
    }
    EXPECT_EQ(lengths, (std::vector<float>{20, 40, 60, 80, 100, 100, 100, 100}));
    EXPECT_EQ(strikes, 1);
    EXPECT_EQ(visibleSegments(), c.segments);
    // Each segment a 7-pixel step along the rope from the hand, at the hook's turn.
    eng::Sprite* second = g->ropeSegments->at(1);
    EXPECT_FLOAT_EQ(second->rotation(), g->ropeHook->rotation());

    // The strike's dust on the map where the hook is.
    int puffs = 0;
    for (const eng::Ptr<eng::Node>& n : g->tileMap->children()) {
        auto* s = dynamic_cast<eng::Sprite*>(n.get());
        if (s && s->texture() == g->dustBatch->texture() && s->zOrder() == 10) ++puffs;
    }
    EXPECT_EQ(puffs, 1);

    // Let go: hook and rope are gone the same frame.
    tapJump();
    step();
    EXPECT_FALSE(g->ropeHook->isVisible());
    EXPECT_EQ(visibleSegments(), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Windows, Hook,
                         ::testing::Values(HookCase{"u1", 480, 320, 15}, HookCase{"u2", 1280, 800, 29}),
                         [](const ::testing::TestParamInfo<HookCase>& i) { return std::string(i.param.name); });
// clang-format on

// ---- the pendulum -------------------------------------------------------------------------

TEST_F(Rope, ARopeShorterThanItsBandLengthensBySevenTenthsAFrame) {
    ASSERT_TRUE(start());
    hangFrom({-20.f, 56.6f});  // 60.03 from the hand
    const float first = ropeLength(0);
    for (int n = 1; n <= 30; ++n) {
        step();
        EXPECT_NEAR(ropeLength(0), first + 0.7f * float(n), 2e-3) << "frame " << n;
    }
}

TEST_F(Rope, StraightBelowTheRingHeHangsStill) {
    ASSERT_TRUE(start());
    // The ring exactly above the hand: the angle is a right angle on the dot.
    hangFrom({0.f, 121.f});
    const eng::Vec2 at = onMap();
    for (int n = 0; n < 10; ++n) {
        step();
        EXPECT_EQ(onMap().x, at.x);
        EXPECT_EQ(onMap().y, at.y);
        EXPECT_EQ(g->ropeAngularSpeed, 0.f);
        EXPECT_TRUE(g->onRope);
    }
}

TEST_F(Rope, SwingsThroughTheLowestPointAndBack) {
    ASSERT_TRUE(start());
    // 40 degrees right of straight down, at rest.
    hangFrom(fromHand(40.0));
    // (On the map: the view may move both.)
    const float ringX = ring(0)->positionX();
    std::vector<int> sides;  // -1 left of the ring, +1 right
    for (int n = 0; n < 240 && g->onRope; ++n) {
        step();
        const int side = onMap().x < ringX ? -1 : 1;
        if (sides.empty() || sides.back() != side) sides.push_back(side);
    }
    EXPECT_TRUE(g->onRope);
    ASSERT_GE(sides.size(), 3u) << "right, left, right again";
    EXPECT_EQ(sides[0], 1);
    EXPECT_EQ(sides[1], -1);
    EXPECT_EQ(sides[2], 1);
}

struct LetGoCase {
    const char* name;
    double degrees;  // off straight down, positive to the right
    float angularSpeed;
    bool diesOut;  // within 10 s the swing dies out and drops him
};

class LetGo : public Rope, public ::testing::WithParamInterface<LetGoCase> {};

TEST_P(LetGo, NeverLeftOfTheRing) {
    const LetGoCase& c = GetParam();
    ASSERT_TRUE(start());
    hangFrom(fromHand(c.degrees), c.angularSpeed);
    const float ringX = ring(0)->positionX();
    int frames = 0;
    float lastX = onMap().x;
    while (g->onRope && frames < 600) {
        lastX = onMap().x;
        step();
        ++frames;
    }
    EXPECT_EQ(!g->onRope, c.diesOut);
    if (!g->onRope) {
        EXPECT_GT(lastX, ringX) << "let go after " << frames << " frames";
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Starts, LetGo,
    ::testing::Values(LetGoCase{"at_rest_left", -30.0, 0.f, true},
                      LetGoCase{"swinging_left_from_the_left", -10.0, -50.f, false},
                      LetGoCase{"swinging_right_from_the_left", -10.0, 50.f, false},
                      LetGoCase{"at_rest_high_on_the_right", 60.0, 0.f, false},
                      LetGoCase{"swinging_right_from_the_right", 20.0, 40.f, false}),
    [](const ::testing::TestParamInfo<LetGoCase>& i) { return std::string(i.param.name); });
// clang-format on

TEST_F(Rope, ASwingThatDiesOutJustRightOfTheLowestPointLetsGo) {
    ASSERT_TRUE(start());
    hangFrom(fromHand(3.0), 0.5f);
    step();
    EXPECT_FALSE(g->onRope);
}

TEST_F(Rope, LettingGoCarriesTheSwingIntoTheJump) {
    ASSERT_TRUE(start());
    // Swinging up to the right, right of the lowest point.
    hangFrom(fromHand(20.0), 60.f);
    step(3);
    ASSERT_TRUE(g->onRope);
    ASSERT_TRUE(g->rising);
    const float impulse = g->jumpImpulse;
    EXPECT_GT(impulse, 0.f);
    EXPECT_LE(impulse, 7.5f);
    const eng::Vec2 before = onMap();

    tapJump();
    EXPECT_FALSE(g->onRope);
    std::vector<eng::Vec2> path{before};
    for (int n = 0; n < 4; ++n) {
        step();
        path.push_back(onMap());
    }
    // Up and on to the right: the rise goes on from the swing's impulse, and
    // from the next frame on a braking slide carries on its sideways speed.
    for (size_t i = 1; i < path.size(); ++i) {
        EXPECT_GT(path[i].y, path[i - 1].y) << i;
        if (i > 1) {
            EXPECT_GT(path[i].x, path[i - 1].x) << i;
        }
    }
    EXPECT_LT(g->runSpeedRight, 0.f);
    EXPECT_FALSE(g->ropeHook->isVisible());
}

}  // namespace
