// The level build's scan over a small map holding one of each marker: which
// array each object joins and in what order, its tag, parent, z, anchor and
// place, on an 18-row map and on the same map 20 rows high.
#include <map>

#include "level_scene_fixture.h"

namespace level_test {
namespace {

// None stands for a marker that adds no sprite to an array: the player, the checkpoint and the two
// camera markers are checked through their own fields instead.
enum class Arr { Map, Enemies, Platforms, Portals, Decorations, None };

// What one "Info" marker makes, as the placement table gives it.
struct Expect {
    // The tile number set on the Info layer. checkAll also branches on it for the markers that
    // need checks of their own: 55, 57, 66, 89, 90 and 113.
    int info;
    Arr array;
    bool onMap;  // child of the tile map, else of the layer
    int z;
    eng::Vec2 anchor;
    // Offsets in tiles, not pixels: xa is added to the column and b to the height of the cell,
    // before both are multiplied by the tile size.
    float xa, b;
    // Chooses the base the height is counted from: true counts from a fixed 17, false from the
    // map's own row count. On 18 rows both give 17 - r + b, so only a map of another height can
    // tell them apart.
    bool fBase;
    // Added after the tile scaling, so it stays the same number of pixels at every tile size.
    float dyPixels;
    // True expects a tag worked out from the cell, false expects eng::kNoTag.
    bool tagged;
    float kind;
};

// The position in this table matters as much as the contents: index k fixes the marker's cell
// through cellOfMarker and the order in which checkAll expects the objects. A row added in the
// middle moves every later marker to another cell.
const std::vector<Expect>& expectations() {
    static const std::vector<Expect> e = {
        {10, Arr::Enemies, false, 2, {0.5f, 0.4f}, 0.f, 0.2f, false, 0, true, 2},
        {12, Arr::Map, true, 1, {0.5f, 0.5f}, 0.5f, 1.9f, true, 0, false, 6},
        {17, Arr::Map, true, 2, {0.5f, 0.5f}, 0.5f, 0.5f, true, 0, true, 4},
        {21, Arr::Enemies, false, 2, {0.5f, 0.2f}, 0.5f, 0.f, false, 0, true, 1},
        {22, Arr::Enemies, false, 0, {0.5f, 0.f}, 1.f, -0.05f, false, 0, true, 6},
        {24, Arr::Map, true, 2, {0.5f, 0.5f}, 0.5f, 0.5f, true, 0, true, 3},
        {32, Arr::Enemies, false, 2, {0.5f, 0.29f}, 0.f, 0.1f, false, 0, true, 3},
        {33, Arr::Enemies, false, 2, {0.5f, 0.29f}, 0.f, 0.2f, false, 0, true, 7},
        {34, Arr::Decorations, true, 0, {0.5f, 0.f}, 0.5f, 0.f, false, -2, false, 5},
        {35, Arr::Map, true, 2, {0.5f, 0.5f}, 0.5f, 0.5f, true, 0, true, 2},
        // Portals with no neighbours: 0.8 tile right, half a tile up.
        {41, Arr::Portals, false, 5, {0.5f, 0.5f}, 1.3f, 1.f, false, 0, false, 0},
        {42, Arr::Portals, false, 5, {0.5f, 0.5f}, 1.3f, 1.f, false, 0, false, 0},
        {43, Arr::Enemies, false, 2, {0.5f, 0.1f}, 0.f, 0.f, false, 0, true, 8},
        {44, Arr::Enemies, false, 0, {0.5f, 0.38f}, 0.5f, -0.5f, false, 0, true, 9},
        {45, Arr::Decorations, true, 0, {0.5f, 0.f}, 0.5f, 0.f, false, -2, false, 5},
        {54, Arr::Enemies, false, 2, {0.5f, 0.32f}, 0.f, 0.2f, false, 0, true, 4},
        {55, Arr::None, false, 0, {}, 0.f, 0.05f, true, 0, false, 0},
        {56, Arr::Decorations, true, 0, {0.5f, 0.f}, 0.5f, 0.f, false, -2, false, 5},
        {57, Arr::Enemies, false, 2, {}, 0.f, 0.f, false, 0, true, 5},  // three parts, below
        {58, Arr::Enemies, false, 0, {0.5f, 0.4f}, 0.f, 0.6f, false, 0, true, 12},
        {59, Arr::Enemies, false, 2, {0.57f, 0.11f}, 0.5f, 0.f, false, 0, true, 14},
        {66, Arr::None, true, 0, {}, 0.5f, 0.5f, true, 0, false, 0},
        {87, Arr::Platforms, false, 1, {0.5f, 0.5f}, 0.5f, 0.5f, true, 0, true, 1},
        {88, Arr::Platforms, false, 1, {0.5f, 0.5f}, 0.5f, 0.5f, true, 0, true, 2},
        {89, Arr::None, true, 0, {}, 0.5f, 0.f, true, 0, false, 0},
        {90, Arr::None, true, 0, {}, 0.5f, 0.f, true, 0, false, 0},
        {99, Arr::Platforms, false, 1, {0.5f, 0.5f}, 0.5f, 0.5f, true, 0, true, 3},
        {100, Arr::Enemies, false, 2, {0.5f, 0.2f}, 0.5f, 0.f, false, 0, true, 1},
        {101, Arr::Enemies, false, 2, {0.5f, 0.2f}, 0.5f, 0.f, false, 0, true, 1},
        {102, Arr::Enemies, false, 2, {0.5f, 0.2f}, 0.5f, 0.f, false, 0, true, 1},
        {103, Arr::Enemies, false, 2, {0.5f, 0.2f}, 0.5f, 0.f, false, 0, true, 1},
        {107, Arr::Portals, false, 5, {0.5f, 0.5f}, 1.3f, 1.f, false, 0, false, 0},
        {108, Arr::Portals, false, 5, {0.5f, 0.5f}, 1.3f, 1.f, false, 0, false, 0},
        {109, Arr::Map, true, 3, {0.5f, 0.5f}, 0.5f, 0.5f, false, 0, false, 15},
        {110, Arr::Platforms, false, 1, {0.5f, 0.5f}, 0.5f, 0.5f, true, 0, true, 5},
        {111, Arr::Decorations, true, 0, {0.5f, 0.f}, 0.5f, 0.f, false, -2, false, 5},
        {112, Arr::Decorations, true, 0, {0.5f, 0.f}, 0.5f, 0.f, false, -2, false, 5},
        {113, Arr::Decorations, true, -1, {}, 0.f, 0.f, false, 0, false, 5},  // the stack, below
        {114, Arr::Decorations, true, 0, {0.5f, 0.f}, 0.f, 0.f, false, -2, false, 5},
        {115, Arr::Decorations, true, 0, {0.5f, 0.f}, 0.f, 0.f, false, -2, false, 5},
        {116, Arr::Decorations, true, 0, {0.5f, 0.f}, 0.5f, 0.f, false, -2, false, 5},
        {117, Arr::Enemies, false, 0, {0.5f, 0.4f}, 0.f, 0.5f, false, 0, true, 13},
        {118, Arr::Enemies, false, 2, {0.5f, 0.4f}, 0.f, 0.6f, false, 0, true, 10},
        {119, Arr::Enemies, false, 2, {0.5f, 0.4f}, 0.5f, 0.7f, false, 0, true, 11},
        {120, Arr::Platforms, false, 1, {0.5f, 0.5f}, 0.5f, 0.5f, true, 0, true, 6},
        {121, Arr::Platforms, false, 1, {0.5f, 0.5f}, 0.5f, 0.5f, true, 0, true, 4},
    };
    return e;
}

// The sniper's parts and the decoration stack, one row per sprite.
struct Piece {
    // These replace the table row's own anchor, offsets and z when one marker makes several
    // sprites. The row still supplies the array, parent, tag and kind.
    eng::Vec2 anchor;
    float xa, b;
    int z;
    float phase;
};
// The phase 0, 1, 2 is what tells the three parts apart, since they share one kind and one tag.
// They must stand in the enemies array in this order.
const Piece kSniper[3] = {{{0.5f, 0.f}, 0.25f, -0.15f, 2, 0},
                          {{0.7f, 0.55f}, 0.9f, 1.02f, 2, 1},
                          {{0.75f, 0.41f}, 1.05f, 0.82f, 2, 2}};
// Only the first sprite lies at z -1, and checkAll uses that same value to decide which one sits a
// pixel lower.
const Piece kStack[4] = {{{0.5f, 0.f}, 0.5f, 0.f, -1, 0},
                         {{0.5f, 0.5f}, 0.5f, 2.f, 0, 0},
                         {{0.5f, 0.5f}, 0.5f, 3.f, 0, 0},
                         {{0.5f, 0.5f}, 0.5f, 5.f, 0, 0}};

// The 46 table rows fill six cells per column, so the last one, k = 45, lands in column 45 / 6 =
// 7. A table of more than 48 rows needs a wider map.
constexpr int kCols = 8;

// Marker k sits in column k / 6, row 2 + 2 (k % 6): every marker alone, with
// empty rows between, so no neighbour test finds anything.
eng::Vec2 cellOfMarker(size_t k) { return {float(k / 6), float(2 + 2 * (k % 6))}; }

// Items and "Waterbridge" objects below the markers, and a pine cone on a tile.
pack::LevelFixture oneOfEachMap(int rows) {
    pack::LevelFixture map(kCols, rows);
    // With k % 6 at most 5, the markers end at row 2 + 2 * 5 = 12. Rows 14 and below stay free for
    // the objects set after the loop.
    for (size_t k = 0; k < expectations().size(); ++k) {
        const eng::Vec2 c = cellOfMarker(k);
        map.set(pack::Layer::Info, int(c.x), int(c.y), expectations()[k].info);
        // This marker gets an Items tile in its own cell, so that PineConeEmptiesItsItemsCell can
        // see the scan take it away.
        if (expectations()[k].info == 24) map.set(pack::Layer::Items, int(c.x), int(c.y), 3);
    }
    map.set(pack::Layer::Items, 0, 14, level::tile::kStoneBlock);
    map.set(pack::Layer::Items, 1, 14, level::tile::kItemBlock);
    map.set(pack::Layer::Items, 2, 14, level::tile::kRopeRing);
    // Two neighbouring surface tiles, which checkAll expects to become a single entry in
    // waterSurfaces.
    map.set(pack::Layer::Waterbridge, 4, 16, level::tile::kWaterSurface);
    map.set(pack::Layer::Waterbridge, 5, 16, level::tile::kWaterSurface);
    map.set(pack::Layer::Waterbridge, 4, 17, level::tile::kDeepWater);
    map.set(pack::Layer::Waterbridge, 6, 16, level::tile::kLava);
    map.set(pack::Layer::Waterbridge, 7, 16, 13);  // tinted
    return map;
}

// The 20-row test reads fBase to know which objects should keep their height when the map grows.
struct Built {
    eng::Vec2 pos;
    bool fBase;
};

class LevelScan : public LevelSceneTest {
protected:
    // Checks every object of the one-of-each map and returns each one's place.
    std::map<const eng::Node*, Built> checkAll(GameScene* g, int rows) {
        // Keyed by node address, so the entries are only meaningful while the level they came from
        // is still alive.
        std::map<const eng::Node*, Built> places;
        const float T = g->tileSize;
        const float H = float(rows);
        EXPECT_EQ(g->tileMap->mapSize().height, H);
        // One cursor per array, starting at zero on first use. Each expected sprite takes the next
        // index, so a sprite that is missing, extra or out of order shifts the ones behind it and
        // fails their checks.
        std::map<Arr, int> next;
        auto arrayOf = [&](Arr a) -> eng::Array<eng::Sprite>* {
            switch (a) {
                case Arr::Map: return g->mapObjects.get();
                case Arr::Enemies: return g->enemies.get();
                case Arr::Platforms: return g->platforms.get();
                case Arr::Portals: return g->portals.get();
                case Arr::Decorations: return g->decorations.get();
                case Arr::None: return nullptr;
            }
            return nullptr;
        };
        // Turns a cell and its offsets into a position. For marker 17 at column 0, row 6, with
        // both offsets 0.5 and 27-pixel tiles: x = 0.5 * 27 = 13.5 and y = (17 - 6 + 0.5) * 27 =
        // 310.5.
        auto place = [&](int c, int r, float xa, float b, bool fBase, bool onMap, float dy) {
            // The tile map itself sits one tile to the left of the layer's origin. A child of the
            // layer therefore needs one tile less than a child of the map to appear over the same
            // cell.
            const float x = (float(c) + xa) * T - (onMap ? 0.f : T);
            const float y = (fBase ? (17.f - float(r) + b) : (H - float(r) - 1.f + b)) * T + dy;
            return eng::Vec2(x, y);
        };
        // Anchor, z and place are passed in rather than read from the row, because the parts of 57
        // and 113 bring their own.
        auto check = [&](eng::Sprite* s, const Expect& e, int c, int r, eng::Vec2 anchor, int z, eng::Vec2 want) {
            SCOPED_TRACE("Info " + std::to_string(e.info) + " at " + std::to_string(c) + "," + std::to_string(r));
            // The casts give both branches of the conditional the same pointer type.
            EXPECT_EQ(s->parent(), e.onMap ? static_cast<eng::Node*>(g->tileMap) : static_cast<eng::Node*>(g));
            EXPECT_EQ(s->zOrder(), z);
            EXPECT_FLOAT_EQ(s->anchorPoint().x, anchor.x);
            EXPECT_FLOAT_EQ(s->anchorPoint().y, anchor.y);
            EXPECT_NEAR(s->positionX(), want.x, 1e-3);
            EXPECT_NEAR(s->positionY(), want.y, 1e-3);
            // The tag numbers the cells column by column, starting at one. Column 1, row 4 gives 1
            // + 18 + 4 = 23 on 18 rows and 1 + 20 + 4 = 25 on 20, so a tag only identifies a cell
            // together with the map's height.
            EXPECT_EQ(s->tag(), e.tagged ? 1 + c * int(H) + r : eng::kNoTag);
            EXPECT_EQ(s->objKind, e.kind);
            places[s] = {s->position(), e.fBase};
        };

        // The table order runs down each column before moving right, and the cursors match only if
        // the scan does the same. Going row by row would put marker 32, at column 1 and row 2,
        // ahead of marker 21 at column 0 and row 8.
        for (size_t k = 0; k < expectations().size(); ++k) {
            const Expect& e = expectations()[k];
            const int c = int(cellOfMarker(k).x), r = int(cellOfMarker(k).y);
            eng::Array<eng::Sprite>* arr = arrayOf(e.array);
            // One marker makes three consecutive enemies here, so the cursor advances three times.
            if (e.info == 57) {
                for (const Piece& p : kSniper) {
                    eng::Sprite* s = arr->at(next[e.array]++);
                    check(s, e, c, r, p.anchor, p.z, place(c, r, p.xa, p.b, false, false, 0));
                    EXPECT_EQ(s->objPhase, p.phase);
                    EXPECT_EQ(s->objSpeed, 200.f);
                }
            } else if (e.info == 113) {
                for (const Piece& p : kStack) {
                    eng::Sprite* s = arr->at(next[e.array]++);
                    // The z -1 sprite is expected one pixel lower than its tile position, the
                    // other three exactly on it.
                    check(s, e, c, r, p.anchor, p.z, place(c, r, p.xa, p.b, false, true, p.z == -1 ? -1.f : 0.f));
                }
            } else if (e.info == 55) {
                // The player is a child of the layer and in none of the arrays, so no cursor moves
                // and its place is recorded by hand.
                EXPECT_EQ(g->player->position(), place(c, r, 0.f, 0.05f, true, false, 0));
                places[g->player] = {g->player->position(), true};
            } else if (e.info == 66) {
                // Stored in the tile map's coordinates, hence without the one-tile shift that
                // layer children get.
                EXPECT_EQ(g->checkpointPos, place(c, r, 0.5f, 0.5f, true, true, 0));
            } else if (e.info == 89 || e.info == 90) {
                // Subtracting 89 turns the two markers into the record index and the mode at once:
                // 89 is record 0 with mode 0, 90 is record 1 with mode 1.
                const CameraMarker& m = g->cameraMarkers[e.info - 89];
                EXPECT_TRUE(m.valid);
                EXPECT_EQ(m.mode, e.info - 89);
                EXPECT_EQ(m.point, place(c, r, 0.5f, 0.f, true, true, 0));
            } else {
                eng::Sprite* s = arr->at(next[e.array]++);
                check(s, e, c, r, e.anchor, e.z, place(c, r, e.xa, e.b, e.fBase, e.onMap, e.dyPixels));
            }
            // The objects of rows 14 and 16 follow the markers of their column.
            if (k % 6 == 5 || k + 1 == expectations().size()) {
                // Only columns 0, 1 and 6 hold a further map object. The ring in column 2 goes to
                // ropeRings, and the water tiles add nothing to the arrays counted here.
                if (c == 0) {
                    eng::Sprite* stone = g->mapObjects->at(next[Arr::Map]++);
                    EXPECT_EQ(stone->objKind, 0.f);
                    EXPECT_EQ(stone->tag(), 1 + 0 * int(H) + 14);
                    // A stone block is expected at 0.65 of its cell, not at the middle: (17 - 14 +
                    // 0.65) * 27 = 98.55. The item block beside it uses 0.5.
                    EXPECT_NEAR(stone->positionY(), (17.f - 14.f + 0.65f) * T, 1e-3);
                    places[stone] = {stone->position(), true};
                } else if (c == 1) {
                    eng::Sprite* block = g->mapObjects->at(next[Arr::Map]++);
                    EXPECT_EQ(block->objKind, 1.f);
                    EXPECT_EQ(block->position(), eng::Vec2(1.5f * T, (17.f - 14.f + 0.5f) * T));
                    EXPECT_EQ(block->tag(), 1 + int(H) + 14);
                    places[block] = {block->position(), true};
                } else if (c == 6) {
                    eng::Sprite* lava = g->mapObjects->at(next[Arr::Map]++);
                    EXPECT_EQ(lava->objKind, 5.f);
                    // Lava is counted from the map's height: (18 - 16 - 1 + 0.5) * 27 = 40.5, and
                    // two tiles more on 20 rows.
                    EXPECT_EQ(lava->position(), eng::Vec2(6.5f * T, (H - 16.f - 1.f + 0.5f) * T));
                    places[lava] = {lava->position(), false};
                }
            }
        }
        // The cursors only prove that the expected sprites are there. Comparing them with the
        // counts shows that no array holds more than that.
        for (const auto& [a, n] : next) {
            if (eng::Array<eng::Sprite>* arr = arrayOf(a)) {
                EXPECT_EQ(arr->count(), n) << "array " << int(a);
            }
        }
        EXPECT_EQ(g->ropeRings->count(), 1);
        // The ring's tag does not follow the cell formula, which would give 1 + 2 * 18 + 14 = 51.
        EXPECT_EQ(g->ropeRings->at(0)->tag(), 1);
        EXPECT_EQ(g->ropeRings->at(0)->position(), eng::Vec2(2.5f * T, (17.f - 14.f + 0.5f) * T));
        places[g->ropeRings->at(0)] = {g->ropeRings->at(0)->position(), true};
        EXPECT_EQ(g->waterSurfaces->count(), 1);
        return places;
    }
};

TEST_F(LevelScan, OneOfEachMarkerLandsInItsArrayInScanOrder) {
    GameScene* g = build(oneOfEachMap(18), Try{});
    ASSERT_TRUE(g);
    checkAll(g, 18);

    // Words the rows name beyond the kind.
    const float u = g->unit, T = g->tileSize;
    // Returns the first enemy of that kind. The kinds asked for below each come from a single
    // marker, so the answer does not depend on the order.
    auto enemyOfKind = [&](float kind) -> eng::Sprite* {
        for (const eng::Ptr<eng::Sprite>& s : *g->enemies)
            if (s->objKind == kind) return s.get();
        return nullptr;
    };
    EXPECT_FLOAT_EQ(enemyOfKind(2)->objSpeed, 1.25f * u);
    EXPECT_FLOAT_EQ(enemyOfKind(2)->scale(), 0.9f);
    EXPECT_FLOAT_EQ(enemyOfKind(8)->objSpeed, 2.25f * u);
    EXPECT_FLOAT_EQ(enemyOfKind(9)->objSpeed, 1.f);
    EXPECT_EQ(enemyOfKind(6)->objPhase, 90.f);
    EXPECT_EQ(enemyOfKind(4)->objPhase, 2.f);
    EXPECT_EQ(enemyOfKind(12)->objPhase, -79.f);
    EXPECT_FLOAT_EQ(enemyOfKind(12)->objSpeed, u);
    EXPECT_FLOAT_EQ(enemyOfKind(10)->scale(), 0.75f);
    const eng::Sprite* coin = nullptr;
    for (const eng::Ptr<eng::Sprite>& s : *g->mapObjects)
        if (s->objKind == 2) coin = s.get();
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->objPhase, T);

    // Power-ups in the open: visible at 0.8 with the types 1 to 5 in marker order.
    std::vector<int> types;
    // Markers 21 and 100 to 103 share kind 1. The array keeps scan order, so the collected types
    // also show which marker made which power-up.
    for (const eng::Ptr<eng::Sprite>& s : *g->enemies)
        if (s->objKind == 1) {
            types.push_back(s->objItemType);
            EXPECT_FLOAT_EQ(s->scale(), 0.8f);
            EXPECT_EQ(s->objPhase, -1.f);
            EXPECT_EQ(s->opacity(), 255);
        }
    EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 4, 5}));
    // Portals: pair id and colour.
    ASSERT_EQ(g->portals->count(), 4);
    // In scan order these are markers 41, 42, 107 and 108: objPhase holds the pair, and objIndex
    // tells the two ends of a pair apart.
    const float pairs[4][2] = {{1, 1}, {1, 0}, {2, 1}, {2, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g->portals->at(i)->objPhase, pairs[i][0]);
        EXPECT_EQ(g->portals->at(i)->objIndex, int(pairs[i][1]));
        EXPECT_EQ(g->portals->at(i)->rotation(), 0.f);
    }
    // Platform words.
    const float platformWords[6][2] = {{1, 1}, {1, 1}, {0, 0}, {25, 0}, {1, 1}, {1, 1}};
    // The rows belong to markers 87, 88, 99, 110, 120 and 121, in that order, each giving objSpeed
    // and then objPhase.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(g->platforms->at(i)->objSpeed, platformWords[i][0]);
        EXPECT_EQ(g->platforms->at(i)->objPhase, platformWords[i][1]);
    }
    // Grass leans and stretches; bushes lean outside worlds 4, 6 and 7 (this
    // is world 1).
    EXPECT_FLOAT_EQ(g->decorations->at(0)->skewX(), -7.5f);
    // Element 0 comes from marker 34, the first decoration the scan meets.
    EXPECT_FLOAT_EQ(g->decorations->at(0)->scaleX(), 1.3f);
    int bushes = 0;
    for (const eng::Ptr<eng::Sprite>& s : *g->decorations)
        for (const char* bush : {"Deko_1.png", "Deko_2.png"})
            if (s->isFrameDisplayed(eng::FrameCache::shared().spriteFrameByName(bush))) {
                EXPECT_FLOAT_EQ(s->skewX(), -4.f) << bush;
                ++bushes;
            }
    // Without this count the loop would also pass if no decoration showed either picture.
    EXPECT_EQ(bushes, 2);
    // Markers: two valid records, the rest empty.
    EXPECT_FALSE(g->cameraMarkers[2].valid);
}

TEST_F(LevelScan, TwentyRowsPutMapBaseObjectsTwoTilesLowerInTheirCells) {
    GameScene* g18 = build(oneOfEachMap(18), Try{});
    ASSERT_TRUE(g18);
    const std::map<const eng::Node*, Built> at18 = checkAll(g18, 18);
    // The places in array order, the player last.
    auto ordered = [](GameScene* g) {
        std::vector<eng::Vec2> all;
        for (eng::Array<eng::Sprite>* a : {g->mapObjects.get(), g->enemies.get(), g->platforms.get(),
                                           g->portals.get(), g->decorations.get(), g->ropeRings.get()})
            for (const eng::Ptr<eng::Sprite>& s : *a) all.push_back(s->position());
        all.push_back(g->player->position());
        return all;
    };
    // Walks the arrays in the same order as the lambda above, so that the flags line up with the
    // places. The lookup by at() throws if checkAll never recorded a sprite.
    auto fBase = [](GameScene* g, const std::map<const eng::Node*, Built>& places) {
        std::vector<bool> all;
        for (eng::Array<eng::Sprite>* a : {g->mapObjects.get(), g->enemies.get(), g->platforms.get(),
                                           g->portals.get(), g->decorations.get(), g->ropeRings.get()})
            for (const eng::Ptr<eng::Sprite>& s : *a) all.push_back(places.at(s.get()).fBase);
        all.push_back(true);
        return all;
    };
    // Everything needed from the first level is copied here. The next build resets the director
    // and replaces the fixture's scene, after which neither g18 nor the node keys in at18 may be
    // used.
    const std::vector<eng::Vec2> p18 = ordered(g18);
    const std::vector<bool> isF = fBase(g18, at18);
    const float T = g18->tileSize;
    const eng::Vec2 marker18 = g18->cameraMarkers[0].point;

    GameScene* g20 = build(oneOfEachMap(20), Try{});
    ASSERT_TRUE(g20);
    checkAll(g20, 20);
    const std::vector<eng::Vec2> p20 = ordered(g20);
    ASSERT_EQ(p18.size(), p20.size());
    for (size_t i = 0; i < p18.size(); ++i) {
        // Two rows more raise every cell by two tiles: Y-placed objects rise
        // with their cells, F-placed ones stay and so sit two tiles lower in them.
        EXPECT_FLOAT_EQ(p20[i].x, p18[i].x) << i;
        // With 27-pixel tiles an object counted from the map's height rises by 54, while one
        // counted from the fixed 17 does not move.
        EXPECT_NEAR(p20[i].y - p18[i].y, isF[i] ? 0.f : 2.f * T, 1e-3) << i;
    }
    // Camera marker points use the fixed base too, so the extra rows leave them unchanged.
    EXPECT_EQ(g20->cameraMarkers[0].point, marker18);
}

TEST_F(LevelScan, PineConeEmptiesItsItemsCell) {
    GameScene* g = build(oneOfEachMap(18), Try{});
    ASSERT_TRUE(g);
    size_t k = 0;
    while (expectations()[k].info != 24) ++k;
    const eng::Vec2 c = cellOfMarker(k);
    // A tile number of zero means an empty cell. The map put tile 3 here, under marker 24 in
    // column 0, row 12.
    EXPECT_EQ(g->itemsLayer->tileGIDAt(int(c.x), int(c.y)), 0u);
    // Blocks keep their tiles: the terrain steps treat them as blocks.
    EXPECT_EQ(g->itemsLayer->tileGIDAt(0, 14), 6u);
    EXPECT_EQ(g->itemsLayer->tileGIDAt(1, 14), 28u);
}

TEST_F(LevelScan, InfoLayerHiddenTintedTilesGreyed) {
    GameScene* g = build(oneOfEachMap(18), Try{});
    ASSERT_TRUE(g);
    // The layer is hidden only from view: its markers have been read, as the other tests show.
    EXPECT_FALSE(g->infoLayer->isVisible());
    EXPECT_TRUE(g->itemsLayer->isVisible());
    ASSERT_TRUE(g->waterLayer->tileAt(7, 16));
    EXPECT_EQ(g->waterLayer->tileAt(7, 16)->color(), eng::Color3B(150, 150, 150));
    EXPECT_EQ(g->tileMap->parent(), g);
    EXPECT_EQ(g->tileMap->zOrder(), 1);
    // This offset is why checkAll takes one tile off the x of the layer's own children.
    EXPECT_EQ(g->tileMap->position(), eng::Vec2(-g->tileSize, 0.f));
}

}  // namespace
}  // namespace level_test
