// Scenes built from real nodes, stepped by the director and drawn by the
// renderer; pixels read back.
#include <gtest/gtest.h>

#include "eng/actions.h"
#include "eng/director.h"
#include "eng/headless.h"
#include "eng/layer.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "gl_fixture.h"

using namespace eng;
using namespace gltest;

namespace {

// Renders small scenes into a GL target and compares chosen pixels with colours worked out by
// hand. Each test adds nodes to the scene that SetUp hands to the director, calls step() to
// advance time and draw, and then reads pixels. The reads mean nothing before step(), since adding
// a node draws nothing. Coordinates count from the bottom-left, and the window has the size kW by
// kH that the tests measure against, so one scene unit is one pixel.
class ScenePixels : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        Director::reset();
        Director::instance().setWinSize(Size(kW, kH));
        scene = Scene::create();
        Director::instance().runWithScene(scene.get());
    }
    // Undoes SetUp in reverse: the director and the fixture let go of the scene while the base
    // class's GL set-up still stands.
    void TearDown() override {
        Director::reset();
        scene = nullptr;
        GlTest::TearDown();
    }
    // Draws once, after the last tick, so the pixels show only the final state however many ticks
    // are asked for.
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
    // At (5, 5) red wins over green although it was added first. Blue covers 30..49 each way, so
    // (50, 50) is just past it and shows green, (35, 35) lies in all three layers, and (45, 45) is
    // in blue and green only.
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
    // 128 / 255 is about 0.502, so red gives 128 and the blue below keeps 255 - 128 = 127.
    EXPECT_TRUE(near(pixel(10, 10), {128, 0, 127, 255}));
    EXPECT_TRUE(near(pixel(40, 40), {0, 0, 255, 255}));
}

TEST_F(ScenePixels, GradientRunsFromStartAtTheBottomToEndAtTheTop) {
    scene->addChild(LayerGradient::create({255, 0, 0, 255}, {0, 0, 255, 255}));
    step();
    // Colours are interpolated to pixel centres.
    for (int y : {0, kH / 2, kH - 1}) {
        const float t = (float(y) + 0.5f) / float(kH);
        // Adding 0.5 before the cast rounds to nearest, where a bare cast would cut off the
        // fraction.
        const int r = int(255.f * (1.f - t) + 0.5f), b = int(255.f * t + 0.5f);
        EXPECT_TRUE(near(pixel(kW / 2, y), {r, 0, b, 255})) << "row " << y;
    }
    // Both ends of the bottom row match, so the colour changes only with height.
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
    // Half of 255 is 127.5, hence the tolerance of 1. White over black shows the opacity itself in
    // each channel, so the pixel is checked against the value the node reports.
    EXPECT_NEAR(op, 128, 1);
    EXPECT_TRUE(near(pixel(kW / 2, kH / 2), {op, op, op, 255}));
    // That makes 61 ticks: the starting one and 60 more, the full second.
    step(30);
    EXPECT_TRUE(near(pixel(kW / 2, kH / 2), {255, 255, 255, 255}));
}

// The position is the sprite's centre. Callers may pass a temporary texture, so the sprite has to
// keep it alive until the draw.
Ptr<Sprite> addSprite(Scene* scene, Ptr<Texture> t, Vec2 at, int z = 0) {
    Ptr<Sprite> s = Sprite::createWithTexture(t.get());
    s->setPosition(at);
    scene->addChild(s, z);
    return s;
}

TEST_F(ScenePixels, RedSpriteCoversItsPlace) {
    // 10 x 6 around its centre at (30, 20): x 25..34, y 17..22.
    addSprite(scene.get(), solidTexture(10, 6, {255, 0, 0, 255}), {30, 20});
    step();
    // Two opposite corners and the centre are inside; the next four points lie one pixel beyond
    // the left, right, bottom and top edges.
    for (auto p : {std::pair{25, 17}, {34, 22}, {30, 20}}) EXPECT_TRUE(near(pixel(p.first, p.second), {255, 0, 0, 255}));
    for (auto p : {std::pair{24, 20}, {35, 20}, {30, 16}, {30, 23}}) EXPECT_TRUE(near(pixel(p.first, p.second), {0, 0, 0, 255}));
}

TEST_F(ScenePixels, SpritesOfOneTextureShareADrawAndZOrderHolds) {
    Ptr<Texture> red = solidTexture(8, 8, {255, 0, 0, 255});
    addSprite(scene.get(), red, {20, 20}, 2);
    addSprite(scene.get(), red, {60, 20}, 2);
    addSprite(scene.get(), solidTexture(8, 8, {0, 0, 255, 255}), {23, 23}, 1);  // later, below
    step();
    // Red covers 16..23 and blue 19..26 each way, so (22, 22) is in both and (26, 26) in blue
    // alone.
    EXPECT_TRUE(near(pixel(22, 22), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(26, 26), {0, 0, 255, 255}));
    EXPECT_TRUE(near(pixel(60, 20), {255, 0, 0, 255}));
    // In z order blue comes first and the two reds follow each other, so three sprites need two
    // draws.
    EXPECT_EQ(renderer.stats().drawCalls, 2u);
}

TEST_F(ScenePixels, TintAndOpacityMultiplyTheTexture) {
    Ptr<Texture> white = solidTexture(10, 10, {255, 255, 255, 255});
    addSprite(scene.get(), white, {10, 10})->setColor({255, 128, 0});
    Ptr<Sprite> faint = addSprite(scene.get(), white, {30, 10});
    faint->setColor({255, 128, 0});
    faint->setOpacity(64);
    step();
    EXPECT_TRUE(near(pixel(10, 10), {255, 128, 0, 255}));
    // 64 / 255 is about 0.251, which takes 255 to 64 and 128 to 32 over black.
    EXPECT_TRUE(near(pixel(30, 10), {64, 32, 0, 255}));
}

TEST_F(ScenePixels, BackdropBlendWritesTheSpriteAsItIs) {
    scene->addChild(LayerColor::create({0, 0, 255, 255}));
    Ptr<Sprite> s = addSprite(scene.get(), solidTexture(10, 10, {255, 0, 0, 128}), {20, 20});
    Ptr<Sprite> blended = addSprite(scene.get(), solidTexture(10, 10, {255, 0, 0, 128}), {40, 20});
    s->setBlendFunc(kBlendOpaque);
    step();
    // The opaque blend replaces the backdrop, alpha included, so 128 stays in the target; the same
    // texture blended normally mixes with the blue instead.
    EXPECT_TRUE(near(pixel(20, 20), {255, 0, 0, 128}, 2, true));
    EXPECT_TRUE(near(pixel(40, 20), {128, 0, 127, 255}));
}

TEST_F(ScenePixels, RotatedAndTrimmedFramesShowUpright) {
    // A 3 x 2 picture stored turned 90 degrees clockwise (2 x 3): its
    // top-left pixel (red) sits at the stored top-right.
    std::vector<uint8_t> px(2 * 3 * 4, 0);
    for (size_t i = 0; i < px.size(); i += 4) px[i + 1] = px[i + 3] = 255;  // green
    // With 2 pixels a row and 4 bytes a pixel, byte 4 starts the second pixel of the first row.
    // Its alpha is already 255 from the loop.
    px[4] = 255, px[5] = 0;                                                 // (1, 0) red
    Ptr<Texture> stored = Texture::createWithPixels(2, 3, px);
    // Nearest sampling keeps each cell one flat colour when it is scaled up tenfold.
    stored->setAliasTexParameters();
    // The rect gives the upright size, 3 x 2, although the stored pixels are 2 x 3.
    Ptr<Sprite> rotated = Sprite::createWithSpriteFrame(SpriteFrame::create(stored, Rect(0, 0, 3, 2), true).get());
    rotated->setAnchorPoint({0, 0});
    rotated->setScale(10);
    scene->addChild(rotated);

    // A 4 x 4 red cut from a 10 x 10 picture, its centre 2 right and 1 up.
    Ptr<Sprite> trimmed = Sprite::createWithSpriteFrame(
        SpriteFrame::create(solidTexture(4, 4, {255, 0, 0, 255}), Rect(0, 0, 4, 4), false, {2, 1}, {10, 10}).get());
    // The position places the centre of the whole 10 x 10 picture, so the red's centre lands at
    // (72, 41) and its left edge at 72 - 2 = 70.
    trimmed->setPosition(70, 40);
    scene->addChild(trimmed);
    step();
    EXPECT_EQ(rotated->contentSize(), Size(3, 2));
    EXPECT_TRUE(near(pixel(5, 15), {255, 0, 0, 255}));   // top-left cell
    EXPECT_TRUE(near(pixel(15, 15), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixel(25, 5), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixel(31, 5), {0, 0, 0, 255}));     // 30 wide, 20 high
    EXPECT_TRUE(near(pixel(5, 21), {0, 0, 0, 255}));

    // The size is that of the untrimmed picture, not of the 4 x 4 cut.
    EXPECT_EQ(trimmed->contentSize(), Size(10, 10));
    // The untrimmed box is 65..74 x 35..44; the red square 70..73 x 39..42.
    EXPECT_TRUE(near(pixel(70, 39), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(73, 42), {255, 0, 0, 255}));
    // These four points are one pixel outside the red but still within the untrimmed box, so they
    // show that the trimmed border draws nothing.
    EXPECT_TRUE(near(pixel(69, 40), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(74, 40), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(71, 38), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(71, 43), {0, 0, 0, 255}));
}

}  // namespace
