// A scripted run through a fixture level with one enemy of each kind, a
// sniper and an item block of each power-up: the player runs right, jumps
// and throws pine cones by an input script in the headless runner's format.
// Each enemy keeps still until it comes into view (culling), so the script
// meets each one where its own cycle has got to by then. Checked against
// its golden record of kills, hits taken, points and power-ups used every 50
// ticks, so every run is the same.
#include <cstdio>
#include <cstdlib>
#include <map>

#include "enemy_fixture.h"
#include "platform/input_script.h"

namespace {

using enemy_test::EnemyTest;

pack::LevelFixture course() {
    // Row 15 is the row the player and the walkers stand in; the item blocks
    // hang in row 11 with their power-ups above, and the sniper stands on a
    // ledge.
    pack::LevelFixture map = enemy_test::enemyMap({
        "...........................................1...2........................................3...4...5.............",
        "...........................................?...?....................................N...?...?...?.............",
        "...................................................................d.....e..........#.........................",
        ".....................................................W................j.......................................",
        "..............................................................................k...............................",
        "..S.......f.....r.....n.....y.....p...........................F...............................................",
    });
    return map;
}

// In the headless runner's input format: finger 1 holds right, finger 2
// jumps, finger 3 throws from the corner at the right.
const char* const kScript = R"(
at 1 down 1 170 60
# cones at the small fry, the red snail and its shell, the blue snail and
# its shell; the spiky is left to run into the player
at 10 down 3 440 200
at 11 up 3
at 30 down 3 440 200
at 31 up 3
at 60 down 3 440 200
at 61 up 3
at 90 down 3 440 200
at 91 up 3
at 105 down 3 440 200
at 106 up 3
# a cone at the pincher while it is still out of its hole
at 175 down 3 440 200
at 176 up 3
# the first two item blocks from below; coming down from the second, the
# player lands on the wasp
at 286 down 2 360 60
at 290 up 2
at 313 down 2 360 60
at 317 up 2
# a stop short of the jellyfish while it and the bumblebee swing low (the
# fish has come into view), then on under them once they are high
at 445 up 1
at 548 down 1 170 60
# a long jump over the fish, with a cone at the sniper's body on the way up
at 606 down 2 360 60
at 628 down 3 440 200
at 629 up 3
at 636 up 2
# the last three item blocks
at 698 down 2 360 60
at 702 up 2
at 725 down 2 360 60
at 729 up 2
at 752 down 2 360 60
at 756 up 2
)";

constexpr int kTicks = 800;

struct Sample {
    int tick, kills, hits, score, items;
};

// Every 50 ticks: kills, hits taken, the score and the power-ups taken.
// (The power-ups stay in their blocks until a struck block lets them out.)
const Sample kGolden[] = {
    {50, 1, 0, 150, 0},   {100, 3, 0, 450, 0},  {150, 5, 0, 750, 0},  {200, 5, 1, 750, 0},
    {250, 6, 1, 900, 0},  {300, 6, 1, 1200, 0}, {350, 7, 1, 1650, 0}, {400, 7, 1, 1650, 0},
    {450, 7, 1, 1650, 0}, {500, 7, 1, 1650, 0}, {550, 7, 1, 1650, 0}, {600, 7, 1, 1650, 0},
    {650, 7, 1, 1650, 0}, {700, 8, 1, 1800, 0}, {750, 8, 1, 2400, 0}, {800, 8, 1, 2700, 0},
};

class EnemiesScriptedRun : public EnemyTest {
protected:
    std::vector<Sample> run(const std::string& script) {
        std::vector<Sample> samples;
        std::vector<mb::InputEvent> events;
        std::string error;
        EXPECT_TRUE(mb::parseInputScript(script, "run.txt", events, error)) << error;
        play_test::Try t = play_test::playTry();
        t.health = 3;
        if (!play(course(), t)) return samples;
        g->gui->zapfen = 10;
        size_t next = 0;
        int hits = 0;
        for (int tick = 1; tick <= kTicks; ++tick) {
            for (; next < events.size() && events[next].tick == tick; ++next) {
                // A lifting finger is reported where it last was.
                const mb::InputEvent& e = events[next];
                using Kind = mb::InputEvent::Kind;
                if (e.kind == Kind::Down) press(e.x, e.y, e.id);
                if (e.kind == Kind::Move) slide(e.x, e.y, e.id);
                if (e.kind == Kind::Up) lift(fingers[e.id].x, fingers[e.id].y, e.id);
                if (e.kind == Kind::Down || e.kind == Kind::Move) fingers[e.id] = {e.x, e.y};
            }
            const int health = g->gui->health;
            step();
            if (g->gui->health < health) ++hits;
            if (tick % 50 == 0) samples.push_back({tick, kills(), hits, score(), g->gui->items});
        }
        return samples;
    }
    std::map<int, eng::Vec2> fingers;
};

TEST_F(EnemiesScriptedRun, KillsHitsPointsAndPowerUpsAsRecorded) {
    const std::vector<Sample> samples = run(kScript);
    ASSERT_EQ(samples.size(), size_t(kTicks / 50));

    if (std::getenv("MB_PRINT_TRAJECTORY")) {
        for (const Sample& s : samples)
            std::fprintf(stderr, "    {%d, %d, %d, %d, %d},\n", s.tick, s.kills, s.hits, s.score, s.items);
    }

    // By hand: eight enemies beaten (the small fry, both snails and both
    // shells, the pincher and the sniper by cones, the wasp stomped) at 150
    // points each, five item blocks struck from below at 300, one hit taken
    // from the spiky.
    const Sample& last = samples.back();
    EXPECT_EQ(last.kills, 8);
    EXPECT_EQ(last.hits, 1);
    EXPECT_EQ(last.score, 8 * 150 + 5 * 300);
    EXPECT_EQ(g->gui->zapfen, 10 - 7);

    size_t i = 0;
    for (const Sample& want : kGolden) {
        ASSERT_LT(i, samples.size());
        const Sample& got = samples[i++];
        EXPECT_EQ(got.tick, want.tick);
        EXPECT_EQ(got.kills, want.kills) << "tick " << want.tick;
        EXPECT_EQ(got.hits, want.hits) << "tick " << want.tick;
        EXPECT_EQ(got.score, want.score) << "tick " << want.tick;
        EXPECT_EQ(got.items, want.items) << "tick " << want.tick;
    }
    EXPECT_EQ(i, samples.size());

    // A second run of the same script is the same.
    TearDown();
    SetUp();
    const std::vector<Sample> again = run(kScript);
    ASSERT_EQ(again.size(), samples.size());
    for (size_t k = 0; k < samples.size(); ++k) {
        EXPECT_EQ(again[k].kills, samples[k].kills);
        EXPECT_EQ(again[k].hits, samples[k].hits);
        EXPECT_EQ(again[k].score, samples[k].score);
        EXPECT_EQ(again[k].items, samples[k].items);
    }
}

}  // namespace
