// Culling and the graphics level: each node set's window, at its strict
// edges; the guardian unseen before its fight and seen all through it; the
// graphics levels 1 to 4 (what shows, the water surfaces, and a frame that
// draws each of the level's sheets in one call, through the GL renderer).
#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "eng/gl_renderer.h"
#include "eng/render_queue.h"
#include "level/objects/object_record.h"
#include "platform/headless_gl.h"
#include "play_fixture.h"

namespace {

using pack::Layer;
using play_test::PlayTest;
namespace tile = level::tile;

// One of each culled kind, away from the start.
pack::LevelFixture everyKind() {
    // Columns 30 and up lie well right of the start, and each cell makes its own kind of node, so
    // index 0 of each container in the game is the node placed here.
    pack::LevelFixture map = play_test::wideMap({"..S......."});
    map.set(Layer::Info, 30, 10, tile::kCoin);
    map.set(Layer::Info, 32, 15, tile::kGrass1);
    map.set(Layer::Info, 34, 12, tile::kRedPortal1);
    map.set(Layer::Info, 36, 15, tile::kSmallFry);
    map.set(Layer::Info, 38, 8, tile::kPlatformAcross);
    // Rows count downward: one row of surface, four cells wide, lies on two rows of deep water,
    // which gives both a water surface and a water layer to test.
    map.fill(Layer::Waterbridge, 40, 13, 4, 1, tile::kWaterSurface);
    map.fill(Layer::Waterbridge, 40, 14, 4, 2, tile::kDeepWater);
    return map;
}

// 640 x 400: the layer's scale 1.25 leaves whole-pixel margins, 64 across
// and -80 up, so every edge is exact.
play_test::Try marginWindow() {
    // At scale 1.25 the window shows 640 / 1.25 = 512 across; half of the missing 128 is the 64.
    // Up, 400 - 400 / 1.25 = 80 gives the size of the vertical offset.
    return play_test::inWindow(640, 400);
}

// The culled node sets. Each value selects a node in `nodeOf` and a window formula in the test, so
// a new value needs an entry in both, and in `onMap` if its nodes are children of the map.
enum class Set {
    GoalRainbow,
    StartRainbow,
    WaterSurface,
    MapObject,
    Decoration,
    Portal,
    Enemy,
    Platform,
    WaterLayer
};
// The side of the window the node is moved to; it also decides which coordinate varies and which
// direction counts as inward.
enum class Edge { Left, Right, Bottom, Top };

// One side of one set's window. The two rainbows have a single tested side each, and their
// formulas do not look at `edge`, so a case must pair the goal with Right and the start with Left.
struct EdgeCase {
    const char* name;
    Set set;
    Edge edge;
    bool seenOnTheEdge;  // the comparison there is not strict
};

// Plays a level holding one node of each set and moves that node across a window edge by hand, so
// the result depends on the culling comparison alone.
class CullingEdges : public PlayTest, public ::testing::WithParamInterface<EdgeCase> {
protected:
    eng::Node* nodeOf(Set s) const {
        switch (s) {
            case Set::GoalRainbow:
                return g->goalRainbow;
            case Set::StartRainbow:
                return g->startRainbow;
            case Set::WaterSurface:
                return g->waterSurfaces->at(0);
            case Set::MapObject:
                return g->mapObjects->at(0);
            case Set::Decoration:
                return g->decorations->at(0);
            case Set::Portal:
                return g->portals->at(0);
            case Set::Enemy:
                return g->enemies->at(0);
            case Set::Platform:
                return g->platforms->at(0);
            case Set::WaterLayer:
                return g->waterLayers->at(0);
        }
        // Every enumerator returns above; this line only gives the function a value on its
        // remaining path.
        return nullptr;
    }
    // These sets are placed in the map's coordinates, the others directly in the window's. The
    // test subtracts the map's position for the former, or their nodes would land away from the
    // edge by the map's scroll.
    static bool onMap(Set s) { return s == Set::WaterSurface || s == Set::MapObject || s == Set::Decoration; }
};

// Works out the edge separately from the game, then tries three positions: on it, one pixel inside
// and one pixel outside.
TEST_P(CullingEdges, HidesExactlyOutsideTheWindow) {
    const EdgeCase& c = GetParam();
    ASSERT_TRUE(play(everyKind(), marginWindow()));
    const float W = g->winWidth, H = g->winHeight, zx = g->zoomOffsetX, zy = g->zoomOffsetY;
    // The edges below are compared exactly, which needs whole-pixel margins; a changed window
    // setup stops the test here instead of failing at some edge.
    ASSERT_EQ(zx, 64.f);
    ASSERT_EQ(zy, -80.f);
    eng::Node* n = nodeOf(c.set);
    // A water surface keeps its extent in `bounds`, so its width is read from there and not from
    // the content size.
    const float w =
        c.set == Set::WaterSurface ? g->waterSurfaces->at(0)->bounds.size.width : n->contentSize().width;
    const float h = n->contentSize().height;
    // The window's edges for the set; the water's surface and layers and the
    // rainbows have no vertical bound, the portals a whole width as margin.
    const float half = w / 2.f;
    float edge = 0.f;
    bool across = c.edge == Edge::Left || c.edge == Edge::Right;
    switch (c.set) {
        case Set::GoalRainbow:
            // Positions of centred nodes are half a width beyond the visible side when the last
            // pixel leaves. With W = 640, a width of 32 and zx = 64 this is 640 + 16 - 64 = 592.
            edge = W + half - zx;
            break;
        case Set::StartRainbow:
            edge = zx - half;
            break;
        case Set::WaterSurface:
        case Set::WaterLayer:
            // Water is positioned by its left end, hence a whole width on the left and none on the
            // right: 128 wide, it leaves at 64 - 128 = -64 and at 640 - 64 = 576.
            edge = c.edge == Edge::Left ? zx - w : W - zx;
            break;
        case Set::Portal:
            edge = c.edge == Edge::Left ? zx - w : W + w - zx;
            break;
        default:
            if (c.edge == Edge::Left) edge = zx - half;
            if (c.edge == Edge::Right) edge = W + half - zx;
            if (c.edge == Edge::Bottom) edge = zy - h / 2.f;
            // Enemies take the window's width as their upper bound, other sets one and a half
            // heights. With W = 640, H = 400, h = 32 and zy = -80 that is 640 + 16 + 80 = 736
            // against 600 + 16 + 80 = 696.
            if (c.edge == Edge::Top) edge = (c.set == Set::Enemy ? W : 1.5f * H) + h / 2.f - zy;
    }
    const float inward = c.edge == Edge::Left || c.edge == Edge::Bottom ? 1.f : -1.f;
    const eng::Vec2 offset = onMap(c.set) ? g->tileMap->position() : eng::Vec2();
    // The other coordinate well inside.
    const eng::Vec2 middle(W / 2.f, H / 2.f);
    // Calls the culling directly, without a step, so neither the node's own movement nor the
    // camera's can shift it off the tested pixel.
    auto seenAt = [&](float v) {
        eng::Vec2 p = across ? eng::Vec2(v, middle.y) : eng::Vec2(middle.x, v);
        n->setPosition(p - offset);
        g->checkVisibility();
        return n->isVisible();
    };
    // The order also shows the flag being switched both ways: where the edge itself is hidden, the
    // pixel inside must show the node again before the pixel outside hides it.
    EXPECT_EQ(seenAt(edge), c.seenOnTheEdge) << "on the edge " << edge;
    EXPECT_TRUE(seenAt(edge + inward)) << "a pixel inside";
    EXPECT_FALSE(seenAt(edge - inward)) << "a pixel outside";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Sets, CullingEdges,
    ::testing::Values(EdgeCase{"goal_rainbow_right", Set::GoalRainbow, Edge::Right, false},
                      EdgeCase{"start_rainbow_left", Set::StartRainbow, Edge::Left, true},
                      EdgeCase{"water_surface_left", Set::WaterSurface, Edge::Left, false},
                      EdgeCase{"water_surface_right", Set::WaterSurface, Edge::Right, false},
                      EdgeCase{"map_object_left", Set::MapObject, Edge::Left, false},
                      EdgeCase{"map_object_right", Set::MapObject, Edge::Right, false},
                      EdgeCase{"map_object_bottom", Set::MapObject, Edge::Bottom, false},
                      EdgeCase{"map_object_top", Set::MapObject, Edge::Top, false},
                      EdgeCase{"decoration_left", Set::Decoration, Edge::Left, false},
                      EdgeCase{"decoration_right", Set::Decoration, Edge::Right, false},
                      EdgeCase{"portal_left", Set::Portal, Edge::Left, false},
                      EdgeCase{"portal_right", Set::Portal, Edge::Right, false},
                      EdgeCase{"enemy_left", Set::Enemy, Edge::Left, false},
                      EdgeCase{"enemy_right", Set::Enemy, Edge::Right, false},
                      EdgeCase{"enemy_bottom", Set::Enemy, Edge::Bottom, false},
                      EdgeCase{"enemy_top_by_the_width", Set::Enemy, Edge::Top, false},
                      EdgeCase{"platform_left", Set::Platform, Edge::Left, false},
                      EdgeCase{"platform_top", Set::Platform, Edge::Top, false},
                      EdgeCase{"water_layer_left", Set::WaterLayer, Edge::Left, false},
                      EdgeCase{"water_layer_right", Set::WaterLayer, Edge::Right, false}),
    [](const ::testing::TestParamInfo<EdgeCase>& i) { return std::string(i.param.name); });
// clang-format on

TEST_F(PlayTest, UnboundedSidesNeverHide) {
    // Each node is put far beyond a side on which its set has no bound, while its other
    // coordinate, where that is bounded, stays inside the window.
    ASSERT_TRUE(play(everyKind()));
    // The goal rainbow far left, the start rainbow far right, a decoration
    // and the water high above the window.
    g->goalRainbow->setPositionX(-9000.f);
    g->startRainbow->setPositionX(9000.f);
    eng::Node* grass = g->decorations->at(0);
    // Decorations are children of the map, so the wanted window position (240, 5000) is converted;
    // the water layer below takes window coordinates as they are.
    grass->setPosition(eng::Vec2(240.f, 5000.f) - g->tileMap->position());
    eng::Node* layer = g->waterLayers->at(0);
    layer->setPosition(200.f, 5000.f);
    g->checkVisibility();
    EXPECT_TRUE(g->goalRainbow->isVisible());
    EXPECT_TRUE(g->startRainbow->isVisible());
    EXPECT_TRUE(grass->isVisible());
    EXPECT_TRUE(layer->isVisible());
    // Each water surface learns where the map is.
    EXPECT_EQ(g->waterSurfaces->at(0)->mapOffset, g->tileMap->position());
}

TEST_F(PlayTest, TheGuardianIsUnseenBeforeItsFightAndSeenThroughIt) {
    pack::LevelFixture map = play_test::wideMap({"..S......."});
    map.set(Layer::Info, 8, 15, tile::kGuardian);  // in view at the start
    ASSERT_TRUE(play(map, play_test::playTry(8)));
    eng::Sprite* guardian = g->enemies->at(0);
    ASSERT_EQ(guardian->objKind, level::obj::enemy::kGuardian);
    step();
    EXPECT_FALSE(guardian->isVisible());
    // Set by hand, so that the flag alone changes between the two checks. At x = -5000 the
    // ordinary enemy window would hide the guardian, so being visible proves that the window is
    // not applied during the fight.
    g->bossFightStarted = true;
    guardian->setPositionX(-5000.f);
    step();
    EXPECT_TRUE(guardian->isVisible());
}

// ---- the graphics level ------------------------------------------------------------------

struct GraphicsCase {
    // The level to play at, then whether the backgrounds, the clouds and at least some decorations
    // are expected to show.
    int level;
    bool backgrounds, clouds, decorations;
};

class GraphicsLevel : public PlayTest, public ::testing::WithParamInterface<GraphicsCase> {
protected:
    // The frame of the last step drawn through the GL renderer: calls per texture.
    std::map<const eng::Texture*, int> drawCallsPerSheet(uint32_t* total) {
        // Declared before the renderer, so the context outlives it when the function returns.
        mb::HeadlessGl gl;
        eng::GlRenderer renderer;
        std::map<const eng::Texture*, int> calls;
        // A failure is recorded without leaving the test; the empty map is returned and `total`
        // stays untouched, so the caller's zero makes its own assertion stop there.
        if (!gl.create(480, 320) || !renderer.init()) {
            ADD_FAILURE() << gl.error() << renderer.lastError();
            return calls;
        }
        renderer.setFrameSize(480, 320);
        renderer.render(driver.frame());
        *total = renderer.stats().drawCalls;
        // Counts the frame's textured quad commands, while `total` comes from the renderer. A
        // sheet whose sprites were split by another texture in between would appear here with 2.
        for (const eng::DrawCommand& c : driver.frame().commands())
            if (c.type == eng::DrawCommand::Type::Quads && c.texture) ++calls[c.texture];
        renderer.shutdown();
        return calls;
    }
};

// Runs a crowded level long enough to have many kinds of sprites in view, checks what the graphics
// level shows, then counts the draw calls of that same last frame.
TEST_P(GraphicsLevel, ShowsWhatItsLevelKeepsAndDrawsEachLevelSheetOnce) {
    const GraphicsCase& c = GetParam();
    play_test::Try t = play_test::playTry();
    t.graphicsLevel = c.level;
    ASSERT_TRUE(play(pack::crowdedLevel(), t));
    steerRight();
    step(300);  // past the first pool

    EXPECT_EQ(g->performanceLevel, c.level);
    // The default 0 is none of the tested levels, so a setting that was never stored fails the
    // comparison.
    EXPECT_EQ(eng::Settings::shared().getInt("performanceLevel", 0), c.level);
    EXPECT_EQ(g->background1->isVisible(), c.backgrounds);
    EXPECT_EQ(g->background2->isVisible(), c.backgrounds);
    ASSERT_GT(g->clouds->count(), 0);
    for (const eng::Ptr<eng::Sprite>& cloud : *g->clouds) EXPECT_EQ(cloud->isVisible(), c.clouds);
    int shownDecorations = 0;
    for (const eng::Ptr<eng::Sprite>& d : *g->decorations) shownDecorations += d->isVisible() ? 1 : 0;
    EXPECT_EQ(shownDecorations > 0, c.decorations);
    // Strictly fewer than all: at level 1 none are shown, and at the higher levels those outside
    // the window must be missing.
    EXPECT_LT(shownDecorations, g->decorations->count()) << "culled, but at level 1 all hidden";
    for (const eng::Ptr<Waves>& w : *g->waterSurfaces) EXPECT_EQ(w->graphicsLevel, c.level);

    uint32_t total = 0;
    const std::map<const eng::Texture*, int> calls = drawCallsPerSheet(&total);
    ASSERT_GT(total, 0u);
    int batchSheets = 0;
    for (eng::SpriteBatch* b :
         {g->costumeBatch, g->enemyBatch, g->itemBlockBatch, g->stoneBatch1, g->stoneBatch2, g->stoneBatch3,
          g->clockBatch, g->jumpHigherBatch, g->runFasterBatch, g->invulnerableBatch, g->coinBatch,
          g->coneBatch, g->potBatch, g->flagBatch, g->dustBatch}) {
        // A batch with nothing in this frame has no entry and is passed over; the minimum after
        // the loop keeps the check from succeeding with hardly any sheets looked at.
        auto it = calls.find(b->texture());
        if (it == calls.end()) continue;
        ++batchSheets;
        EXPECT_EQ(it->second, 1) << b->texture()->source();
    }
    EXPECT_GE(batchSheets, 6) << "coins, cones, blocks, enemies, power-ups and the player in view";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Levels, GraphicsLevel,
                         ::testing::Values(GraphicsCase{1, false, false, false}, GraphicsCase{2, false, true, true},
                                           GraphicsCase{3, true, true, true}, GraphicsCase{4, true, true, true}),
                         [](const ::testing::TestParamInfo<GraphicsCase>& i) {
                             return "level" + std::to_string(i.param.level);
                         });
// clang-format on

TEST_F(PlayTest, ALevelTheGameDoesNotKnowIsKeptButChangesNoLooks) {
    // Starting from level 2, whose looks are distinctive: clouds on, backgrounds off. Both must
    // survive the change to level 0.
    play_test::Try t = play_test::playTry();
    t.graphicsLevel = 2;
    ASSERT_TRUE(play(everyKind(), t));
    g->setPerformanceLevel(0);
    EXPECT_EQ(g->performanceLevel, 0);
    // The default here is -1, since 0 is the value expected and a missing setting must not pass
    // for it.
    EXPECT_EQ(eng::Settings::shared().getInt("performanceLevel", -1), 0);
    // The number itself is still handed on to the water surfaces, even though backgrounds and
    // clouds stay as they were.
    EXPECT_EQ(g->waterSurfaces->at(0)->graphicsLevel, 0);
    EXPECT_FALSE(g->background1->isVisible());
    EXPECT_TRUE(g->clouds->at(0)->isVisible());
}

TEST_F(PlayTest, FromLevelOneToThreeDecorationsComeBackAndAreCulledAgain) {
    play_test::Try t = play_test::playTry();
    t.graphicsLevel = 1;
    ASSERT_TRUE(play(everyKind(), t));
    eng::Node* grass = g->decorations->at(0);
    step();
    EXPECT_FALSE(grass->isVisible());
    // Takes effect at once, before any step: decorations are made visible without regard to the
    // window, so even this one far off screen shows until the next culling.
    g->setPerformanceLevel(3);
    EXPECT_TRUE(grass->isVisible());
    EXPECT_TRUE(g->background1->isVisible());
    step();
    EXPECT_FALSE(grass->isVisible()) << "off screen (column 32), culled from the next frame on";
}

}  // namespace
