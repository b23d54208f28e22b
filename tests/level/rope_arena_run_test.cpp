// A scripted run on a guardian level, restarted in front of the arena: run
// right, jump to the rope's ring, swing up and let go over the level's end,
// whose test hands over to the arena. There the guardian has turned its back
// and walks off: a cone at its back; a jump over it as it comes back, a cone
// at its back; a jump over it again, a cone at its back, which beats it.
// The player runs to the gem it drops and jumps into it, which wins the
// level. Checked by hand at the main events and against its golden
// trajectory (the feet on the map every 10 ticks) and its golden record of
// the run's events, so every run is the same.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "guardian_fixture.h"

namespace {

using pack::Layer;
using play_test::Act;
using play_test::Cue;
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

// Run right; jump, and at the top of the jump grab the ring; let go high on
// the swing. In the arena: a cone at the guardian's back; run at it and
// jump over it (a held jump) as its blink ends, turn and throw; run back at
// it, jump over it again during its blink, turn and throw; run to the gem
// and jump into it.
const std::vector<Cue> kScript = {
    {0, Act::SteerRight}, {20, Act::JumpDown},  {24, Act::JumpUp},    {30, Act::Tap},       {74, Act::Tap},
    {155, Act::Throw},    {190, Act::SteerRight}, {266, Act::JumpDown}, {296, Act::JumpUp},
    {326, Act::SteerLift}, {327, Act::SteerLeft}, {329, Act::SteerLift}, {332, Act::Throw},
    {370, Act::SteerLeft}, {393, Act::JumpDown},  {423, Act::JumpUp},
    {453, Act::SteerLift}, {454, Act::SteerRight}, {456, Act::SteerLift}, {459, Act::Throw},
    {470, Act::SteerRight}, {526, Act::Tap},      {560, Act::SteerLift},
};
constexpr int kTicks = 560;

// The feet on the map every 10 ticks, from tick 0 to 560.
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
    {7384.f, 102.767792f},
    {7384.f, 75.1427917f},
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
    {7660.08887f, 82.25f},
    {7700.08887f, 131.f},
    {7739.2002f, 162.25f},
    {7778.31104f, 189.75f},
    {7817.42236f, 164.050003f},
    {7856.5332f, 103.925003f},
    {7885.61768f, 56.f},
    {7885.56445f, 56.f},
    {7885.56445f, 56.f},
    {7885.56445f, 56.f},
    {7885.56445f, 56.f},
    {7875.96436f, 56.f},
    {7848.40869f, 56.f},
    {7809.47559f, 102.875f},
    {7769.74219f, 140.375f},
    {7729.74219f, 171.625f},
    {7689.74219f, 186.800018f},
    {7649.74219f, 149.425018f},
    {7609.74219f, 79.5500107f},
    {7592.74219f, 56.f},
    {7592.74219f, 56.f},
    {7602.74219f, 56.f},
    {7629.74219f, 56.f},
    {7669.74219f, 56.f},
    {7709.74219f, 56.f},
    {7749.12012f, 56.f},
    {7788.23096f, 82.25f},
    {7824.10645f, 129.125f},
    {7846.08008f, 108.900002f},
    {7866.23975f, 56.f},
};

// The run's events: the grab and the letting go, the hand-over high on the
// swing, the arena, the guardian's turn on its first step, each hit with
// the bar after it and the guardian's facing before it, the gem and the win.
const char* const kGoldenRecord =
    "grab 30 at 6923.56,117.875 ring 0\n"
    "let go 74 at 7096.75,186.568 ring 0\n"
    "hand-over 75 at 7104.57,191.608 highest swing 185.461\n"
    "guardian turns 76 at 7657 to -1\n"
    "arena 136 map -7277 player 107,95\n"
    "hit 215 bar 0.571429 at its back -1 player 7444.44\n"
    "hit 358 bar 0.285714 at its back 1 player 7885.56\n"
    "hit 494 bar 9.93411e-09 at its back -1 player 7649.74\n"
    "gem out 497 at 7836,112.59 guardian 7863,58.59\n"
    "won 536 at 7815.61,121.625 gem 7836,123.99 taken\n"
    "hook strikes 1 health lost 0 guardian phase 18 map y moved 0.0308266 beat step 1\n";

class RopeArenaRun : public PlayTest {
protected:
    float onMapX(const eng::Node* n) const { return n->positionX() - g->tileMap->positionX(); }
    float onMapY(const eng::Node* n) const { return n->positionY() - g->tileMap->positionY(); }

    // Plays the script; the feet on the map after every tick's input, before its step.
    std::vector<eng::Vec2> run() {
        std::vector<eng::Vec2> feet;
        record.str("");
        play_test::Try t = play_test::playTry(8);
        t.checkPoint = 2;  // a retry in front of the arena
        if (!play(course(), t)) return feet;
        g->gui->zapfen = 10;
        eng::Sprite* guardian = guardian_test::guardianOf(*g);
        size_t next = 0;
        bool wasOnRope = false, handedOver = false, arena = false, gemOut = false, won = false;
        float highest = 0.f;
        const float mapYAtStart = g->tileMap->positionY();
        const int health = g->gui->health;
        float facing = guardian->scaleX();
        for (int tick = 0; tick <= kTicks; ++tick) {
            playCues(kScript, next, tick);
            feet.push_back(onMap());
            if (g->onRope != wasOnRope) {
                record << (g->onRope ? "grab " : "let go ") << tick << " at " << onMap().x << "," << onMap().y
                       << " ring " << g->ropeTarget << "\n";
                wasOnRope = g->onRope;
            }
            if (g->onRope) highest = std::max(highest, onMap().y);
            const float bar = g->gui->wizardBalken->scaleX(), facingBefore = guardian->scaleX();
            step();
            if (!handedOver && g->bossFightStarted) {
                handedOver = true;
                record << "hand-over " << tick << " at " << onMap().x << "," << onMap().y << " highest swing "
                       << highest << "\n";
            }
            if (!arena && g->scrollLimitLeft == -7270.f) {
                arena = true;
                record << "arena " << tick << " map " << g->tileMap->positionX() << " player "
                       << g->player->positionX() << "," << g->player->positionY() << "\n";
            }
            if (guardian->scaleX() != facing && g->gui->wizardBalken->scaleX() == bar) {
                record << "guardian turns " << tick << " at " << onMapX(guardian) << " to " << guardian->scaleX()
                       << "\n";
            }
            facing = guardian->scaleX();
            if (g->gui->wizardBalken->scaleX() != bar) {
                record << "hit " << tick << " bar " << g->gui->wizardBalken->scaleX() << " at its back "
                       << facingBefore << " player " << onMap().x << "\n";
            }
            if (g->gem && !gemOut) {
                gemOut = true;
                record << "gem out " << tick << " at " << g->gem->positionX() << "," << g->gem->positionY()
                       << " guardian " << onMapX(guardian) << "," << onMapY(guardian) << "\n";
            }
            if (!won && g->levelFinished) {
                won = true;
                record << "won " << tick << " at " << onMap().x << "," << onMap().y << " gem "
                       << g->gem->positionX() << "," << g->gem->positionY() << (g->gem->isVisible() ? "" : " taken")
                       << "\n";
            }
        }
        record << "hook strikes " << played("ShootHookImpact.ogg") << " health lost " << health - g->gui->health
               << " guardian phase " << level::obj::Guardian(*guardian).phase << " map y moved "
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
        printTrajectory(feet, 10);
        std::fprintf(stderr, "%s", events.c_str());
    }

    // By hand: the hook struck the ring once; he let go high enough to pass
    // the level's end above the goal rainbow's line (8.9 tiles less half of
    // its 110-pixel height: 185.3), which only the swing reaches.
    EXPECT_NE(events.find("hook strikes 1 "), std::string::npos);
    EXPECT_NE(events.find("hand-over 75 "), std::string::npos);
    float jumpTop = 0.f;
    for (size_t k = 20; k < 30; ++k) jumpTop = std::max(jumpTop, feet[k].y);
    EXPECT_LT(jumpTop, 185.3f);
    // In the arena the player stands where it puts him, 105u right of the
    // map's new x of -7279u.
    EXPECT_EQ(feet[140].x, 7279.f + 105.f);
    // Its first step there (the tick after the hand-over made it seen)
    // turned the guardian, standing on the floor's top, its back to the
    // player: the cone thrown at tick 155 from 7384 flies 7 a frame, the
    // guardian walks away from 7657 at 1.25, and the cone's right edge (2u
    // past it) meets the guardian's box (18u behind it) in tick 215. Each of
    // the three hits is from behind and takes a third of the bar (level 8);
    // no hit is taken.
    EXPECT_NE(events.find("guardian turns 76 at 7657 to -1\n"), std::string::npos);
    EXPECT_NE(events.find("hit 215 bar 0.571429 at its back -1 "), std::string::npos);
    EXPECT_NE(events.find("hit 358 bar 0.285714 at its back 1 "), std::string::npos);
    EXPECT_NE(events.find("hit 494 bar 9.93411e-09 at its back -1 "), std::string::npos);
    EXPECT_NE(events.find(" health lost 0 "), std::string::npos);
    // The gem came out on the next beat a tile left of the beaten guardian
    // (it faces left at scale -1) and two tiles above its feet; touching it
    // won the level.
    EXPECT_NE(events.find("gem out 497 at 7836,112.59 guardian 7863,58.59\n"), std::string::npos);
    EXPECT_NE(events.find("won 536 "), std::string::npos);
    EXPECT_NE(events.find(" taken\n"), std::string::npos);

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
