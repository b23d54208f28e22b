// Every level of the pack played by its route through the level scene, the
// way the headless runner plays the route's script, stepped without drawing:
// each segment that ends at a post leaves the player pressed against it, the
// overlay shows the won screen, and what the level was won with is its
// golden record: the tick of the win, the coins, the gold pots taken and the
// health left, and the score once the won screen has counted the time
// bonus. A changed level or rule shows as a changed row.
//
// The rows print with MB_PRINT_GOLDEN set. One test per world of eight
// levels, so that ctest runs them side by side.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "design_parts.h"
#include "level/level_tables.h"
#include "level_ui/game_gui.h"
#include "route_play.h"

namespace levels_test {
namespace {

struct WonRecord {
    int level;
    int wonAt;          // the route's tick on which the overlay shows the won screen
    int score;          // once the time bonus is counted
    int coins;          // at the win
    const char* pots;   // gold pots 1, 2, 3 taken: "123", "1-3" ...
    int health;         // at the win
};

// clang-format off
const WonRecord kGolden[64] = {
    {1, 3381, 56000, 28, "123", 3},
    {2, 3327, 52400, 21, "123", 3},
    {3, 2965, 49019, 14, "123", 3},
    {4, 3207, 57673, 38, "123", 3},
    {5, 3031, 48696, 13, "123", 3},
    {6, 3312, 52075, 5, "123", 3},
    {7, 3598, 54154, 23, "123", 3},
    {8, 4677, 59497, 33, "123", 3},
    {9, 3219, 50173, 13, "123", 3},
    {10, 3166, 59598, 30, "123", 3},
    {11, 3630, 46931, 98, "123", 3},
    {12, 3177, 49873, 13, "123", 3},
    {13, 3402, 47727, 6, "123", 3},
    {14, 2967, 50669, 19, "123", 3},
    {15, 2037, 30003, 46, "123", 3},
    {16, 5245, 51882, 3, "123", 3},
    {17, 3138, 49296, 15, "123", 3},
    {18, 3254, 48073, 6, "123", 3},
    {19, 3453, 48627, 4, "123", 3},
    {20, 3314, 55075, 15, "123", 3},
    {21, 2925, 49919, 17, "123", 3},
    {22, 3002, 48569, 12, "123", 3},
    {23, 3695, 50681, 12, "123", 3},
    {24, 5481, 58436, 20, "123", 3},
    {25, 2965, 48719, 13, "123", 3},
    {26, 3201, 54673, 29, "123", 3},
    {27, 3355, 46850, 8, "123", 3},
    {28, 2949, 49319, 15, "123", 3},
    {29, 3317, 51350, 17, "123", 3},
    {30, 6068, 53796, 12, "123", 3},
    {31, 3340, 53300, 19, "123", 3},
    {32, 5577, 57836, 17, "123", 3},
    {33, 3049, 50646, 20, "123", 3},
    {34, 3072, 50646, 20, "123", 3},
    {35, 3281, 50750, 15, "123", 3},
    {36, 3346, 51050, 16, "123", 3},
    {37, 3396, 57002, 17, "123", 3},
    {38, 3357, 54500, 23, "123", 3},
    {39, 3451, 43677, 98, "123", 3},
    {40, 5854, 59567, 18, "123", 3},
    {41, 3094, 44946, 1, "123", 4},
    {42, 3122, 45846, 4, "123", 4},
    {43, 3277, 51650, 18, "123", 4},
    {44, 3352, 49550, 11, "123", 4},
    {45, 3378, 57625, 19, "123", 4},
    {46, 3376, 52250, 15, "123", 4},
    {47, 3389, 48477, 14, "123", 4},
    {48, 5975, 61944, 25, "123", 4},
    {49, 5667, 51213, 23, "123", 4},
    {50, 5762, 46090, 6, "123", 4},
    {51, 3293, 49100, 16, "123", 4},
    {52, 3118, 47346, 9, "123", 4},
    {53, 5645, 45363, 3, "123", 4},
    {54, 3157, 46873, 8, "123", 4},
    {55, 5298, 44532, 4, "123", 4},
    {56, 8327, 59682, 13, "123", 4},
    {57, 3126, 52896, 27, "123", 4},
    {58, 3276, 51950, 20, "123", 4},
    {59, 3230, 46123, 5, "123", 4},
    {60, 3344, 51950, 20, "123", 4},
    {61, 3383, 54927, 25, "123", 4},
    {62, 3075, 49896, 12, "123", 4},
    {63, 6424, 53600, 6, "123", 4},
    {64, 7915, 51844, 59, "123", 4},
};
// clang-format on

// Ticks the won screen may take to count the time bonus after the route.
constexpr int kBonusCountTicks = 3000;

bool endsAtPost(design::Segment s) {
    using design::Segment;
    return s != Segment::Goal && s != Segment::GuardianGoal && s != Segment::TowerClimb && s != Segment::TowerTop;
}

std::string potsOf(const gameGUI& gui) {
    std::string s;
    s += gui.topfA ? '1' : '-';
    s += gui.topfB ? '2' : '-';
    s += gui.topfC ? '3' : '-';
    return s;
}

struct Played {
    int wonAt = 0, score = 0, coins = 0;
    std::string pots;
    int health = 0;
};

// Plays the level's route; what it was won with, and the segments that did
// not end where they should in `misses`.
Played playLevel(int level, std::string& misses) {
    Played r;
    const design::LevelPlan plan = design::planLevel(level);
    RoutePlay play(plan);
    std::string error;
    if (!play.start({level, 3, 5}, error)) {
        misses += "start: " + error + "\n";
        return r;
    }
    GameScene* scene = play.scene();
    size_t next = 0;
    for (int tick = 1; tick <= plan.routeTicks + kBonusCountTicks; ++tick) {
        play.playTo(tick);
        if (play.scene() != scene || scene->deathSequenceRun) {
            misses += "the level ended without a win at tick " + std::to_string(tick) + "\n";
            return r;
        }
        const gameGUI& gui = *gameGUI::sharedInstance();
        if (!r.wonAt && gui.levelWon) {
            r.wonAt = tick;
            r.coins = gui.coins;
            r.pots = potsOf(gui);
            r.health = gui.health;
        }
        // Once the bonus is counted the won screen offers the next level.
        if (r.wonAt && gui.levelNumber == level + 1) {
            r.score = gui.score;
            break;
        }
        while (next < plan.segments.size() && plan.segments[next].lastTick == tick) {
            const design::PlacedSegment& s = plan.segments[next++];
            if (!endsAtPost(s.kind) || r.wonAt) continue;
            const design::Cell at = play.feetCell();
            const float inCell = play.feetOnMap().x / scene->tileSize - float(at.col);
            const bool pressed = at == s.exit && std::fabs(inCell - (1.f - design::kPressedOffset)) < 0.05f &&
                                 !scene->airborne && !scene->rising && scene->runSpeedRight <= 0.f &&
                                 scene->runSpeedLeft <= 0.f;
            if (!pressed)
                misses += "segment " + std::to_string(next) + " " + design::segmentInfo(s.kind).name + " " + s.detail +
                          ": at (" + std::to_string(at.col) + ", " + std::to_string(at.row) + ")\n";
        }
    }
    return r;
}

class LevelWins : public ::testing::TestWithParam<int> {};

TEST_P(LevelWins, EveryRouteWinsItsLevelAsItsGoldenRecordSays) {
    const int world = GetParam();
    const bool print = std::getenv("MB_PRINT_GOLDEN") != nullptr;
    for (int level = (world - 1) * 8 + 1; level <= world * 8; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::string misses;
        const Played r = playLevel(level, misses);
        EXPECT_EQ(misses, "");
        EXPECT_NE(r.wonAt, 0) << "not won";
        EXPECT_NE(r.score, 0) << "the time bonus was not counted";
        if (print)
            std::printf("    {%d, %d, %d, %d, \"%s\", %d},\n", level, r.wonAt, r.score, r.coins, r.pots.c_str(), r.health);
        const WonRecord& g = kGolden[level - 1];
        ASSERT_EQ(g.level, level);
        EXPECT_EQ(r.wonAt, g.wonAt);
        EXPECT_EQ(r.score, g.score);
        EXPECT_EQ(r.coins, g.coins);
        EXPECT_EQ(r.pots, g.pots);
        EXPECT_EQ(r.health, g.health);
    }
}

INSTANTIATE_TEST_SUITE_P(World, LevelWins, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& i) { return "World" + std::to_string(i.param); });

}  // namespace
}  // namespace levels_test
