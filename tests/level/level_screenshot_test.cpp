// A level over the generated pack's pictures, built and drawn through the GL
// renderer in a headless context at a small and a wide window; the frames
// are written as level_<w>x<h>.png beside the tests. The backdrop fills the
// window, and the tiles, the player and the level objects each change the
// pixels they cover.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "eng/asset_caches.h"
#include "eng/gl_renderer.h"
#include "eng/render_queue.h"
#include "level_scene_fixture.h"
#include "platform/headless_gl.h"

namespace level_test {
namespace {

// Level 3's map for the test: around its checkpoint a pool, a block row
// with a heart inside, coins, a platform and a small fry.
pack::LevelFixture checkpointScene() {
    namespace tile = level::tile;
    using pack::Layer;
    pack::LevelFixture m(300, 18);
    m.fill(Layer::Items, 0, 16, 300, 2, 3);
    m.set(Layer::Info, 5, 15, tile::kStart);
    m.set(Layer::Info, 1, 17, tile::kCameraEase);
    m.set(Layer::Info, 150, 15, tile::kCheckpoint);
    m.fill(Layer::Items, 141, 16, 4, 1, 0);
    m.fill(Layer::Waterbridge, 141, 16, 4, 1, tile::kWaterSurface);
    m.fill(Layer::Info, 145, 13, 10, 1, tile::kCoin);
    m.set(Layer::Items, 152, 12, tile::kStoneBlock);
    m.set(Layer::Items, 153, 12, tile::kItemBlock);
    m.set(Layer::Info, 153, 11, tile::kHeart);
    m.set(Layer::Items, 154, 12, tile::kStoneBlock);
    m.set(Layer::Info, 157, 12, tile::kPlatformAcross);
    m.set(Layer::Info, 148, 15, tile::kSmallFry);
    return m;
}

class LevelScreenshot : public ::testing::TestWithParam<eng::Size> {
protected:
    void SetUp() override {
        const eng::Size win = GetParam();
        w_ = int(win.width);
        h_ = int(win.height);
        ASSERT_TRUE(gl_.create(w_, h_)) << gl_.error();
        ASSERT_TRUE(renderer_.init()) << renderer_.lastError();
        renderer_.setFrameSize(w_, h_);
        renderer_.setClearColor(1, 0, 1, 1);  // magenta shows where nothing was drawn

        // The pack's files with this test's map of level 3.
        char tmpl[] = "/tmp/mb_shot_XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        ASSERT_NE(made, nullptr);
        dir_ = made;
        const std::string size = std::to_string(tileFor(win.width));
        pack::linkPackWithoutMaps(packDir(), dir_, size);
        pack::LevelFixture map = checkpointScene();
        map.setTileSize(tileFor(win.width));
        std::string error;
        ASSERT_TRUE(map.write(dir_ + "/" + size + "/Level3.tmx", &error)) << error;

        eng::Director::reset();
        eng::FileUtils::shared().setAssetRoot(dir_);
        eng::FileUtils::shared().setSizeFolder(size);
        eng::Director::instance().setWinSize(win);
        // At the checkpoint: the pool, the block row, coins, the platform and
        // the small fry in view.
        Try t;
        t.level = 3;
        t.width = win.width;
        t.height = win.height;
        t.checkPoint = 1;
        t.highestLevel = 3;
        t.health = 3;
        t.graphicsLevel = 4;
        storeTry(t);
        eng::seedRandom(3);
        scene_ = GameScene::scene();
        ASSERT_TRUE(scene_);
        eng::Director::instance().runWithScene(scene_.get());
        level_ = GameScene::sharedInstance();
        // The intro card leaves after 3.5 s and the counters slide in.
        eng::HeadlessDriver().run(4.5f);
    }
    void TearDown() override {
        scene_ = nullptr;
        eng::Director::reset();
        renderer_.shutdown();
        gl_.destroy();
        eng::purgeAssetCaches();
        eng::Settings::shared().close();
        eng::FileUtils::shared().setAssetRoot(".");
        eng::FileUtils::shared().setSizeFolder("");
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    std::vector<uint8_t> drawFrame() {
        eng::RenderQueue queue;
        eng::Director::instance().visit(queue);
        renderer_.render(queue);
        return renderer_.readFrame();
    }

    // Pixels that differ inside a window rectangle (x, y from the bottom-left).
    int changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, eng::Rect r) const {
        int n = 0;
        const int x0 = std::max(0, int(r.minX())), x1 = std::min(w_, int(r.maxX()));
        const int y0 = std::max(0, int(r.minY())), y1 = std::min(h_, int(r.maxY()));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const size_t i = (size_t(h_ - 1 - y) * size_t(w_) + size_t(x)) * 4;
                if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24) ++n;
            }
        return n;
    }
    // A node's box in window pixels.
    static eng::Rect onScreen(const eng::Node* n) {
        return n->nodeToWorldTransform().applyToRect(eng::Rect(0, 0, n->contentSize().width, n->contentSize().height));
    }

    int w_ = 0, h_ = 0;
    std::string dir_;
    mb::HeadlessGl gl_;
    eng::GlRenderer renderer_;
    eng::Ptr<eng::Scene> scene_;
    GameScene* level_ = nullptr;
};

TEST_P(LevelScreenshot, BackdropTilesPlayerAndObjectsAreDrawn) {
    ASSERT_TRUE(level_);
    const std::vector<uint8_t> full = drawFrame();
    const std::string file = "level_" + std::to_string(w_) + "x" + std::to_string(h_) + ".png";
    EXPECT_TRUE(renderer_.saveScreenshot(file));

    // The opaque backdrop covers the whole window: no magenta left.
    int magenta = 0;
    for (size_t i = 0; i < full.size(); i += 4)
        if (full[i] > 250 && full[i + 1] < 5 && full[i + 2] > 250) ++magenta;
    EXPECT_EQ(magenta, 0);

    const eng::Rect window(0, 0, float(w_), float(h_));
    // The tiles: the ground along the bottom.
    level_->itemsLayer->setVisible(false);
    EXPECT_GT(changed(full, drawFrame(), eng::Rect(0, 0, float(w_), float(h_) / 8)), w_ * h_ / 40);
    level_->itemsLayer->setVisible(true);

    // The player.
    const eng::Rect playerBox = onScreen(level_->player);
    ASSERT_TRUE(window.intersects(playerBox));
    level_->player->setVisible(false);
    EXPECT_GT(changed(full, drawFrame(), playerBox), int(playerBox.size.width * playerBox.size.height / 4));
    level_->player->setVisible(true);

    // Objects of the map (coins, blocks) and of the layer (enemies, platforms) in view.
    int inView = 0;
    for (eng::Array<eng::Sprite>* list : {level_->mapObjects.get(), level_->enemies.get(), level_->platforms.get()})
        for (const eng::Ptr<eng::Sprite>& s : *list)
            if (s->isVisible() && s->opacity() > 0 && window.intersects(onScreen(s.get()))) {
                ++inView;
                s->setVisible(false);
            }
    EXPECT_GE(inView, 3);
    EXPECT_GT(changed(full, drawFrame(), window), inView * 100);
}

INSTANTIATE_TEST_SUITE_P(Windows, LevelScreenshot, ::testing::Values(eng::Size(480, 320), eng::Size(1136, 640)),
                         [](const ::testing::TestParamInfo<eng::Size>& i) {
                             return std::to_string(int(i.param.width)) + "x" + std::to_string(int(i.param.height));
                         });

}  // namespace
}  // namespace level_test
