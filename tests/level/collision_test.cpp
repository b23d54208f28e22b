// The head collision: a rising player stops at head tiles, breaks stone
// blocks (once his jump has started), opens item blocks, and is nudged
// around a corner that only his shoulder would hit; the probe cells.
#include "level/tile_classes.h"
#include "play_fixture.h"

namespace {

using play_test::PlayTest;

constexpr int kCol = 6;

struct HeadCase {
    const char* name;
    char tile;          // in row 12 (row 13 for "underTheHead"), column kCol unless beside
    bool beside;        // the tile one column right of the head
    bool jumpStart;     // a jump touch, else a rise with the block-break lock still on
    float feetOffset;   // the feet's x inside column kCol
    // Afterwards.
    int points;
    bool removed;
    bool stopped;
    float nudge;  // x change while rising, in u
};

class HeadHits : public PlayTest, public ::testing::WithParamInterface<HeadCase> {};

eng::Sprite* blockAt(GameScene* g, float x) {
    for (const eng::Ptr<eng::Sprite>& s : *g->mapObjects)
        if (s->positionX() == x || s->positionX() == x + 90000.f) return s.get();
    return nullptr;
}

TEST_P(HeadHits, StopBreakOpenOrNudge) {
    const HeadCase& c = GetParam();
    pack::LevelFixture map = play_test::wideMap({"."});
    const int col = c.beside ? kCol + 1 : kCol;
    const int row = c.tile == 'u' ? 13 : 12;
    const char tile = c.tile == 'u' ? 'o' : c.tile;
    map.paint(col, row, {std::string(1, tile)}, play_test::playLegend());
    ASSERT_TRUE(play(map));
    const float T = g->tileSize, u = g->unit;
    putOnMap({kCol * T + c.feetOffset, 2 * T + 2 * u});
    stand();
    g->airborne = false;
    const int tileBefore = level::tileAt(g->itemsLayer, col, row);
    eng::Sprite* block = blockAt(g, (col + 0.5f) * T);
    const int score = g->gui->score;
    const int labels = g->tileMap->childCount();

    if (c.jumpStart) {
        jumpTouch();
    } else {
        g->rising = true;
        g->jumpImpulse = 8.f;
        g->jumpFactor = 60.f;
        g->blockBreakLock = true;
    }
    // The first sideways move of the rise (the wall beside the raised body
    // pushes a little later as well).
    float firstMove = 0.f;
    for (int i = 0; i < 15 && g->rising; ++i) {
        const float x = g->player->positionX();
        step();
        if (firstMove == 0.f) firstMove = g->player->positionX() - x;
    }

    EXPECT_EQ(g->gui->score - score, c.points);
    EXPECT_EQ(level::tileAt(g->itemsLayer, col, row), c.removed ? 0 : tileBefore);
    if (block) {
        EXPECT_EQ(block->isVisible(), !c.removed);
        EXPECT_EQ(block->positionX(), (col + 0.5f) * T + (c.removed ? 90000.f : 0.f));
    }
    if (c.points == 300) {
        EXPECT_EQ(g->tileMap->childCount() - labels, 1 + 4) << "the rising points label and the block's pieces";
    }
    if (c.stopped) {
        EXPECT_FALSE(g->rising);
        EXPECT_TRUE(g->airborne);
        EXPECT_LT(g->fallSpeed, 0.f);
        EXPECT_FALSE(g->jumpHeld);
        EXPECT_EQ(g->jumpImpulse, 0.f);
    }
    EXPECT_EQ(firstMove, c.nudge * u);
}

// Standing, the head centre lies in row 13; a jump from the ground reaches
// row 12 in its fourth frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadHits,
    ::testing::Values(HeadCase{"stoneBlockBreaks", 'o', false, true, 13.5f, 75, true, true, 0.f},
                      HeadCase{"stoneBlockBeforeTheFirstJump", 'o', false, false, 13.5f, 0, false, true, 0.f},
                      HeadCase{"itemBlockOpens", '?', false, true, 13.5f, 300, true, true, 0.f},
                      HeadCase{"itemBlockBeforeTheFirstJump", '?', false, false, 13.5f, 300, true, true, 0.f},
                      HeadCase{"headTile", 'h', false, true, 13.5f, 0, false, true, 0.f},
                      HeadCase{"wall", '#', false, true, 13.5f, 0, false, true, 0.f},
                      HeadCase{"plankLetsTheHeadThrough", '=', false, true, 13.5f, 0, false, false, 0.f},
                      HeadCase{"slopeLetsTheHeadThrough", '/', false, true, 13.5f, 0, false, false, 0.f},
                      HeadCase{"slopeFillerStopsIt", '|', false, true, 13.5f, 0, false, true, 0.f},
                      HeadCase{"rightShoulderNudgedLeft", '#', true, true, 20.f, 0, false, false, -3.f},
                      HeadCase{"headTileBesideNoNudge", 'h', true, true, 20.f, 0, false, false, 0.f}),
    [](const ::testing::TestParamInfo<HeadCase>& i) { return std::string(i.param.name); });

TEST_F(PlayTest, AStandingPlayerUnderAStoneBlockNeitherBreaksItNorIsNudged) {
    pack::LevelFixture map = play_test::wideMap({"."});
    map.paint(kCol, 13, {"o"}, play_test::playLegend());
    ASSERT_TRUE(play(map));
    const float T = g->tileSize, u = g->unit;
    putOnMap({kCol * T + 13.5f, 2 * T + 2 * u});
    stand();
    step(10);
    EXPECT_EQ(level::tileAt(g->itemsLayer, kCol, 13), 6);
    EXPECT_EQ(onMap().x, kCol * T + 13.5f);
    // The probe cells around the standing player.
    const int* p = g->tileProbes;
    EXPECT_EQ(p[2 * level::kHeadCentre], kCol);
    EXPECT_EQ(p[2 * level::kHeadCentre + 1], 13);
    EXPECT_EQ(p[2 * level::kRightFoot], kCol);
    EXPECT_EQ(p[2 * level::kRightFoot + 1], 15);
    EXPECT_EQ(p[2 * level::kLeftSide], kCol);
    EXPECT_EQ(p[2 * level::kRightSide], kCol + 1);
    EXPECT_EQ(p[2 * level::kRightSide + 1], 15);
}

}  // namespace
