/*
 * Checks what layers draw by running a whole frame and reading the resulting quads. Each test adds
 * layers to the running scene, then calls frame(), which steps the driver once and hands back its
 * render queue. The tree is drawn as it stands at that step, so changes have to be made before the
 * call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "eng/director.h"
#include "eng/layer.h"
#include "eng/render_queue.h"

using namespace eng;

namespace {

class LayerTest : public EngineTest {
public:
    // Returns a reference to the driver's own queue, so callers may bind to its quads directly; a
    // queue returned by value would be gone by the time they are read.
    const RenderQueue& frame() {
        driver.step();
        return driver.frame();
    }
};

}  // namespace

TEST_F(LayerTest, ColourLayerDrawsOneSolidQuadWithItsColourAndOpacity) {
    // The pause shade: black at alpha 175, then opacity 150.
    Ptr<LayerColor> shade = LayerColor::create(Color4B(0, 0, 0, 175));
    EXPECT_EQ(shade->contentSize(), Size(480, 320));
    EXPECT_EQ(shade->opacity(), 175);
    // Replaces the alpha of 175 and does not multiply with it: 150 comes out, not 175 x 150 / 255,
    // about 103.
    shade->setOpacity(150);
    Ptr<LayerColor> band = LayerColor::create(Color4B(10, 20, 30, 255), 100, 50);
    band->setPosition(40, 60);
    // The z orders -1 and 1 fix the order of the quads read below.
    scene->addChild(shade, -1);
    scene->addChild(band, 1);
    const RenderQueue& q = frame();
    ASSERT_EQ(q.commands().size(), 1u);  // same state: merged
    EXPECT_EQ(q.commands()[0].shader, ShaderKind::Solid);
    EXPECT_EQ(q.commands()[0].texture, nullptr);
    ASSERT_EQ(q.quads().size(), 2u);
    const Quad& s = q.quads()[0];
    EXPECT_EQ(s.bl.color, Color4B(0, 0, 0, 150));
    EXPECT_EQ(Vec2(s.tr.x, s.tr.y), Vec2(480, 320));
    const Quad& b = q.quads()[1];
    EXPECT_EQ(b.tr.color, Color4B(10, 20, 30, 255));
    EXPECT_EQ(Vec2(b.bl.x, b.bl.y), Vec2(40, 60));
    EXPECT_EQ(Vec2(b.tr.x, b.tr.y), Vec2(140, 110));
}

TEST_F(LayerTest, GradientVectorPointsFromTheStartColourToTheEnd) {
    struct Case {
        Vec2 vector;
        Color4B bl, br, tl, tr;
    };
    const Color4B s(255, 0, 0, 255), e(0, 0, 255, 55);
    // Half way between the two: 127.5 rounds up to 128, and the alpha is (255 + 55) / 2 = 155.
    const Color4B mid(128, 0, 128, 155);
    const Case cases[] = {
        {{0, 1}, s, s, e, e},     // start at the bottom edge
        {{0, -1}, e, e, s, s},
        {{1, 0}, s, e, s, e},
        {{1, 1}, s, mid, mid, e},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vector.x << "," << c.vector.y);
        // Without this the earlier case's quad would be drawn too.
        scene->removeAllChildren();
        Ptr<LayerGradient> g = LayerGradient::create(s, e, c.vector);
        scene->addChild(g);
        const RenderQueue& q = frame();
        ASSERT_EQ(q.quads().size(), 1u);
        const Quad& quad = q.quads()[0];
        EXPECT_EQ(quad.bl.color, c.bl);
        EXPECT_EQ(quad.br.color, c.br);
        EXPECT_EQ(quad.tl.color, c.tl);
        EXPECT_EQ(quad.tr.color, c.tr);
    }
    EXPECT_EQ(LayerGradient::create(s, e)->vector(), Vec2(0, 1));
}

TEST_F(LayerTest, ChildrenDrawBelowZeroFirstThenTheNodeThenTheRestAndHiddenSubtreesNot) {
    auto layer = [](uint8_t r) { return LayerColor::create(Color4B(r, 0, 0, 255), 10, 10); };
    Ptr<LayerColor> parent = layer(1);
    parent->addChild(layer(2), 1);
    parent->addChild(layer(3), -1);
    parent->addChild(layer(4), 0);
    Ptr<LayerColor> hidden = layer(5);
    hidden->addChild(layer(6));
    hidden->setVisible(false);
    parent->addChild(hidden, -2);
    scene->addChild(parent);
    std::vector<int> order;
    for (const Quad& q : frame().quads()) order.push_back(q.bl.color.r);
    // The layer at -2 is hidden and takes its child with it; -1 comes before the parent itself, 0
    // and 1 after it.
    EXPECT_EQ(order, (std::vector<int>{3, 1, 4, 2}));
}

TEST_F(LayerTest, DrawnCornersFollowTheWholeTransformChain) {
    // The numbers below need an 800 x 480 window, so the fixture's scene gives way to one made
    // after the reset.
    Director::reset();
    Director::instance().setWinSize(Size(800, 480));
    scene = Scene::create();
    Director::instance().runWithScene(scene.get());
    Ptr<Layer> level = Layer::create();
    level->setScale(1.5f);
    scene->addChild(level);
    Ptr<LayerColor> box = LayerColor::create(Color4B(1, 2, 3, 255), 20, 10);
    box->setPosition(400, 240);  // the window centre in layer space
    level->addChild(box);
    const Quad& q = frame().quads().at(0);
    // The layer scales about its centre (400,240), so the corner placed there stays. The opposite
    // one lies 20 x 1.5 = 30 to the right and 10 x 1.5 = 15 up.
    EXPECT_NEAR(q.bl.x, 400, 1e-3);
    EXPECT_NEAR(q.bl.y, 240, 1e-3);
    EXPECT_NEAR(q.tr.x, 430, 1e-3);
    EXPECT_NEAR(q.tr.y, 255, 1e-3);
}
