// The pack drawn by the real renderer: a sprite of each sheet shows at the
// centre of its cell at both tile sizes. The frames are kept as
// pack_sampler_T27.png and pack_sampler_T54.png in the test folder.
#include "eng/director.h"
#include "eng/gl_renderer.h"
#include "eng/headless.h"
#include "eng/label_bmfont.h"
#include "pack_sampler.h"
#include "pack_test_util.h"
#include "platform/headless_gl.h"

namespace {

class SamplerPixels : public pack_test::LogFixture, public ::testing::WithParamInterface<int> {
protected:
    // The order matters: scene, fonts and cached textures go while the GL context still exists,
    // then the renderer, and the context last.
    void TearDown() override {
        eng::Director::reset();
        eng::LabelBMFont::purgeCachedFonts();
        LogFixture::TearDown();
        renderer_.shutdown();
        gl_.destroy();
    }
    mb::HeadlessGl gl_;
    eng::GlRenderer renderer_;
};

TEST_P(SamplerPixels, ASpriteOfEachSheetIsDrawn) {
    const int tile = GetParam();
    const int w = tile == 54 ? 1280 : 480, h = tile == 54 ? 800 : 320;
    const pack::Manifest m = pack::loadManifest(pack_test::manifestPath());
    ASSERT_TRUE(m.ok()) << m.error;
    mb::keepGlDriverResident();
    ASSERT_TRUE(gl_.create(w, h)) << gl_.error();
    ASSERT_TRUE(renderer_.init()) << renderer_.lastError();
    renderer_.setFrameSize(w, h);
    renderer_.setClearColor(1.f, 0.f, 1.f, 1.f);  // a colour the pack never uses

    // Window size and asset folder are set before the sampler is built, which needs them for its
    // grid and its pictures.
    eng::Director::reset();
    eng::Director::instance().setWinSize(eng::Size(float(w), float(h)));
    useAssets(pack_test::assetDir(), tile);
    std::vector<pack_test::SamplerItem> items;
    eng::Ptr<eng::Scene> scene = pack_test::makePackSampler(m, &items);
    eng::Director::instance().runWithScene(scene.get());
    eng::HeadlessDriver driver;
    driver.step(2);
    renderer_.render(driver.frame());
    const std::vector<uint8_t> frame = renderer_.readFrame();
    renderer_.saveScreenshot("pack_sampler_T" + std::to_string(tile) + ".png");

    int sheets = 0;
    for (const auto& item : items) {
        if (item.entry->kind != pack::Kind::Sheet) continue;
        ++sheets;
        const eng::Vec2 p = item.node->position();
        // Node y counts from the bottom, frame rows from the top, with four bytes a pixel. At 480
        // x 320 a centre of (40, 280) lies in row 39, so i = (39 * 480 + 40) * 4 = 75040.
        // Positions serve as pixels because window and frame have the same size.
        const size_t i = (size_t(h - 1 - int(p.y)) * size_t(w) + size_t(p.x)) * 4;
        // A centre pixel still close to the magenta background counts as not drawn, so a frame
        // transparent at its centre fails too.
        const bool clear = frame[i] > 240 && frame[i + 1] < 15 && frame[i + 2] > 240;
        EXPECT_FALSE(clear) << item.entry->name << " not drawn at (" << p.x << ", " << p.y << ")";
    }
    // Catches a sheet the sampler left out, which the loop alone would pass over.
    EXPECT_EQ(sheets, int(m.ofKind(pack::Kind::Sheet).size()));
    EXPECT_TRUE(lines_.empty()) << logText();
}

INSTANTIATE_TEST_SUITE_P(TileSizes, SamplerPixels, ::testing::Values(27, 54),
                         [](const ::testing::TestParamInfo<int>& i) { return "T" + std::to_string(i.param); });

}  // namespace
