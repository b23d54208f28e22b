// A scripted run through a level of objects: coins, a pine cone and the
// first gold pot on the way; a stone block and an item block broken from
// below; a portal whose partner lies far off, so the level moves under the
// player; a breaking platform he waits on until it gives way, a sinking one
// he crosses; the other gold pots; five ramps up to the ledge at the level's
// end, and the win. Checked by hand at the main events and against its
// golden record and trajectory, so every run is the same.
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "play_fixture.h"

namespace {

using play_test::Act;
using play_test::Cue;
using play_test::PlayTest;
namespace tile = level::tile;
using pack::Layer;

pack::Legend objectLegend() {
    pack::Legend legend = play_test::playLegend();
    legend.set('c', Layer::Info, tile::kCoin)
        .set('n', Layer::Info, tile::kPineCone)
        .set('p', Layer::Info, tile::kGoldPot)
        .set('E', Layer::Info, tile::kRedPortal1)
        .set('P', Layer::Info, tile::kBluePortal1)
        .set('1', Layer::Info, tile::kPlatformAcross)
        .set('2', Layer::Info, tile::kPlatformUpDown)
        .set('3', Layer::Info, tile::kPlatformSinking)
        .set('4', Layer::Info, tile::kPlatformUpRight)
        .set('5', Layer::Info, tile::kPlatformBreaking)
        .set('6', Layer::Info, tile::kPlatformUpLeft);
    return legend;
}

// Columns of the course.
constexpr int kStoneCol = 15, kItemCol = 19;
constexpr int kPortalIn = 23, kPortalOut = 130;
constexpr int kBreakingCol = 140, kSinkingCol = 152;
constexpr int kRampFrom = 250;  // five ramps up to the ledge at the end

pack::LevelFixture course() {
    pack::LevelFixture map(300, 18);
    map.fill(Layer::Items, 0, 16, 300, 2, 3);
    const pack::Legend legend = objectLegend();
    auto at = [&](int col, int row, const std::vector<std::string>& rows) { map.paint(col, row, rows, legend); };
    at(2, 15, {"S..ccc.n.p"});
    at(kStoneCol, 12, {"o"});
    at(kItemCol, 12, {"?"});
    at(kStoneCol + 1, 13, {"ccc"});
    at(kPortalIn, 15, {"E"});
    at(kPortalOut, 15, {"P"});
    at(135, 15, {"p"});
    at(kBreakingCol, 14, {"5"});
    at(kSinkingCol, 13, {"3"});
    at(165, 6, {"1.....2.....4.....6"});  // out of reach, on their paths
    at(180, 15, {"p.n.ccc"});
    for (int k = 0; k < 5; ++k) {
        const int col = kRampFrom + 2 * k;
        at(col, 15 - k, {"ab", "AB"});
        map.fill(Layer::Items, col, 17 - k, 2, k, 3);
    }
    map.fill(Layer::Items, kRampFrom + 10, 11, 300 - kRampFrom - 10, 5, 3);  // the ledge at the end
    return map;
}

// Hold right; tap a jump under each block; jump onto the breaking platform,
// lift the steering finger and wait there until it breaks; run on and jump
// onto the sinking platform; the ramps need no jump.
const std::vector<Cue> kScript = {
    {0, Act::SteerRight}, {97, Act::JumpDown}, {99, Act::JumpUp}, {124, Act::JumpDown}, {126, Act::JumpUp},
    {193, Act::JumpDown}, {195, Act::JumpUp}, {218, Act::SteerLift}, {260, Act::SteerRight},
    {328, Act::JumpDown}, {329, Act::JumpUp},
};
constexpr int kTicks = 1200;
constexpr int kEvery = 25;  // ticks between two points of the golden trajectory

// What the run collected and broke.
struct Record {
    int score, coins, cones, pots, blocks, platforms;
    bool operator==(const Record& o) const {
        return score == o.score && coins == o.coins && cones == o.cones && pots == o.pots && blocks == o.blocks &&
               platforms == o.platforms;
    }
};
std::ostream& operator<<(std::ostream& os, const Record& r) {
    return os << "{" << r.score << ", " << r.coins << ", " << r.cones << ", " << r.pots << ", " << r.blocks << ", "
              << r.platforms << "}";
}

// Score, coins (the pots bring 10 each), pine cones, gold pots, blocks broken,
// platforms left.
const Record kGoldenRecord = {8175, 38, 2, 3, 2, 5};

// The feet on the map every 25 ticks, from tick 0 to 1200.
const eng::Vec2 kGolden[] = {
    {54.f, 56.f},
    {110.533363f, 56.f},
    {208.311295f, 56.f},
    {308.133545f, 56.f},
    {408.133545f, 74.125f},
    {508.133545f, 56.f},
    {608.133545f, 56.f},
    {3615.13354f, 56.f},
    {3715.13354f, 102.875f},
    {3797.13354f, 107.5f},
    {3807.13354f, 92.875f},
    {3828.13354f, 56.f},
    {3924.13354f, 56.f},
    {4024.13354f, 56.f},
    {4124.1333f, 122.5f},
    {4224.1333f, 70.9250031f},
    {4324.1333f, 56.f},
    {4424.1333f, 56.f},
    {4524.1333f, 56.f},
    {4624.1333f, 56.f},
    {4724.1333f, 56.f},
    {4824.1333f, 56.f},
    {4924.1333f, 56.f},
    {5024.1333f, 56.f},
    {5124.1333f, 56.f},
    {5224.1333f, 56.f},
    {5324.1333f, 56.f},
    {5424.1333f, 56.f},
    {5524.1333f, 56.f},
    {5624.1333f, 56.f},
    {5724.1333f, 56.f},
    {5824.1333f, 56.f},
    {5924.1333f, 56.f},
    {6024.1333f, 56.f},
    {6124.1333f, 56.f},
    {6224.1333f, 56.f},
    {6324.1333f, 56.f},
    {6424.1333f, 56.f},
    {6524.1333f, 56.f},
    {6624.1333f, 56.f},
    {6724.1333f, 56.f},
    {6807.1333f, 84.5666504f},
    {6882.1333f, 122.06665f},
    {6957.1333f, 159.56665f},
    {7035.1333f, 191.f},
    {7135.1333f, 191.f},
    {7234.06689f, 191.f},
    {7315.57812f, 191.f},
    {7325.71143f, 191.f},
};

class ObjectsRun : public PlayTest {
protected:
    // Plays the script; the feet on the map after every tick's input, before
    // its step, and what the run has done by its end.
    std::vector<eng::Vec2> run() {
        std::vector<eng::Vec2> feet;
        if (!play(course())) return feet;
        sinkingHome = g->platforms->at(1)->positionY() - g->tileMap->positionY();
        size_t next = 0;
        for (int tick = 0; tick <= kTicks; ++tick) {
            playCues(kScript, next, tick);
            feet.push_back(onMap());
            const float mapX = g->tileMap->positionX(), screenX = g->player->positionX();
            step();
            if (mapX - g->tileMap->positionX() >= 300.f * g->unit && g->player->positionX() == screenX)
                shiftedAt = tick;
            if (g->levelFinished && wonAt < 0) wonAt = tick;
        }
        const gameGUI* o = g->gui;
        record = {o->score, o->coins, o->zapfen, int(o->topfA) + int(o->topfB) + int(o->topfC), o->steine,
                  g->platforms->count()};
        return feet;
    }
    Record record{};
    float sinkingHome = 0.f;
    int shiftedAt = -1, wonAt = -1;
};

TEST_F(ObjectsRun, EndsWhereTheNumbersPutItEveryTime) {
    const std::vector<eng::Vec2> feet = run();
    ASSERT_EQ(feet.size(), size_t(kTicks + 1));
    const float T = g->tileSize;

    if (std::getenv("MB_PRINT_TRAJECTORY")) {
        std::fprintf(stderr, "    {%d, %d, %d, %d, %d, %d};\n", record.score, record.coins, record.cones, record.pots,
                     record.blocks, record.platforms);
        printTrajectory(feet, kEvery);
    }

    // By hand: both blocks broken from below, one of each sound.
    EXPECT_EQ(record.blocks, 2);
    EXPECT_EQ(played("DestroyBrickBlock.wav"), 1);
    EXPECT_EQ(played("DestroyItemBlock.wav"), 1);
    // The portal took him over 300u at once: the level moved, not he.
    EXPECT_EQ(played("Portal.ogg"), 1);
    ASSERT_GE(shiftedAt, 0);
    EXPECT_GT(feet[size_t(shiftedAt + 1)].x - feet[size_t(shiftedAt)].x, (kPortalOut - kPortalIn - 1) * T);
    // He waited on the breaking platform until it gave way, crossed the
    // sinking one, which stays lower.
    EXPECT_EQ(played("PlatformBreaks.ogg"), 1);
    EXPECT_EQ(record.platforms, 5);
    EXPECT_EQ(played("LandPlatform.ogg"), 2);
    EXPECT_LT(g->platforms->at(0)->positionY() - g->tileMap->positionY(), sinkingHome);
    // All three gold pots, up the ramps to the ledge, past the end: won once.
    EXPECT_EQ(record.pots, 3);
    ASSERT_GE(wonAt, 0);
    EXPECT_GT(feet[size_t(wonAt)].x, 270.f * T);
    EXPECT_EQ(feet.back().y, 7 * T + 2.f) << "on the ledge";
    EXPECT_EQ(played("Complete.ogg"), 1);

    EXPECT_EQ(record, kGoldenRecord);
    size_t i = 0;
    for (const eng::Vec2& p : kGolden) {
        EXPECT_NEAR(feet[i].x, p.x, 1e-3) << "tick " << i;
        EXPECT_NEAR(feet[i].y, p.y, 1e-3) << "tick " << i;
        i += kEvery;
    }
    EXPECT_EQ(i, size_t(kTicks + kEvery));

    // A second run of the same script is the same to the last bit.
    const Record first = record;
    TearDown();
    SetUp();
    const std::vector<eng::Vec2> again = run();
    ASSERT_EQ(again.size(), feet.size());
    for (size_t k = 0; k < feet.size(); ++k) EXPECT_EQ(again[k], feet[k]) << "tick " << k;
    EXPECT_EQ(record, first);
}

}  // namespace
