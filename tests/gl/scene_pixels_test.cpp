// Scenes built from real nodes, stepped by the director and drawn by the
// renderer; pixels read back.
#include <gtest/gtest.h>

#include "eng/actions.h"
#include "eng/director.h"
#include "eng/headless.h"
#include "eng/layer.h"
#include "eng/scene.h"
#include "gl_fixture.h"

using namespace eng;
using namespace gltest;

namespace {

class ScenePixels : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        Director::reset();
        Director::instance().setWinSize(Size(kW, kH));
        scene = Scene::create();
        Director::instance().runWithScene(scene.get());
    }
    void TearDown() override {
        Director::reset();
        scene = nullptr;
        GlTest::TearDown();
    }
    void step(int ticks = 1) {
        driver.step(ticks);
        draw(driver.frame());
    }
    Ptr<Scene> scene;
    HeadlessDriver driver;
};

TEST_F(ScenePixels, ZOrderThenArrivalDecidesWhatIsOnTop) {
    scene->addChild(LayerColor::create({255, 0, 0, 255}, 40, 40), 1);
    scene->addChild(LayerColor::create({0, 255, 0, 255}, 60, 60), 0);  // later, but lower z
    Ptr<LayerColor> blue = LayerColor::create({0, 0, 255, 255}, 20, 20);
    blue->setPosition(30, 30);
    scene->addChild(blue, 1);  // same z as red, later: on top of it
    step();
    EXPECT_TRUE(near(pixel(5, 5), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(50, 50), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixel(35, 35), {0, 0, 255, 255}));
    EXPECT_TRUE(near(pixel(45, 45), {0, 0, 255, 255}));
}

TEST_F(ScenePixels, OpacityBlendsOverWhatIsBelow) {
    scene->addChild(LayerColor::create({0, 0, 255, 255}, kW, kH));
    Ptr<LayerColor> red = LayerColor::create({255, 0, 0, 255}, 30, 30);
    red->setOpacity(128);
    scene->addChild(red);
    step();
    EXPECT_TRUE(near(pixel(10, 10), {128, 0, 127, 255}));
    EXPECT_TRUE(near(pixel(40, 40), {0, 0, 255, 255}));
}

TEST_F(ScenePixels, GradientRunsFromStartAtTheBottomToEndAtTheTop) {
    scene->addChild(LayerGradient::create({255, 0, 0, 255}, {0, 0, 255, 255}));
    step();
    // Colours are interpolated to pixel centres.
    for (int y : {0, kH / 2, kH - 1}) {
        const float t = (float(y) + 0.5f) / float(kH);
        const int r = int(255.f * (1.f - t) + 0.5f), b = int(255.f * t + 0.5f);
        EXPECT_TRUE(near(pixel(kW / 2, y), {r, 0, b, 255})) << "row " << y;
    }
    EXPECT_TRUE(near(pixel(0, 0), pixel(kW - 1, 0)));
}

TEST_F(ScenePixels, ColourLayerFadeIsHalfWayAtHalfTime) {
    Ptr<LayerColor> white = LayerColor::create({255, 255, 255, 255}, kW, kH);
    white->setOpacity(0);
    scene->addChild(white);
    white->runAction(FadeTo::create(1.f, 255));
    // The first tick applies the start; 30 more of 1/60 s are half of it.
    step(31);
    const int op = white->opacity();
    EXPECT_NEAR(op, 128, 1);
    EXPECT_TRUE(near(pixel(kW / 2, kH / 2), {op, op, op, 255}));
    step(30);
    EXPECT_TRUE(near(pixel(kW / 2, kH / 2), {255, 255, 255, 255}));
}

}  // namespace
