// A scripted run on a guardian level, restarted in front of the arena: run
// right, jump to the rope's ring, swing up and let go over the level's end,
// which hands over to the arena; three counted hits beat the guardian, and
// the player runs under the gem it drops and jumps into it. Checked by hand
// at a few points and against its golden trajectory (the feet on the map
// every 10 ticks) and its golden record of the run's events, so every run is
// the same. The hand-over and the hits are dealt as the level end and the
// projectile pass deal them (guardian_fixture.h).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "guardian_fixture.h"

namespace {

using pack::Layer;
using play_test::PlayTest;
namespace tile = level::tile;

constexpr int kRingColumn = 258, kRingRow = 8;
constexpr int kGuardianColumn = 283;

pack::LevelFixture course() {
    pack::LevelFixture map(300, 18);
    map.fill(Layer::Items, 0, 16, 300, 2, 3);
    map.set(Layer::Info, 2, 15, tile::kStart);
    map.set(Layer::Info, 0, 17, tile::kCameraFollow);
    map.set(Layer::Items, kRingColumn, kRingRow, tile::kRopeRing);
    map.set(Layer::Info, kGuardianColumn, 15, tile::kGuardian);
    return map;
}

enum class Act { SteerRight, SteerLift, JumpDown, JumpUp, Tap, Hit };
struct Cue {
    int tick;
    Act act;
};

// Run right; jump, and at the top of the jump grab the ring; let go high on
// the swing. In the arena: three hits; run right under the gem and jump.
const std::vector<Cue> kScript = {
    {0, Act::SteerRight},  {20, Act::JumpDown},    {24, Act::JumpUp},     {30, Act::Tap},
    {74, Act::Tap},        {160, Act::Hit},        {220, Act::Hit},       {280, Act::Hit},
    {300, Act::SteerLift}, {300, Act::SteerRight}, {380, Act::SteerLift}, {420, Act::JumpDown},
    {430, Act::JumpUp},
};
constexpr int kTicks = 480;

// The feet on the map every 10 ticks, from tick 0 to 480.
const eng::Vec2 kGolden[] = {
    {6847.f, 56.f},
    {6856.6001f, 56.f},
    {6883.55566f, 56.f},
    {6923.55566f, 117.875f},
    {6987.71338f, 104.910812f},
    {7047.49561f, 124.778763f},
    {7081.99902f, 158.198547f},
    {7094.69385f, 181.330032f},
    {7113.84863f, 192.856628f},
    {7135.82227f, 158.731628f},
    {7155.98193f, 92.1066284f},
    {7171.55566f, 56.f},
    {7179.82227f, 56.f},
    {7182.75537f, 56.f},
    {7384.f, 101.467789f},
    {7384.f, 70.5927887f},
    {7384.f, 56.f},
    {7384.f, 56.f},
    {7384.f, 56.f},
    {7384.f, 56.f},
    {7384.f, 56.f},
    {7384.f, 56.f},
    {7384.f, 56.f},
    {7384.f, 56.f},
    {7384.f, 56.f},
    {7384.f, 56.f},
    {7384.f, 56.f},
    {7384.f, 56.f},
    {7384.f, 56.f},
    {7384.f, 56.f},
    {7384.f, 56.f},
    {7393.6001f, 56.f},
    {7421.15576f, 56.f},
    {7460.08887f, 56.f},
    {7500.08887f, 56.f},
    {7540.08887f, 56.f},
    {7580.08887f, 56.f},
    {7620.08887f, 56.f},
    {7660.08887f, 56.f},
    {7673.08887f, 56.f},
    {7680.08887f, 56.f},
    {7680.08887f, 56.f},
    {7680.08887f, 56.f},
    {7680.08887f, 105.5f},
    {7680.08887f, 107.550003f},
    {7680.08887f, 63.6750031f},
    {7680.08887f, 56.f},
    {7680.08887f, 56.f},
    {7680.08887f, 56.f},
};

// The run's events: the grab and the letting go, the level's end passed high
// on the swing, the arena, the hits with the bar after each, the gem.
const char* const kGoldenRecord =
    "grab 30 at 6923.56,117.875 ring 0\n"
    "let go 74 at 7096.75,186.568 ring 0\n"
    "level end 74 at 7100.66,189.401 highest swing 185.461\n"
    "arena 135 map -7277 player 107,95\n"
    "hit 160 bar 0.571429\n"
    "hit 220 bar 0.285714\n"
    "hit 280 bar 9.93411e-09\n"
    "gem out 282 at 7681,108 guardian 7654,54.0001\n"
    "gem touched 426 at 7681,150.9\n"
    "hook strikes 1 guardian phase 50 map y moved 0.158306 beat step 6\n";

class RopeArenaRun : public PlayTest {
protected:
    // The gem's box against the player's, as collecting tests them.
    bool touchesGem() const {
        if (!g->gem) return false;
        const float T = g->tileSize, u = g->unit;
        const eng::Vec2 p = g->player->position();
        const eng::Vec2 gem = g->gem->position() + g->tileMap->position();
        return p.x - T / 2.f <= gem.x + T / 2.f && gem.x - T / 2.f <= p.x + T / 2.f &&
               p.y + 4.f * u <= gem.y + T / 2.f && gem.y - T / 2.f <= p.y + 4.f * u + 1.5f * T;
    }

    // Plays the script; the feet on the map after every tick's input, before its step.
    std::vector<eng::Vec2> run() {
        std::vector<eng::Vec2> feet;
        record.str("");
        play_test::Try t = play_test::playTry(8);
        t.checkPoint = 2;  // a retry in front of the arena
        if (!play(course(), t)) return feet;
        eng::Sprite* guardian = guardian_test::guardianOf(*g);
        size_t next = 0;
        bool wasOnRope = false, touched = false, gemOut = false;
        float highest = 0.f;
        int handOverTick = -1, arenaTick = -1;
        const float mapYAtStart = g->tileMap->positionY();
        for (int tick = 0; tick <= kTicks; ++tick) {
            for (; next < kScript.size() && kScript[next].tick == tick; ++next) {
                switch (kScript[next].act) {
                    case Act::SteerRight:
                        steerRight();
                        break;
                    case Act::SteerLift:
                        steerLift();
                        break;
                    case Act::JumpDown:
                        jumpTouch();
                        break;
                    case Act::JumpUp:
                        jumpLift();
                        break;
                    case Act::Tap:
                        jumpTouch();
                        jumpLift();
                        break;
                    case Act::Hit:
                        guardian_test::hitGuardian(*g, guardian);
                        record << "hit " << tick << " bar " << g->gui->wizardBalken->scaleX() << "\n";
                        break;
                }
            }
            feet.push_back(onMap());
            if (g->onRope != wasOnRope) {
                record << (g->onRope ? "grab " : "let go ") << tick << " at " << onMap().x << "," << onMap().y
                       << " ring " << g->ropeTarget << "\n";
                wasOnRope = g->onRope;
            }
            if (g->onRope) highest = std::max(highest, onMap().y);
            step();
            if (handOverTick < 0 && guardian_test::pastLevelEnd(*g)) {
                handOverTick = tick;
                record << "level end " << tick << " at " << onMap().x << "," << onMap().y << " highest swing "
                       << highest << "\n";
                guardian_test::handOver(*g);
            }
            if (arenaTick < 0 && g->scrollLimitLeft == -7270.f) {
                arenaTick = tick;
                record << "arena " << tick << " map " << g->tileMap->positionX() << " player "
                       << g->player->positionX() << "," << g->player->positionY() << "\n";
            }
            if (g->gem && !gemOut) {
                gemOut = true;
                record << "gem out " << tick << " at " << g->gem->positionX() << "," << g->gem->positionY()
                       << " guardian " << guardian->positionX() - g->tileMap->positionX() << ","
                       << guardian->positionY() - g->tileMap->positionY() << "\n";
            }
            if (!touched && touchesGem()) {
                touched = true;
                record << "gem touched " << tick << " at " << g->gem->positionX() << ","
                       << g->gem->positionY() << "\n";
            }
        }
        record << "hook strikes " << played("ShootHookImpact.ogg") << " guardian phase "
               << level::obj::Guardian(*guardian).phase << " map y moved "
               << g->tileMap->positionY() - mapYAtStart << " beat step " << GameScene::animationStep << "\n";
        return feet;
    }
    std::ostringstream record;
};

TEST_F(RopeArenaRun, EndsAtTheGemWhereTheNumbersPutItEveryTime) {
    const std::vector<eng::Vec2> feet = run();
    ASSERT_EQ(feet.size(), size_t(kTicks + 1));
    const std::string events = record.str();

    if (std::getenv("MB_PRINT_TRAJECTORY")) {
        auto literal = [](float v) {
            std::string text = eng::format("%.9g", double(v));
            return text + (text.find('.') == std::string::npos ? ".f" : "f");
        };
        for (int tick = 0; tick <= kTicks; tick += 10)
            std::fprintf(stderr, "    {%s, %s},\n", literal(feet[size_t(tick)].x).c_str(),
                         literal(feet[size_t(tick)].y).c_str());
        std::fprintf(stderr, "%s", events.c_str());
    }

    // By hand: the hook struck the ring once; he let go high enough to pass
    // the level's end above the goal rainbow's line (8.9 tiles less half of
    // its 110-pixel height: 185.3), which only the swing reaches.
    EXPECT_NE(events.find("hook strikes 1 "), std::string::npos);
    EXPECT_NE(events.find("level end 74 "), std::string::npos);
    float jumpTop = 0.f;
    for (size_t k = 20; k < 30; ++k) jumpTop = std::max(jumpTop, feet[k].y);
    EXPECT_LT(jumpTop, 185.3f);
    // In the arena the player stands where it puts him, 105u right of the
    // map's new x of -7279u; the gem came out a tile right of the guardian
    // and two tiles up (it faces right again after two turns).
    EXPECT_EQ(feet[140].x, 7279.f + 105.f);
    EXPECT_NE(events.find("gem out 282 at 7681,108 guardian 7654,"), std::string::npos);

    size_t i = 0;
    for (const eng::Vec2& p : kGolden) {
        EXPECT_NEAR(feet[i].x, p.x, 1e-3) << "tick " << i;
        EXPECT_NEAR(feet[i].y, p.y, 1e-3) << "tick " << i;
        i += 10;
    }
    EXPECT_EQ(i, size_t(kTicks + 10));
    EXPECT_EQ(events, kGoldenRecord);

    // A second run of the same script is the same to the last bit.
    TearDown();
    SetUp();
    const std::vector<eng::Vec2> again = run();
    ASSERT_EQ(again.size(), feet.size());
    for (size_t k = 0; k < feet.size(); ++k) EXPECT_EQ(again[k], feet[k]) << "tick " << k;
    EXPECT_EQ(record.str(), events);
}

}  // namespace
