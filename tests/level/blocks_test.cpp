// Blocks struck from below: the pieces of a broken block, which fly, bounce
// off the terrain and go; what stands on a struck block; the power-up inside
// an item block.
#include <algorithm>

#include "play_fixture.h"

namespace {

using play_test::PlayTest;
namespace tile = level::tile;

constexpr int kCol = 6;  // the block over the player's head, in row 12

struct BurstCase {
    const char* name;
    int graphicsLevel;
    int pieces;
    float lasts;  // seconds before the fade of 0.4 s
};

class Bursts : public PlayTest, public ::testing::WithParamInterface<BurstCase> {};

// Broken by a jump, a stone block leaves its pieces on the tile map; they
// fly up and apart, fall, bounce on the ground, and are gone after their fade.
TEST_P(Bursts, PiecesFlyBounceAndGo) {
    const BurstCase& c = GetParam();
    pack::LevelFixture map = play_test::wideMap({"."});
    map.paint(kCol, 12, {"o"}, play_test::playLegend());
    play_test::Try t = play_test::playTry();
    t.graphicsLevel = c.graphicsLevel;
    ASSERT_TRUE(play(map, t));
    step(60);  // the dust of the first landing goes
    const float T = g->tileSize, u = g->unit;
    putOnMap({(kCol + 0.5f) * T, 2 * T + 2 * u});
    stand();
    g->airborne = false;
    eng::Sprite* block = nullptr;
    for (const eng::Ptr<eng::Sprite>& s : *g->mapObjects)
        if (s->positionX() == (kCol + 0.5f) * T) block = s.get();
    ASSERT_TRUE(block);
    const eng::Vec2 blockAt = block->position();
    const int mapChildren = g->tileMap->childCount();
    const int stones = g->gui->steine;

    jumpTouch();
    driver.stepUntil([this] { return !g->debris->empty(); }, 10);
    ASSERT_EQ(g->debris->count(), c.pieces);
    EXPECT_EQ(played("DestroyBrickBlock.wav"), 1);
    EXPECT_EQ(g->gui->steine, stones + 1);
    EXPECT_EQ(g->lastBlockTile, block->tag());
    const float h = float(g->itemAniBatch->texture()->pixelsHigh());
    for (int i = 0; i < c.pieces; ++i) {
        const eng::Sprite* p = g->debris->at(i);
        EXPECT_EQ(p->tag(), 100);
        EXPECT_EQ(p->parent(), g->tileMap);
        EXPECT_EQ(p->texture(), g->stoneAniBatch->texture());
        EXPECT_EQ(p->textureRect(), eng::Rect(i * h, 0.f, h, h));
        EXPECT_FLOAT_EQ(p->scale(), 1.1f);
        EXPECT_EQ(p->objKind, 1.f);
    }
    // The first two start above the block and part to the left and right.
    EXPECT_LT(g->debris->at(0)->positionX(), blockAt.x - 6.f);
    EXPECT_GT(g->debris->at(1)->positionX(), blockAt.x + 6.f);
    EXPECT_GT(g->debris->at(0)->objVelY, 0.f);

    // Piece 0 comes down and bounces off the ground.
    eng::Sprite* piece = g->debris->at(0);
    int frames = 0;  // since the break
    bool fell = false, bounced = false;
    for (; frames < 120 && !bounced; ++frames) {
        const float vy = piece->objVelY;
        step();
        if (vy < 0.f) fell = true;
        if (fell && piece->objVelY > 0.f) bounced = true;
    }
    EXPECT_TRUE(bounced);
    EXPECT_GT(piece->positionY(), 2 * T - 5 * u) << "on the ground, not through it";

    // The pieces are gone after their time and fade.
    const int gone = int((c.lasts + 0.4f) * 60.f);
    step(gone - 5 - frames);
    EXPECT_EQ(g->debris->count(), c.pieces) << "still fading";
    step(10);
    EXPECT_TRUE(g->debris->empty());
    EXPECT_EQ(g->tileMap->childCount(), mapChildren);
}

INSTANTIATE_TEST_SUITE_P(Levels, Bursts,
                         ::testing::Values(BurstCase{"lowGraphics", 1, 2, 2.5f}, BurstCase{"highGraphics", 3, 4, 4.f}),
                         [](const ::testing::TestParamInfo<BurstCase>& i) { return std::string(i.param.name); });

// One frame of a piece against the terrain, u = 1: its place in map
// coordinates and its speed before, its speed after (gravity included).
struct MeetCase {
    const char* name;
    eng::Vec2 at, vel;
    eng::Vec2 velAfter;
    float lift;  // how far up the terrain put it, besides its own move
    bool wet;
};

class DebrisMeets : public PlayTest, public ::testing::WithParamInterface<MeetCase> {};

TEST_P(DebrisMeets, TheTerrain) {
    const MeetCase& c = GetParam();
    // Ground in rows 16 and 17; a ceiling tile at (12, 10), a wall at (14, 12),
    // a gentle slope's lower half at (16, 13) and water at (18, 12).
    pack::LevelFixture map = play_test::wideMap({"."});
    map.paint(12, 10, {"#....", ".....", "..#..", "....a"}, play_test::playLegend());
    map.paint(18, 12, {"~"}, play_test::playLegend());
    ASSERT_TRUE(play(map));
    ASSERT_TRUE(g->debris->empty());
    eng::Ptr<eng::Sprite> piece = g->batchSprite(g->stoneAniBatch);
    piece->setTag(100);
    piece->objKind = 1.f;
    piece->objVelX = c.vel.x;
    piece->objVelY = c.vel.y;
    piece->setPosition(c.at);
    g->tileMap->addChild(piece, 0);
    g->debris->add(piece);

    g->calcStoneEffekt();

    EXPECT_NEAR(piece->objVelX, c.velAfter.x, 1e-5);
    EXPECT_NEAR(piece->objVelY, c.velAfter.y, 1e-5);
    // The move uses the speed after the terrain, before gravity.
    const eng::Vec2 moved(c.velAfter.x, c.velAfter.y + 0.2f);
    EXPECT_NEAR(piece->positionX(), c.at.x + moved.x, 1e-4);
    EXPECT_NEAR(piece->positionY(), c.at.y + c.lift + moved.y, 1e-4);
    EXPECT_EQ(piece->objKind, c.wet ? 2.f : 1.f);
    EXPECT_EQ(piece->zOrder(), c.wet ? -1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DebrisMeets,
    ::testing::Values(
        // 40 % of the fall back up, 80 % of the side speed.
        MeetCase{"ontoTheGround", {283.5f, 57.f}, {1.f, -2.f}, {0.8f, 0.6f}, 0.f, false},
        // A ceiling leaves 5 % of the rise, downwards.
        MeetCase{"intoACeiling", {337.5f, 186.f}, {0.5f, 3.f}, {0.5f, -0.35f}, 0.f, false},
        MeetCase{"intoAWall", {375.f, 148.5f}, {1.f, 0.f}, {-1.f, -0.2f}, 0.f, false},
        // fx = 10, fy = 2 on the lower half of a slope rising to the right:
        // lifted by 3, thrown down the slope.
        MeetCase{"ontoAGentleSlope", {442.f, 110.f}, {1.f, -2.f}, {-0.5f, 0.6f}, 3.f, false},
        // Sinking at u a frame at most, 6 % slower sideways.
        MeetCase{"intoWater", {499.5f, 148.5f}, {1.f, -3.f}, {0.94f, -1.2f}, 0.f, true},
        // Near the map's left edge nothing is probed: it falls through.
        MeetCase{"farLeft", {2.f, 57.f}, {0.f, -2.f}, {0.f, -2.2f}, 0.f, false}),
    [](const ::testing::TestParamInfo<MeetCase>& i) { return std::string(i.param.name); });

// What stands on a struck stone block, by its kind: enemies are knocked out
// (upside down, half a tile up, points and a kill), a visible power-up is
// tossed, the rest is left alone.
TEST_F(PlayTest, AStruckBlockKnocksOutWhatStandsOnIt) {
    struct Row {
        float kind;
        uint8_t opacity;
        float after;
    };
    const Row rows[] = {{2, 255, 215},   {3, 255, 215},   {4, 255, 215},   {7, 255, 215},   {8, 255, 215},
                        {11, 255, 215},  {12, 255, 215},  {1000, 255, 215}, {1600, 255, 215}, {5, 255, 5},
                        {6, 255, 6},     {9, 255, 9},     {10, 255, 10},   {13, 255, 13},   {14, 255, 14},
                        {215, 255, 215}, {520, 255, 520}, {601, 255, 601}, {1, 255, 520},   {1, 0, 1}};
    pack::LevelFixture map = play_test::wideMap({"..S....."});
    map.paint(8, 12, {"o"}, play_test::playLegend());
    map.set(pack::Layer::Info, 8, 11, tile::kSmallFry);  // standing on it
    map.set(pack::Layer::Info, 20, 11, tile::kSmallFry);  // elsewhere
    ASSERT_TRUE(play(map));
    eng::Sprite* block = nullptr;
    for (const eng::Ptr<eng::Sprite>& s : *g->mapObjects)
        if (s->objKind == 0.f) block = s.get();
    ASSERT_TRUE(block);
    eng::Sprite* onIt = g->enemies->at(0);
    eng::Sprite* away = g->enemies->at(1);
    const float T = g->tileSize;
    const eng::Vec2 top = block->position() + g->tileMap->position() + eng::Vec2(0.f, 0.7f * T);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        onIt->setPosition(top);
        onIt->objKind = r.kind;
        onIt->setOpacity(r.opacity);
        onIt->setScaleY(0.9f);
        away->objKind = 2.f;
        const float y = onIt->positionY();
        const int score = g->gui->score, kills = g->gui->kills;
        g->destroyEnemiethroughWall(block);
        EXPECT_EQ(onIt->objKind, r.after);
        const bool knocked = r.after == 215.f && r.kind != 215.f;
        EXPECT_EQ(onIt->scaleY(), knocked ? -1.f : 0.9f);
        EXPECT_EQ(onIt->positionY(), knocked ? y + T / 2 : y);
        EXPECT_EQ(g->gui->score - score, knocked ? 150 : 0);
        EXPECT_EQ(g->gui->kills - kills, knocked ? 1 : 0);
        EXPECT_EQ(away->objKind, 2.f);
    }
    EXPECT_EQ(block->zOrder(), 2);
}

// Opened from below, an item block lets out the power-up waiting inside it:
// it turns, comes up a quarter tile and is seen; the block's pieces are the
// item block's.
TEST_F(PlayTest, AnItemBlockLetsOutThePowerUpInside) {
    pack::LevelFixture map = play_test::wideMap({"."});
    map.paint(kCol, 12, {"?"}, play_test::playLegend());
    map.set(pack::Layer::Info, kCol, 11, tile::kJumpHigher);
    ASSERT_TRUE(play(map));
    const float T = g->tileSize, u = g->unit;
    ASSERT_EQ(g->enemies->count(), 1);
    eng::Sprite* inside = g->enemies->at(0);
    ASSERT_EQ(inside->opacity(), 0);
    const float y = inside->positionY();
    putOnMap({(kCol + 0.5f) * T, 2 * T + 2 * u});
    stand();
    g->airborne = false;
    const int score = g->gui->score;

    jumpTouch();
    driver.stepUntil([this] { return !g->debris->empty(); }, 10);
    EXPECT_EQ(played("DestroyItemBlock.wav"), 1);
    EXPECT_EQ(g->gui->score - score, 300);
    EXPECT_EQ(inside->objKind, 601.f);
    EXPECT_EQ(inside->opacity(), 255);
    EXPECT_EQ(inside->zOrder(), 1);
    EXPECT_EQ(inside->positionY(), y + T / 4);
    EXPECT_EQ(std::fabs(inside->objSpeed), 1.5f * u);
    ASSERT_FALSE(g->debris->empty());
    EXPECT_EQ(g->debris->at(0)->texture(), g->itemAniBatch->texture());
}

}  // namespace
