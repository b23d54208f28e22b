// The water surface drawn by the real GL renderer and read back.
#include <GLES2/gl2.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "eng/gl_renderer.h"
#include "eng/layer.h"
#include "platform/headless_gl.h"
#include "waves_fixture.h"

using namespace eng;
using waves_test::WavesTest;

namespace {

struct Rgb {
    int r, g, b;
};

class WavesPixels : public WavesTest {
protected:
    static constexpr int kW = 480, kH = 320;

    void SetUp() override {
        mb::keepGlDriverResident();
        WavesTest::SetUp();
        ASSERT_TRUE(gl.create(kW, kH)) << gl.error();
        ASSERT_NE(gl.description().find("OpenGL ES 2.0"), std::string::npos) << gl.description();
        ASSERT_TRUE(renderer.init()) << renderer.lastError();
        renderer.setFrameSize(kW, kH);
        // A blue backdrop, so that neither white nor black is the background.
        scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)), -10);
    }
    void TearDown() override {
        renderer.shutdown();
        gl.destroy();
        WavesTest::TearDown();
    }
    void tickAndDraw() {
        driver.step();
        renderer.render(driver.frame());
        frame = renderer.readFrame();
    }
    // x, y from the bottom-left.
    Rgb pixel(int x, int y) const {
        const size_t i = (size_t(kH - 1 - y) * kW + size_t(x)) * 4;
        return {frame[i], frame[i + 1], frame[i + 2]};
    }
    static bool white(Rgb p) { return p.r > 245 && p.g > 245 && p.b > 245; }
    static bool blue(Rgb p) { return p.r < 10 && p.g < 10 && p.b > 245; }

    // Water 270 wide with its layer at (100, 200): the calm line at y = 200 - 27/3.
    Waves* water() {
        Waves* waves = onStage(270, 81, Vec2(100, 200));
        for (const Ptr<Sprite>& b : *waves->bubbles) b->setPositionY(-86.f);  // far below the line
        return waves;
    }

    mb::HeadlessGl gl;
    GlRenderer renderer;
    std::vector<uint8_t> frame;
};

TEST_F(WavesPixels, WhiteLineAtLevelThreeLeavesTheBlendFunctionSet) {
    graphics(3);
    Waves* waves = water();
    waves->setDark(true);  // only the points darken
    tickAndDraw();
    for (int x : {105, 150, 235, 300, 365})
        for (int y : {190, 191}) EXPECT_TRUE(white(pixel(x, y))) << x << ", " << y;
    // Three pixels thick, only over the water.
    EXPECT_TRUE(blue(pixel(235, 195)));
    EXPECT_TRUE(blue(pixel(235, 187)));
    EXPECT_TRUE(blue(pixel(60, 191)));
    EXPECT_TRUE(blue(pixel(420, 191)));

    // The strip is the frame's last command: its blend function stays.
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    EXPECT_EQ(GLenum(src), GLenum(GL_ONE));
    EXPECT_EQ(GLenum(dst), GLenum(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

TEST_F(WavesPixels, SplashBendsTheLine) {
    graphics(3);
    Waves* waves = water();
    const int m = 60;
    waves->makeSplashAt((float(m - 4) + 0.5f) * waves->dx(), -300.0);  // -4.5 at m, then stepped
    tickAndDraw();
    const int x = 100 + int(float(m) * waves->dx());
    const int y = 200 - 9 + int(std::lround(waves->heights[size_t(m)]));
    EXPECT_LT(waves->heights[size_t(m)], -2.f);
    EXPECT_TRUE(white(pixel(x, y))) << x << ", " << y;
    EXPECT_TRUE(blue(pixel(x, 192)));
}

TEST_F(WavesPixels, NoLineAtLevelFour) {
    graphics(4);
    Waves* waves = water();
    waves->setDark(true);  // black points where the white line would be
    tickAndDraw();
    for (int x : {150, 235, 300}) {
        EXPECT_FALSE(white(pixel(x, 191))) << x;
        const Rgb p = pixel(x, 191);
        EXPECT_LT(p.r + p.g + p.b, 60) << x;
    }
    EXPECT_TRUE(blue(pixel(60, 191)));
    EXPECT_EQ(lineStrips(), 0u);
}

}  // namespace
