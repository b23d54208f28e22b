// The rules of single objects in the level build: gold-pot numbering, power-ups
// in and beside item blocks, portal neighbours, the guardian and the wizard,
// camera markers beyond the table, water bodies, ice rows, and markers on the
// map's edge.
#include "eng/frame_cache.h"
#include "eng/texture_cache.h"
#include "level_scene_fixture.h"

namespace level_test {
namespace {

using pack::Layer;
namespace tile = level::tile;

// Adds no state of its own to the base fixture. The tests below mark cells on a fixture map, build
// the scene from it and read the scene's object lists, with places expressed as multiples of
// tileSize so that they hold at whatever tile size the build uses.
class LevelObjects : public LevelSceneTest {};

// Sets the level alone and leaves the other fields of Try at their defaults, for tests where the
// level matters through the world it picks.
Try onLevel(int level) {
    Try t;
    t.level = level;
    return t;
}

TEST_F(LevelObjects, GoldPotsNumberedInScanOrderTakenOnesStayAway) {
    // The pots are set in a different order from the scan, so numbers that followed the order of
    // setting would fail the test.
    pack::LevelFixture map = plainMap();
    // Column-major: (4,5), (4,9), (6,2), (9,9).
    for (auto [c, r] : {std::pair{6, 2}, {4, 9}, {9, 9}, {4, 5}}) map.set(Layer::Info, c, r, tile::kGoldPot);
    Try t;
    // This flag marks the second pot of the scan, the one at (4,9), as already taken.
    t.topfB = true;
    GameScene* g = build(map, t);
    ASSERT_TRUE(g);
    std::vector<int> numbers;
    std::vector<eng::Vec2> cells;
    for (const eng::Ptr<eng::Sprite>& s : *g->mapObjects)
        if (s->objKind == 4) {
            numbers.push_back(s->objIndex);
            // Turns a position back into a map cell. Rows count from the top while y grows upward,
            // so on 18 rows a pot in row 5 lies between 12 and 13 tiles up, and 17 - 12 gives 5
            // again.
            cells.push_back({std::floor(s->positionX() / g->tileSize), 17.f - std::floor(s->positionY() / g->tileSize)});
            EXPECT_EQ(s->parent(), g->tileMap);
            EXPECT_EQ(s->zOrder(), 2);
        }
    // Pot 2 is taken, pot 4 has no flag: pots 1 and 3 keep their numbers.
    EXPECT_EQ(numbers, (std::vector<int>{1, 3}));
    // The cells tie each number to its pot: (4,5) is pot 1 and (6,2) is pot 3, so leaving out
    // (4,9) must not move the later pot down to number 2.
    EXPECT_EQ(cells, (std::vector<eng::Vec2>{{4, 5}, {6, 2}}));
}

TEST_F(LevelObjects, PowerUpInsideAnItemBlockWaitsUnseen) {
    pack::LevelFixture map = plainMap();
    // A power-up counts as inside a block when its marker sits in the cell directly over it: row
    // 10 here, with the block in row 11.
    map.set(Layer::Info, 5, 10, tile::kJumpHigher);  // above the block
    map.set(Layer::Items, 5, 11, tile::kItemBlock);
    map.set(Layer::Info, 8, 11, tile::kJumpHigher);  // beside it
    map.set(Layer::Items, 9, 11, tile::kItemBlock);
    GameScene* g = build(map);
    ASSERT_TRUE(g);
    ASSERT_EQ(g->enemies->count(), 2);
    // Columns are scanned from the left, so the marker in column 5 comes first and the one in
    // column 8 second.
    eng::Sprite* inside = g->enemies->at(0);
    eng::Sprite* beside = g->enemies->at(1);
    // Opacity, scale and objPhase together tell the two states apart: 0, 1 and 0 while hidden in
    // the block, against 255, 0.8 and -1 for one lying in the open. A block to the side does not
    // hide it.
    EXPECT_EQ(inside->opacity(), 0);
    EXPECT_FLOAT_EQ(inside->scale(), 1.f);
    EXPECT_EQ(inside->objPhase, 0.f);
    EXPECT_EQ(beside->opacity(), 255);
    EXPECT_FLOAT_EQ(beside->scale(), 0.8f);
    EXPECT_EQ(beside->objPhase, -1.f);
    // Hidden or not, both are the same kind of object with the same picture; only the state
    // checked above differs.
    for (eng::Sprite* s : {inside, beside}) {
        EXPECT_EQ(s->objKind, 1.f);
        EXPECT_EQ(s->objSpeed, 0.f);
        EXPECT_EQ(s->objItemType, 4);
        EXPECT_EQ(s->texture(), g->jumpHigherBatch->texture());
        EXPECT_EQ(s->textureRect(), eng::Rect(0, 0, g->tileSize, g->tileSize));
    }
}

TEST_F(LevelObjects, PortalTurnsByItsNeighbours) {
    // Which of the four neighbouring cells are filled, and the turn and shift expected from that.
    // The shift is added to the portal's plain place in its cell.
    struct Case {
        const char* name;
        bool left, right, above, below;
        float turn, dx, dy;  // offset in tiles
    };
    // The order of the rules matters where several fit: with all four sides filled the
    // left-right-above rule wins, giving 90 degrees and not the -90 of left-right-below. With no
    // neighbours the result equals that of left-above-below.
    const Case cases[] = {
        {"left right above", true, true, true, false, 90, 0, -0.4f},
        {"all four: the first case", true, true, true, true, 90, 0, -0.4f},
        {"left right below", true, true, false, true, -90, 0, 1},
        {"right above below", false, true, true, true, 180, -0.8f, 0.5f},
        {"left above below", true, false, true, true, 0, 0.8f, 0.5f},
        {"none", false, false, false, false, 0, 0.8f, 0.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        pack::LevelFixture map = plainMap();
        const int c = 8, r = 8;
        map.set(Layer::Info, c, r, tile::kRedPortal2);
        // Each side gets a different tile, so a plank, a slope and a stone block must count as
        // neighbours just as tile 3 does. Above is r - 1, since rows count downward.
        if (k.left) map.set(Layer::Items, c - 1, r, 3);
        if (k.right) map.set(Layer::Items, c + 1, r, tile::kPlank);
        if (k.above) map.set(Layer::Items, c, r - 1, tile::kSteepUpLeft);
        if (k.below) map.set(Layer::Items, c, r + 1, tile::kStoneBlock);
        GameScene* g = build(map);
        ASSERT_TRUE(g);
        ASSERT_EQ(g->portals->count(), 1);
        const eng::Sprite* p = g->portals->at(0);
        const float T = g->tileSize;
        EXPECT_EQ(p->rotation(), k.turn);
        // The portal hangs on the scene and not on the tile map, hence the one tile taken off x.
        // For column 8 with no neighbours this is 8.5 - 1 + 0.8 = 8.3 tiles; y for row 8 is 9.5 +
        // 0.5 = 10 tiles.
        EXPECT_NEAR(p->positionX(), (c + 0.5f) * T - T + k.dx * T, 1e-3);
        EXPECT_NEAR(p->positionY(), (17 - r + 0.5f) * T + k.dy * T, 1e-3);
        EXPECT_EQ(p->parent(), g);
        EXPECT_EQ(p->zOrder(), 5);
    }
}

TEST_F(LevelObjects, GuardianSwingsItsArm) {
    pack::LevelFixture map = plainMap(40);
    map.set(Layer::Info, 30, 15, tile::kGuardian);
    // The default level matters here: the same marker tile builds the wizard on level 64.
    GameScene* g = build(map, Try{});  // level 8
    ASSERT_TRUE(g);
    ASSERT_EQ(g->enemies->count(), 1);
    eng::Sprite* guardian = g->enemies->at(0);
    EXPECT_EQ(guardian->objKind, 14.f);
    EXPECT_FLOAT_EQ(guardian->objSpeed, 1.25f * g->unit);
    EXPECT_EQ(guardian->objPhase, 1.f);
    EXPECT_EQ(guardian->objFlag, 0);
    EXPECT_EQ(guardian->isFrameDisplayed(eng::FrameCache::shared().spriteFrameByName("Guardian_Idle.png")), true);
    ASSERT_TRUE(g->guardianArm);
    EXPECT_EQ(g->guardianArm->parent(), guardian);
    EXPECT_EQ(g->guardianArm->zOrder(), 2);
    const eng::Size size = guardian->contentSize();
    // The arm's place is a fraction of the guardian's own size, measured in the guardian's space
    // because the arm is its child. It therefore follows the picture's size instead of a fixed
    // pixel offset.
    EXPECT_EQ(g->guardianArm->position(), eng::Vec2(0.608f * size.width, 0.515f * size.height));
    EXPECT_EQ(g->guardianArm->anchorPoint(), eng::Vec2(0.68f, 0.73f));
    EXPECT_FLOAT_EQ(g->guardianArm->rotation(), 45.f);

    eng::HeadlessDriver driver;
    // This tick only starts the actions. Without it the checks below would each be read one frame
    // early in the swing.
    driver.step(1);   // the tick that starts the scene's actions
    driver.step(30);  // 0.5 s
    // Half a second takes the arm from 45 to -45 degrees and the next half second brings it back.
    // The last 15 frames reach the middle of a new swing, near 0, which shows that the motion
    // repeats.
    EXPECT_NEAR(g->guardianArm->rotation(), -45.f, 0.5f);
    driver.step(30);
    EXPECT_NEAR(g->guardianArm->rotation(), 45.f, 0.5f);
    driver.step(15);
    EXPECT_NEAR(g->guardianArm->rotation(), 0.f, 0.5f);
}

TEST_F(LevelObjects, LevelSixtyFoursWizardHasNoArm) {
    pack::LevelFixture map = plainMap(40, 198);
    // The same marker as for the guardian; the level alone turns it into the wizard.
    map.set(Layer::Info, 30, 20, tile::kGuardian);
    Try t;
    t.level = 64;
    GameScene* g = build(map, t);
    ASSERT_TRUE(g);
    ASSERT_EQ(g->enemies->count(), 1);
    eng::Sprite* wizard = g->enemies->at(0);
    EXPECT_TRUE(wizard->isFrameDisplayed(eng::FrameCache::shared().spriteFrameByName("Wizard_liftoff_0001.png")));
    EXPECT_EQ(wizard->objKind, 14.f);
    // Unlike the guardian, the wizard starts with no speed, with objFlag set and in phase 8. The
    // negative scaleX mirrors his picture.
    EXPECT_EQ(wizard->objSpeed, 0.f);
    EXPECT_EQ(wizard->objFlag, 1);
    EXPECT_EQ(wizard->objPhase, 8.f);
    EXPECT_EQ(wizard->scaleX(), -1.f);
    EXPECT_EQ(wizard->anchorPoint(), eng::Vec2(0.75f, 0.17f));
    // Both checks are needed: the scene's pointer must stay null, and no arm may hang on the
    // wizard unrecorded.
    EXPECT_EQ(g->guardianArm, nullptr);
    EXPECT_EQ(wizard->childCount(), 0);
}

TEST_F(LevelObjects, FortyCameraMarkersKeepThirty) {
    pack::LevelFixture map = plainMap(45);
    // One marker per column, with rows cycling through 2, 3 and 4 and the two kinds alternating,
    // so that a record mixed up with its neighbour shows in its point or its mode.
    for (int c = 0; c < 40; ++c)
        map.set(Layer::Info, c, 2 + c % 3, c % 2 ? tile::kCameraFollow : tile::kCameraEase);
    GameScene* g = build(map);
    ASSERT_TRUE(g);
    const float T = g->tileSize;
    for (int i = 0; i < 30; ++i) {
        const CameraMarker& m = g->cameraMarkers[i];
        EXPECT_TRUE(m.valid) << i;
        // The point is the middle of the cell's lower edge: column 0, row 2 gives 0.5 and 15
        // tiles. Even columns hold the ease kind, mode 0, and odd ones the follow kind, mode 1.
        EXPECT_EQ(m.point, eng::Vec2((i + 0.5f) * T, (17 - (2 + i % 3)) * T)) << i;
        EXPECT_EQ(m.mode, i % 2) << i;
    }
    // The sort's scratch record holds no marker.
    EXPECT_FALSE(g->cameraMarkers[30].valid);
    // One log line for each marker left out: 40 set, 30 kept.
    EXPECT_EQ(logged("Camera marker at column"), 10u) << logText();
    // The field after the table is untouched.
    EXPECT_EQ(g->cameraOffsetY, 0.f);
}

TEST_F(LevelObjects, TwoMarkersInOneColumnTopFirstAndTheFirstOneLeftOfThePlayerActive) {
    pack::LevelFixture map = plainMap();
    // The lower marker is set first, so the order found below comes from the build and not from
    // the order of setting.
    map.set(Layer::Info, 1, 9, tile::kCameraFollow);
    map.set(Layer::Info, 1, 4, tile::kCameraEase);
    map.set(Layer::Info, 12, 3, tile::kCameraEase);  // right of the player
    GameScene* g = build(map);
    ASSERT_TRUE(g);
    const float T = g->tileSize;
    // Row 4 becomes 17 - 4 = 13 tiles and row 9 becomes 8, so the upper marker holds the earlier
    // record.
    EXPECT_EQ(g->cameraMarkers[0].point.y, 13 * T);
    EXPECT_EQ(g->cameraMarkers[1].point.y, 8 * T);
    // The last record left of the player, walking down from the end.
    EXPECT_FALSE(g->cameraMarkers[0].active);
    // The walk from the end passes record 2, which is right of the player, and stops at record 1.
    // Record 0 is left of the player too but stays inactive, and the mode and target height come
    // from record 1.
    EXPECT_TRUE(g->cameraMarkers[1].active);
    EXPECT_FALSE(g->cameraMarkers[2].active);
    EXPECT_EQ(g->markerMode, 1);
    EXPECT_EQ(g->cameraTargetY, 8 * T);
}

TEST_F(LevelObjects, NoMarkerLeftOfThePlayerLeavesTheTargetAtZero) {
    pack::LevelFixture map = plainMap();
    // A follow marker has mode 1, so if it were wrongly made active the mode check below would
    // catch it as well as the target check.
    map.set(Layer::Info, 12, 3, tile::kCameraFollow);
    GameScene* g = build(map);
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->cameraMarkers[0].active);
    EXPECT_EQ(g->cameraTargetY, 0.f);
    EXPECT_EQ(g->markerMode, 0);
}

// One water body's pieces: surface bounds and place, the colour bands.
struct Body {
    int c, r;       // the leftmost surface cell
    // The depth includes the surface row: one surface row over two rows of deep water is 3.
    int w, d;       // in tiles
};

// Checks one body against the scene. Its gradient layers must lie next to each other in
// waterLayers from firstLayer on, so the caller has to advance that index by 5 for a body at least
// 3 deep and by 4 otherwise. A failed ASSERT leaves only this helper, not the calling test.
void expectBody(GameScene* g, const Body& b, int world, int firstLayer) {
    const float T = g->tileSize;
    const float H = g->tileMap->mapSize().height;
    Waves* surface = nullptr;
    for (const eng::Ptr<Waves>& s : *g->waterSurfaces)
        if (s->positionX() == b.c * T) surface = s.get();
    ASSERT_TRUE(surface) << "no body at column " << b.c;
    EXPECT_EQ(surface->bounds, eng::Rect(0, 0, b.w * T, b.d * T));
    // The upper edge of the surface row, as rows count from the top: row 4 of 18 gives 14 tiles.
    const float top = (H - b.r) * T;
    EXPECT_EQ(surface->position(), eng::Vec2(b.c * T, top));
    EXPECT_EQ(surface->parent(), g->tileMap);
    EXPECT_EQ(surface->dark, world == 5 || world == 8);

    // Bands bottom to top: deep (from 3 tiles), middle, top; then the two overlays.
    std::vector<eng::LayerGradient*> bands;
    const int count = b.d >= 3 ? 5 : 4;
    for (int i = 0; i < count; ++i) bands.push_back(g->waterLayers->at(firstLayer + i));
    for (eng::LayerGradient* l : bands) {
        EXPECT_EQ(l->parent(), g);
        // The layers belong to the scene while the surface belongs to the tile map, so the same
        // column lies one tile further left here, as with the portals.
        EXPECT_EQ(l->positionX(), b.c * T - T);
        EXPECT_EQ(l->contentSize().width, b.w * T);
        EXPECT_EQ(l->vector(), eng::Vec2(0, 1));
    }
    size_t i = 0;
    if (b.d >= 3) {
        eng::LayerGradient* deep = bands[i++];
        // The body splits into a top band of one tile, a middle band of a third of the depth
        // rounded down, and a deep band with the rest. Depth 9 gives 1, 3 and 5 tiles; depth 3
        // gives 1, 1 and 1.
        const float middle = std::floor(b.d / 3.f) * T;
        EXPECT_EQ(deep->zOrder(), -1);
        EXPECT_EQ(deep->positionY(), top - b.d * T);
        EXPECT_EQ(deep->contentSize().height, b.d * T - middle - T);
        EXPECT_EQ(bands[i]->contentSize().height, middle);
        EXPECT_EQ(bands[i]->positionY(), top - T - middle);
    } else {
        // With no deep band the middle one is a single tile at the bottom. At depth 2 it lies
        // under the top band; at depth 1 both cover the same row.
        EXPECT_EQ(bands[i]->contentSize().height, T);
        EXPECT_EQ(bands[i]->positionY(), top - b.d * T);
    }
    EXPECT_EQ(bands[i]->zOrder(), -1);
    ++i;
    EXPECT_EQ(bands[i]->positionY(), top - T);  // top band
    EXPECT_EQ(bands[i]->contentSize().height, T);
    EXPECT_EQ(bands[i]->endOpacity(), 0);
    ++i;
    // The light overlay hangs from the lower edge of the top row. At depth 3 it is 3.5 tiles high
    // and so reaches 1.5 tiles below the body's bottom; at depth 9 it is 6.5 tiles high and ends
    // inside the body.
    const float light = b.d * T / 2 + 2 * T;
    EXPECT_EQ(bands[i]->contentSize().height, light);
    EXPECT_EQ(bands[i]->positionY(), top - T - light);
    EXPECT_EQ(bands[i]->startColor(), eng::Color3B(220, 220, 220));
    EXPECT_EQ(bands[i]->zOrder(), 0);
    ++i;
    EXPECT_EQ(bands[i]->positionY(), top - T);
    EXPECT_EQ(bands[i]->startOpacity(), 60);
    EXPECT_EQ(bands[i]->zOrder(), 0);
}

TEST_F(LevelObjects, WaterBodies) {
    struct Case {
        const char* name;
        int level;  // its world picks colours and darkness
        // Worlds do not follow the level numbers in order: level 3 is in world 5 and level 33 in
        // world 8, the two that expectBody takes as dark.
        int world;
        int top;    // the picture's first row in the map (columns from 4)
        std::vector<std::string> rows;  // '~' surface, 'o' deep water
        std::vector<Body> bodies;       // cells relative to the picture
    };
    const Case cases[] = {
        {"five surface tiles over two deep rows", 1, 1, 3,
         {"........", "..~~~~~.", "..ooooo.", "..ooooo.", "........"}, {{2, 1, 5, 3}}},
        {"a lone surface tile", 9, 2, 3, {"........", "...~....", "........"}, {{3, 1, 1, 1}}},
        {"depth nine", 33, 8, 3,
         {".~~.....", ".oo.....", ".oo.....", ".oo.....", ".oo.....", ".oo.....", ".oo.....", ".oo.....", ".oo.....",
          "........"},
         {{1, 0, 2, 9}}},
        {"a column reaching the bottom", 3, 5, 14, {"........", "......~~", "......oo", "......oo"}, {{6, 1, 2, 3}}},
        {"two runs, depth two and one", 17, 3, 3, {"~.~~....", "o.......", "........"}, {{0, 0, 1, 2}, {2, 0, 2, 1}}},
        {"world 6 has none", 30, 6, 3, {"........", "..~~~...", "..ooo...", "........"}, {}},
    };
    pack::Legend legend;
    legend.set('~', Layer::Waterbridge, tile::kWaterSurface).set('o', Layer::Waterbridge, tile::kDeepWater);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        pack::LevelFixture map = plainMap(20, 18);
        map.paint(4, k.top, k.rows, legend);
        GameScene* g = build(map, onLevel(k.level));
        ASSERT_TRUE(g);
        EXPECT_EQ(g->world, k.world);
        ASSERT_EQ(g->waterSurfaces->count(), int(k.bodies.size()));
        int first = 0;
        // Taken by copy, because the cells are moved from the picture to the map: the first case's
        // (2,1) becomes column 6, row 4.
        for (Body b : k.bodies) {
            b.c += 4;
            b.r += k.top;
            expectBody(g, b, k.world, first);
            first += b.d >= 3 ? 5 : 4;
        }
        // The running index ends as the total, so a surplus layer fails here. For world 6 it is 0.
        EXPECT_EQ(g->waterLayers->count(), first);
    }
    // In world 6 the tiles are still drawn.
    EXPECT_EQ(GameScene::sharedInstance()->waterLayer->tileGIDAt(6, 4), 94u);
}

TEST_F(LevelObjects, SurfaceRunCutAtTwoHundredAndOneTiles) {
    pack::LevelFixture map(220, 18);
    // This map does not come from plainMap, so the ground and the start marker are set by hand.
    map.fill(Layer::Items, 0, 16, 220, 2, 3);
    map.set(Layer::Info, 3, 15, tile::kStart);
    // The run covers columns 5 to 209. The cut after 201 tiles leaves columns 206 to 209 over.
    map.fill(Layer::Waterbridge, 5, 10, 205, 1, tile::kWaterSurface);
    GameScene* g = build(map, onLevel(1));
    ASSERT_TRUE(g);
    // The cell after the cut has a surface tile to its left: no body of its own.
    ASSERT_EQ(g->waterSurfaces->count(), 1);
    EXPECT_EQ(g->waterSurfaces->at(0)->bounds.size.width, 201 * g->tileSize);
}

TEST_F(LevelObjects, IceRowsShowTheirEnds) {
    pack::LevelFixture map = plainMap(20);
    map.fill(Layer::Info, 2, 15, 1, 1, tile::kIce);   // 1
    map.fill(Layer::Info, 5, 15, 2, 1, tile::kIce);   // 2
    map.fill(Layer::Info, 10, 15, 3, 1, tile::kIce);  // 3
    GameScene* g = build(map);
    ASSERT_TRUE(g);
    std::vector<std::string> files;
    eng::TextureCache& cache = eng::TextureCache::shared();
    for (const eng::Ptr<eng::Sprite>& s : *g->mapObjects)
        if (s->objKind == 15) {
            // Pictures are told apart by their cached texture. A sprite with none of the three
            // adds no name, so the list comes out short and the comparison fails.
            for (const char* f : {"Eis-1.png", "Eis-2.png", "Eis-3.png"})
                if (s->texture() == cache.textureForName(f)) files.push_back(f);
            EXPECT_EQ(s->zOrder(), 3);
            EXPECT_EQ(s->positionY(), 2.5f * g->tileSize);  // Y base, cell row 15 of 18
        }
    // Rows of one, two and three tiles in turn: a lone tile shows Eis-1, as does a left end; Eis-3
    // is the right end and Eis-2 the middle.
    EXPECT_EQ(files, (std::vector<std::string>{"Eis-1.png", "Eis-1.png", "Eis-3.png", "Eis-1.png", "Eis-2.png",
                                               "Eis-3.png"}));
}

TEST_F(LevelObjects, MarkersAndWaterOnTheMapsEdgeReadNothingOutside) {
    const int W = 12, H = 18;
    pack::LevelFixture map(W, H);
    map.set(Layer::Info, 5, 10, tile::kStart);
    map.set(Layer::Info, 0, 5, tile::kRedPortal1);            // portal: left neighbour outside
    map.set(Layer::Info, W - 1, 0, tile::kBluePortal1);       // right and above outside
    map.set(Layer::Info, 3, H - 1, tile::kHeart);             // power-up: the cell below is outside
    map.set(Layer::Info, 0, 8, tile::kIce);                   // ice at both ends of a row
    map.set(Layer::Info, W - 1, 8, tile::kIce);
    map.set(Layer::Info, W - 1, H - 1, tile::kCameraFollow);  // marker in the last cell
    map.set(Layer::Info, 0, 0, tile::kGrass1);                // grass in the first
    map.fill(Layer::Waterbridge, W - 3, H - 2, 3, 1, tile::kWaterSurface);  // a run to the right edge
    // Deep water lies under the run's first column alone, yet the whole body is expected to be 2
    // tiles deep.
    map.set(Layer::Waterbridge, W - 3, H - 1, tile::kDeepWater);            // deep water to the bottom
    map.set(Layer::Waterbridge, 0, H - 1, tile::kWaterSurface);             // a lone tile in the corner
    GameScene* g = build(map, onLevel(2));
    ASSERT_TRUE(g);
    const float T = g->tileSize;
    ASSERT_EQ(g->portals->count(), 2);
    // Cells outside the map count as empty, so both portals keep the turn of the case without
    // neighbours.
    for (const eng::Ptr<eng::Sprite>& p : *g->portals) EXPECT_EQ(p->rotation(), 0.f);
    ASSERT_EQ(g->enemies->count(), 1);
    // With no cell below it the power-up is treated as lying in the open, not as hidden in a
    // block.
    EXPECT_EQ(g->enemies->at(0)->objPhase, -1.f);
    ASSERT_EQ(g->waterSurfaces->count(), 2);
    // Column order again puts the corner tile in column 0 first and the run from column 9 second.
    EXPECT_EQ(g->waterSurfaces->at(0)->bounds, eng::Rect(0, 0, T, T));
    EXPECT_EQ(g->waterSurfaces->at(1)->bounds, eng::Rect(0, 0, 3 * T, 2 * T));
    EXPECT_TRUE(g->cameraMarkers[0].valid);
    int ice = 0;
    for (const eng::Ptr<eng::Sprite>& s : *g->mapObjects)
        if (s->objKind == 15) {
            EXPECT_EQ(s->texture(), eng::TextureCache::shared().textureForName("Eis-1.png"));
            ++ice;
        }
    EXPECT_EQ(ice, 2);
}

}  // namespace
}  // namespace level_test
