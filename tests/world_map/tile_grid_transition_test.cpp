// The transition into a level, stepped through the director and drawn by the
// real renderer.
#include <cmath>
#include <vector>

#include "app/install_routes.h"
#include "app/scene_routes.h"
#include "eng/gl_renderer.h"
#include "eng/layer.h"
#include "eng/scene.h"
#include "map_fixture.h"
#include "platform/headless_gl.h"
#include "world_map/tile_grid_transition.h"

namespace {

// Ticks from the first tick of the transition: the swap at 0.6 s, the finish
// at 1.2 s (the incoming scene runs from the tick after).
constexpr int kSwapTick = 37;
constexpr int kFinishTick = 73;

class GridTest : public MapTest {
protected:
    // A running scene of one colour, and an incoming one of another.
    void stage(eng::Color4B outColor = {255, 0, 0, 255}, eng::Color4B inColor = {255, 255, 255, 255}) {
        out = eng::Scene::create();
        out->addChild(eng::LayerColor::create(outColor));
        in = eng::Scene::create();
        in->addChild(eng::LayerColor::create(inColor));
        eng::Director::instance().runWithScene(out.get());
        driver.step();
    }
    // Hands the transition to the director and runs its first tick.
    void start(const eng::Ptr<eng::Scene>& transition) {
        ASSERT_TRUE(transition);
        held = transition;
        eng::Director::instance().replaceScene(transition.get());
        driver.step();
        grid = dynamic_cast<TileGridTransition*>(eng::Director::instance().runningScene());
        ASSERT_NE(grid, nullptr);
    }
    std::vector<eng::Node*> squares() const {
        std::vector<eng::Node*> list;
        for (const eng::Ptr<eng::Node>& child : grid->children())
            if (child->zOrder() == 10) list.push_back(child.get());
        return list;
    }
    // The square whose lower-left corner is at design point (20c, 20r);
    // the squares are made column by column.
    eng::Node* square(int c, int r) const { return squares()[size_t(c * TileGridTransition::kRows + r)]; }
    eng::Node* timing() const { return grid->childByTag(TileGridTransition::kTimingLayerTag); }

    eng::Ptr<eng::Scene> out, in, held;
    TileGridTransition* grid = nullptr;
};

TEST_F(GridTest, LastsOnePointTwoSecondsWhateverItIsGivenAndSwapsAtHalfTime) {
    installSceneRoutes();
    const struct {
        const char* how;
        float duration;
    } cases[] = {{"the route into a level", -1.f}, {"0 s", 0.f}, {"5.5 s", 5.5f}, {"3 s", 3.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        stage();
        start(c.duration < 0.f ? scenes::intoLevel(in.get())
                               : eng::Ptr<eng::Scene>(TileGridTransition::create(c.duration, in.get(), {0, 0, 0})));
        EXPECT_EQ(grid->outScene(), out.get());
        EXPECT_FLOAT_EQ(grid->duration(), 1.2f);
        EXPECT_TRUE(in->isRunning());  // runs hidden from the start
        driver.step(kSwapTick - 2);
        EXPECT_FALSE(in->isVisible());
        EXPECT_TRUE(out->isVisible());
        driver.step();
        EXPECT_TRUE(in->isVisible());
        EXPECT_FALSE(out->isVisible());
        driver.step(kFinishTick - kSwapTick - 1);
        EXPECT_EQ(eng::Director::instance().runningScene(), grid);
        driver.step();
        EXPECT_TRUE(grid->isFinished());
        driver.step();
        EXPECT_EQ(eng::Director::instance().runningScene(), in.get());
        EXPECT_FALSE(out->isRunning());
        EXPECT_EQ(grid->childByTag(TileGridTransition::kTimingLayerTag), nullptr);
        eng::Director::reset();
    }
}

struct Tiling {
    float w, h;
    float squareW, squareH, rowStep;
};

void PrintTo(const Tiling& t, std::ostream* os) { *os << t.w << "x" << t.h; }

class GridTiling : public GridTest, public ::testing::WithParamInterface<Tiling> {};

TEST_P(GridTiling, SquaresTileTheWindowFromTheDesignGrid) {
    const Tiling t = GetParam();
    window(t.w, t.h);
    stage();
    start(TileGridTransition::create(0.f, in.get(), {0, 0, 0}));
    ASSERT_EQ(squares().size(), 384u);
    for (int c = 0; c < 24; ++c)
        for (int r = 0; r < 16; ++r) {
            const eng::Node* s = square(c, r);
            EXPECT_EQ(s->contentSize(), eng::Size(t.squareW, t.squareH)) << c << "," << r;
            EXPECT_FLOAT_EQ(s->position().x, c * t.squareW) << c << "," << r;
            EXPECT_FLOAT_EQ(s->position().y, r * t.rowStep) << c << "," << r;
        }
    // The last column and row end at the window's edges (or overlap, when low).
    EXPECT_FLOAT_EQ(square(23, 0)->position().x + t.squareW, t.w);
    EXPECT_FLOAT_EQ(square(0, 15)->position().y + t.rowStep, t.h);
    ASSERT_NE(timing(), nullptr);
    EXPECT_EQ(timing()->zOrder(), 2);
    EXPECT_EQ(timing()->contentSize(), eng::Size(t.w, t.h));
}

INSTANTIATE_TEST_SUITE_P(Windows, GridTiling,
                         ::testing::Values(Tiling{480, 320, 20, 20, 20}, Tiling{960, 640, 40, 40, 40},
                                           Tiling{360, 240, 15, 20, 15}));

TEST_F(GridTest, SquaresGrowOutwardsCoverTheSwapAndAreGoneAtTheFinish) {
    stage();
    start(TileGridTransition::create(0.f, in.get(), {0, 0, 0}));
    // After tick k the squares' clocks have run (k - 1) / 60 s.
    const struct {
        int c, r;
        int stillTick, growingTick;  // around the square's delay
    } delays[] = {
        {12, 8, 1, 2},    // its corner is the centre: at once
        {23, 15, 22, 24},  // 0.36 s
        {0, 0, 24, 26},    // 0.4 s
    };
    int tick = 1;
    while (tick < kFinishTick) {
        for (size_t i = 0; i < 3; ++i) {
            const auto& d = delays[i];
            if (tick == d.stillTick) {
                EXPECT_EQ(square(d.c, d.r)->scale(), 0.f) << d.c << "," << d.r;
            }
            if (tick == d.growingTick) {
                EXPECT_GT(square(d.c, d.r)->scale(), 0.f) << d.c << "," << d.r;
            }
        }
        EXPECT_EQ(timing()->opacity(), 0) << "tick " << tick;
        if (tick == kSwapTick)
            for (const eng::Node* s : squares()) {
                EXPECT_NEAR(s->scale(), 1.f, 1e-3f);
                EXPECT_GE(s->opacity(), 254);
            }
        driver.step();
        ++tick;
    }
    EXPECT_EQ(timing()->opacity(), 0);
    for (const eng::Node* s : squares()) {
        EXPECT_NEAR(s->scale(), 0.f, 1e-3f);
        EXPECT_LE(s->opacity(), 1);
    }
}

// At the swap the grid covers the whole window, drawn by the GL renderer.
class GridPixels : public GridTest, public ::testing::WithParamInterface<eng::Size> {
protected:
    void SetUp() override {
        GridTest::SetUp();
        const eng::Size win = GetParam();
        ASSERT_TRUE(gl.create(int(win.width), int(win.height))) << gl.error();
        ASSERT_TRUE(renderer.init()) << renderer.lastError();
        renderer.setFrameSize(int(win.width), int(win.height));
        window(win.width, win.height);
    }
    void TearDown() override {
        eng::Director::reset();
        out = in = held = nullptr;
        renderer.shutdown();
        gl.destroy();
        GridTest::TearDown();
    }
    // Pixels of the last frame whose colour is not black (within 2 levels).
    int notBlack() {
        renderer.render(driver.frame());
        const std::vector<uint8_t> px = renderer.readFrame();
        int n = 0;
        for (size_t i = 0; i + 3 < px.size(); i += 4) n += px[i] > 2 || px[i + 1] > 2 || px[i + 2] > 2;
        return n;
    }
    mb::HeadlessGl gl;
    eng::GlRenderer renderer;
};

TEST_P(GridPixels, TheWholeWindowIsBlackAtTheSwap) {
    const eng::Size win = GetParam();
    stage();
    start(TileGridTransition::create(0.f, in.get(), {0, 0, 0}));
    EXPECT_EQ(notBlack(), int(win.width * win.height));  // the red scene, no square grown yet
    driver.step(kSwapTick - 1);
    ASSERT_TRUE(in->isVisible());
    EXPECT_EQ(notBlack(), 0);
    driver.step(kFinishTick - kSwapTick + 1);
    ASSERT_EQ(eng::Director::instance().runningScene(), in.get());
    EXPECT_EQ(notBlack(), int(win.width * win.height));  // the white level
}

INSTANTIATE_TEST_SUITE_P(Windows, GridPixels, ::testing::Values(eng::Size(480, 320), eng::Size(960, 640)),
                         [](const ::testing::TestParamInfo<eng::Size>& i) {
                             return std::to_string(int(i.param.width)) + "x" + std::to_string(int(i.param.height));
                         });

}  // namespace
