// The fixed data of level play: the level table, the costume table, the
// terrain classes with their slope shapes, cell addressing and probe points,
// and the game-object record every sprite carries.
#include <gtest/gtest.h>

#include <vector>

#include "eng/sprite.h"
#include "eng/texture.h"
#include "eng/tile_map.h"
#include "level/level_tables.h"
#include "level/tile_classes.h"

namespace {

using namespace level;

// Walks hand-written level lists and compares each listed level's row with them, so moving a level
// to another tile set means editing both the table and a list.
TEST(LevelTable, TileSetAndWorldOfEveryLevel) {
    struct Set {
        int tileSet, world;
        std::vector<int> levels;
    };
    // World and tile set share a number except in the last row: levels 11, 14, 42 and so on use
    // tile set 9 but belong to world 5.
    const Set sets[] = {
        {1, 1, {1, 2, 5, 7, 8, 25, 31, 57}},
        {2, 2, {9, 10, 13, 15, 16, 41, 47, 58}},
        {3, 3, {17, 18, 21, 23, 24, 61}},
        {4, 4, {4, 12, 20, 28, 36, 44, 52, 60}},
        {5, 5, {3, 6, 19, 22, 26, 27, 29, 32, 35, 38, 51, 54, 59}},
        {6, 6, {30, 49, 50, 53, 55, 56, 63}},
        {7, 7, {64}},
        {8, 8, {33, 34, 37, 39, 40, 62}},
        {9, 5, {11, 14, 42, 43, 45, 46, 48}},
    };
    int seen = 0;
    for (const Set& s : sets)
        for (int l : s.levels) {
            EXPECT_EQ(tileSetRowFor(l).tileSet, s.tileSet) << "level " << l;
            EXPECT_EQ(tileSetRowFor(l).world, s.world) << "level " << l;
            ++seen;
        }
    // The lists hold 8 + 8 + 6 + 8 + 13 + 7 + 1 + 6 + 7 = 64 entries, so a level dropped from a
    // list shows up here.
    EXPECT_EQ(seen, 64);
    // Pictures of a few rows.
    EXPECT_STREQ(tileSetRowFor(1).itemBlock, "Item.png");
    EXPECT_STREQ(tileSetRowFor(3).itemBlock, "Item_2.png");  // tile set 5 borrows set 2's block
    EXPECT_STREQ(tileSetRowFor(3).itemDebris, "itemAni_2.png");
    // The index is not the number in the name: index 2 holds picture 1 here, and index 1 holds
    // picture 2 in the next check.
    EXPECT_STREQ(tileSetRowFor(17).stone[2], "Stone_3_1.png");
    EXPECT_STREQ(tileSetRowFor(30).stone[1], "Stone_6_2.png");
    // The sheet follows the tile set, not the world: level 11 is in world 5 but loads sheet 9.
    EXPECT_STREQ(tileSetRowFor(11).sheet, "World_9.plist");
    // Outside the table: level 1's row below, level 64's above.
    EXPECT_EQ(&tileSetRowFor(0), &tileSetRowFor(1));
    // Comparing addresses shows that the lookup clamps to the shared end row instead of building a
    // default one.
    EXPECT_EQ(&tileSetRowFor(65), &tileSetRowFor(64));
}

TEST(CostumeTable, ByTheSlotsHighestLevel) {
    struct Case {
        int level, costume;
        bool wallSlide, rope;
    };
    // The pairs 16/17, 24/25, 32/33 and 48/49 lie on both sides of a costume change. Level 0 still
    // gets costume 1. Wall sliding sets in at 25 and the rope at 33, and both stay on in the
    // higher cases.
    const Case cases[] = {{0, 1, false, false},  {16, 1, false, false}, {17, 2, false, false},
                          {24, 2, false, false}, {25, 3, true, false},  {32, 3, true, false},
                          {33, 4, true, true},   {41, 5, true, true},   {48, 5, true, true},
                          {49, 6, true, true},   {64, 6, true, true}};
    for (const Case& c : cases) {
        const Costume got = costumeFor(c.level);
        EXPECT_EQ(got.number, c.costume) << c.level;
        EXPECT_EQ(got.canWallSlide, c.wallSlide) << c.level;
        EXPECT_EQ(got.canRope, c.rope) << c.level;
    }
}

// Collects the ids from 0 to 4095 that a class accepts, in ascending order, so the result can be
// compared directly with a sorted list. Takes a plain function pointer, so the lambdas passed in
// must not capture anything.
std::vector<int> members(bool (*in)(int)) {
    std::vector<int> m;
    for (int n = 0; n < 4096; ++n)
        if (in(n)) m.push_back(n);
    return m;
}

// Whole lists are compared, so an extra id fails just as a missing one does. Adding a tile to a
// class means adding it here in sorted place.
TEST(TileClasses, SetsAreClosed) {
    EXPECT_EQ(members([](int n) { return isFloorTile(n); }),
              (std::vector<int>{2, 3, 4, 5, 6, 13, 16, 19, 20, 23, 28, 30, 31, 36, 37, 39, 50, 52, 53, 63, 64, 85,
                                86, 96, 97}));
    // Only the count is pinned here; the next test checks single members such as 14, 15, 25 and
    // the slope fillers.
    EXPECT_EQ(members([](int n) { return isHeadTile(n); }).size(), 33u);
    EXPECT_EQ(members([](int n) { return isLeftSlideTile(n); }), (std::vector<int>{5, 16, 50, 53, 64, 86, 97}));
    EXPECT_EQ(members([](int n) { return isRightSlideTile(n); }), (std::vector<int>{2, 13, 23, 52, 63, 85, 96}));
    EXPECT_EQ(members([](int n) { return isSlopeTile(n); }), (std::vector<int>{62, 67, 68, 69, 70, 82}));
    EXPECT_EQ(members([](int n) { return isSlopeFillerTile(n); }), (std::vector<int>{73, 78, 79, 80, 81, 93}));
    EXPECT_EQ(members([](int n) { return isItemsHazardTile(n); }), (std::vector<int>{74, 75}));
    EXPECT_EQ(members([](int n) { return isWaterHazardTile(n); }), (std::vector<int>{106}));
    EXPECT_EQ(members([](int n) { return isWaterSurfaceTile(n); }), (std::vector<int>{94}));
    EXPECT_EQ(members([](int n) { return isDeepWaterTile(n); }), (std::vector<int>{105}));
    EXPECT_EQ(members([](int n) { return isIceTile(n); }), (std::vector<int>{109}));
}

TEST(TileClasses, WhatFollowsFromTheSets) {
    // The plank carries but neither blocks nor stops a head.
    EXPECT_TRUE(isFloorTile(30));
    EXPECT_FALSE(isWallTile(30));
    EXPECT_FALSE(isHeadTile(30));
    // 14, 15, 25 stop a head only.
    for (int n : {14, 15, 25}) {
        EXPECT_TRUE(isHeadTile(n));
        EXPECT_FALSE(isFloorTile(n) || isWallTile(n));
    }
    // Every slide tile is a wall; these walls cannot be slid down.
    for (int n : members([](int n) { return isLeftSlideTile(n) || isRightSlideTile(n); })) EXPECT_TRUE(isWallTile(n));
    // These ten, the fourteen slide tiles and plank 30 together make up the 25 floor tiles of the
    // previous test.
    for (int n : {3, 4, 6, 19, 20, 28, 31, 36, 37, 39}) {
        EXPECT_TRUE(isWallTile(n));
        EXPECT_FALSE(isLeftSlideTile(n) || isRightSlideTile(n));
    }
    // Blocks are floor, wall and head at once.
    for (int n : {6, 28}) EXPECT_TRUE(isFloorTile(n) && isWallTile(n) && isHeadTile(n));
    // Slopes are in no other class; their fillers stop heads.
    for (int n : members([](int n) { return isSlopeTile(n); }))
        EXPECT_FALSE(isFloorTile(n) || isWallTile(n) || isHeadTile(n) || isSlopeFillerTile(n));
    for (int n : members([](int n) { return isSlopeFillerTile(n); })) EXPECT_TRUE(isHeadTile(n));
}

// Two heights per shape fix its start and its rate. 82 and 62 change by 10 over 10 pixels, the
// other four by 5. At that half rate 69 climbs to 13.5 at X = 27, just where 70 starts, and 67
// falls to 13.5, where 68 starts.
TEST(TileClasses, SlopeShapes) {
    const float T = 27;
    struct Case {
        int tile, filler;
        float h0, h10;  // height at X = 0 and X = 10
        // True for the shapes that rise with X, false for those that fall.
        bool capsRight;
        float cap;
    };
    const Case cases[] = {
        {82, 93, 0, 10, true, 12},     {62, 73, 27, 17, false, 12}, {69, 80, 0, 5, true, 18},
        {70, 81, 13.5f, 18.5f, true, 18}, {68, 79, 13.5f, 8.5f, false, 18}, {67, 78, 27, 22, false, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        const SlopeShape* s = slopeShapeOf(c.tile);
        // Ends the whole test on a null shape, because the lines below dereference it.
        ASSERT_TRUE(s);
        // Pointer equality: a filler id leads to the very same shape object as its slope.
        EXPECT_EQ(slopeShapeOf(c.filler), s);
        EXPECT_EQ(s->filler, c.filler);
        EXPECT_FLOAT_EQ(s->height(0, T), c.h0);
        EXPECT_FLOAT_EQ(s->height(10, T), c.h10);
        EXPECT_EQ(s->capsRightRun, c.capsRight);
        EXPECT_EQ(s->cap, c.cap);
    }
    // An id that is neither slope nor filler, like floor tile 3, gives null, so the result needs a
    // check before use.
    EXPECT_EQ(slopeShapeOf(3), nullptr);
}

TEST(TileClasses, CellsProbesAndTheGridsEdge) {
    const float T = 27, u = 1, H = 18;
    const eng::Vec2 map(-27, 10);
    // Column floor((x - mapX) / T), row floor(H - (y - mapY) / T).
    EXPECT_EQ(cellOf({0, 10}, map, T, H), (Cell{1, 18}));
    // (-0.5 + 27) / 27 is about 0.98, so column 0; 18 - (37 - 10) / 27 gives row 17. Rows count
    // downwards while y grows upwards.
    EXPECT_EQ(cellOf({-0.5f, 37}, map, T, H), (Cell{0, 17}));
    // (-28 + 27) / 27 is about -0.04 and must floor to -1. A plain cast to int would give 0 and
    // put a point left of the map into its first column.
    EXPECT_EQ(cellOf({-28, 10 + 18 * T}, map, T, H), (Cell{-1, 0}));

    // The fractions are chosen to show that probe points are cut down to whole pixels, not
    // rounded: x 100.6 gives 100 at the head centre.
    const eng::Vec2 feet(100.6f, 50.4f);
    EXPECT_EQ(probePoint(kRightFoot, feet, T, u), eng::Vec2(109, 50));
    EXPECT_EQ(probePoint(kLeftFoot, feet, T, u), eng::Vec2(92, 50));
    EXPECT_EQ(probePoint(kHeadRight, feet, T, u), eng::Vec2(109, 104));
    EXPECT_EQ(probePoint(kHeadLeft, feet, T, u), eng::Vec2(92, 104));
    EXPECT_EQ(probePoint(kHeadCentre, feet, T, u), eng::Vec2(100, 104));
    // The sides reach half a tile out, 100.6 - 13.5 = 87.1, so 87. The foot probes above sit 5
    // pixels further in, at 92 and 109.
    EXPECT_EQ(probePoint(kLeftSide, feet, T, u), eng::Vec2(87, 73));
    EXPECT_EQ(probePoint(kRightSide, feet, T, u), eng::Vec2(114, 73));
    // Tile size and unit are both doubled here. Half a tile out and three units back in gives
    // 100.6 - 27 + 6 = 79.6, so 79; the right side mirrors it with 121.6, so 121.
    EXPECT_EQ(moveProbePoint(kLeftLow, feet, 2 * T, 2 * u), eng::Vec2(79, 60));
    EXPECT_EQ(moveProbePoint(kRightHigh, feet, 2 * T, 2 * u), eng::Vec2(121, 126));

    // A real layer reads 0 outside its grid and without a layer.
    eng::TmxMap data;
    data.width = 3;
    data.height = 2;
    data.tileWidth = data.tileHeight = 27;
    eng::TmxLayer items;
    items.name = "Items";
    items.width = 3;
    items.height = 2;
    // Cells are stored row by row, so column 2 of row 1 is index 1 * 3 + 2 = 5, which holds 6.
    items.cells = {1, 2, 3, 4, 5, 6};
    data.layers.push_back(items);
    eng::Ptr<eng::TileMap> tiles = eng::TileMap::createWithData(data, {});
    const eng::TileLayer* layer = tiles->layerNamed("Items");
    EXPECT_EQ(tileAt(layer, 2, 1), 6);
    // One cell past each edge, then one far away. The column needs its own bounds check: {3, 0}
    // would be index 3 and read the 4 that belongs to the next row.
    for (Cell c : {Cell{-1, 0}, Cell{3, 0}, Cell{0, -1}, Cell{0, 2}, Cell{-100000, 100000}})
        EXPECT_EQ(tileAt(layer, c), 0) << c.col << "," << c.row;
    EXPECT_EQ(tileAt(nullptr, 0, 0), 0);
}

TEST(GameObjectRecord, EverySpriteStartsAtZero) {
    std::vector<uint8_t> px(16 * 16 * 4, 255);
    eng::Ptr<eng::Texture> tex = eng::Texture::createWithPixels(16, 16, px);
    eng::Ptr<eng::SpriteFrame> frame = eng::SpriteFrame::create(tex, eng::Rect(0, 0, 8, 8));
    // Lists the record's fields by hand, so a field added to the record has to be added here to be
    // covered.
    auto zero = [](const eng::Sprite& s) {
        return s.objKind == 0 && s.objSpeed == 0 && s.objPhase == 0 && s.objIndex == 0 && s.objFlag == 0 &&
               s.objItemType == 0 && s.objVelX == 0 && s.objVelY == 0;
    };
    eng::Ptr<eng::Sprite> fromRect = eng::Sprite::createWithTexture(tex.get(), eng::Rect(0, 0, 4, 4));
    eng::Ptr<eng::Sprite> fromFrame = eng::Sprite::createWithSpriteFrame(frame.get());
    // A missing picture must still yield a sprite, since the loop below dereferences it without a
    // null check.
    eng::Ptr<eng::Sprite> fromMissingFile = eng::Sprite::create("no such picture.png");
    for (eng::Sprite* s : {fromRect.get(), fromFrame.get(), fromMissingFile.get()}) EXPECT_TRUE(zero(*s));

    // A changed picture keeps the state; a new texture start clears it.
    fromRect->objKind = 14;
    fromRect->objVelY = -3;
    fromRect->objIndex = 2;
    fromRect->setDisplayFrame(frame.get());
    fromRect->setTextureRect(eng::Rect(4, 4, 4, 4));
    EXPECT_EQ(fromRect->objKind, 14.f);
    EXPECT_EQ(fromRect->objVelY, -3.f);
    EXPECT_EQ(fromRect->objIndex, 2);
    // Initialising an existing sprite again has to reset the record too, or a reused sprite would
    // carry over its old kind and speed.
    fromRect->initWithTexture(tex.get(), eng::Rect(0, 0, 2, 2));
    EXPECT_TRUE(zero(*fromRect));
}

}  // namespace
