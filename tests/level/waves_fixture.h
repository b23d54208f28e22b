// Set-up shared by the water-surface tests: a fresh director with a running
// scene at a chosen window size, the generated pack, the settings the surface
// reads, and a fixed random sequence.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "eng/asset_caches.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/frame_cache.h"
#include "eng/headless.h"
#include "eng/log.h"
#include "eng/random.h"
#include "eng/render_queue.h"
#include "eng/scene.h"
#include "eng/settings.h"
#include "eng/texture_cache.h"
#include "level/waves.h"

namespace waves_test {

// The pack the build generates.
inline std::string assetDir() { return MB_ASSET_DIR; }

class WavesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(assetDir() + "/27/WaterPoint.plist"))
            << "no generated pack at " << assetDir();
        eng::Director::reset();
        clearCaches();
        eng::FileUtils::shared().setAssetRoot(assetDir());
        window(480, 320);
        tileSize(27);
        graphics(2);  // no bubbles moving unless a test asks
        eng::seedRandom(7);
        scene = eng::Scene::create();
        eng::Director::instance().runWithScene(scene.get());
    }
    void TearDown() override {
        eng::setLogSink({});
        eng::Director::reset();
        scene = nullptr;
        Waves::setSharedInstanceNULL();
        clearCaches();
        eng::TextureCache::shared().setDefaultPixelFormat(eng::PixelFormat::RGBA8888);
        eng::FileUtils::shared().setAssetRoot(".");
        eng::FileUtils::shared().setSizeFolder("");
    }
    static void clearCaches() {
        eng::purgeAssetCaches();
    }

    void window(float w, float h) { eng::Director::instance().setWinSize(eng::Size(w, h)); }
    // The setting and the matching picture folder.
    void tileSize(int t) {
        eng::Settings::shared().setInt("tileSize", t);
        eng::FileUtils::shared().setSizeFolder(t == 54 ? "54" : "27");
    }
    void graphics(int level) { eng::Settings::shared().setInt("performanceLevel", level); }

    // A surface on stage, its layer at `at`.
    Waves* onStage(float w, float h, eng::Vec2 at = {}) {
        eng::Ptr<Waves> waves = Waves::wavesWithBounds(eng::Rect(0, 0, w, h));
        waves->setPosition(at);
        return scene->addChild(waves);
    }

    // An x whose centre column is m (four right of the column under x).
    static float xForCentre(const Waves& waves, int m) { return (float(m - 4) + 0.5f) * waves.dx(); }

    size_t lineStrips() const {
        size_t n = 0;
        for (const eng::DrawCommand& c : driver.frame().commands())
            if (c.type == eng::DrawCommand::Type::LineStrip) ++n;
        return n;
    }

    eng::Ptr<eng::Scene> scene;
    eng::HeadlessDriver driver;
};

}  // namespace waves_test
