// The title stand-in: the settings it writes for the scenes after it, the tap
// that starts the level and the back key.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/install_routes.h"
#include "eng/audio_player.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/frame_cache.h"
#include "eng/headless.h"
#include "eng/label_bmfont.h"
#include "eng/log.h"
#include "eng/settings.h"
#include "eng/texture_cache.h"
#include "eng/touch_dispatcher.h"
#include "level/game_scene.h"
#include "menu/menu_scene.h"

namespace {

// Drives the title scene headless: a test starts it in a window of a given size, sends touches or
// the back key through the director's dispatcher, and reads the result from the settings and the
// running scene. Director, settings, audio, files and caches are process-wide, so they are put
// back around each test. Settings must be written before start(), which builds the scene and runs
// its first tick.
class MenuSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so a build without the pack stops here
        // with one clear message.
        ASSERT_TRUE(std::filesystem::exists(std::string(MB_ASSET_DIR) + "/.pack_files")) << "no generated pack";
        eng::Director::reset();
        eng::Settings::shared().close();
        eng::AudioPlayer::shared().useRecordingBackend();
        eng::FileUtils::shared().setAssetRoot(MB_ASSET_DIR);
        installSceneRoutes();
    }
    void TearDown() override {
        // The director goes first, so the scenes are let go before the frames and textures they
        // draw are dropped.
        eng::Director::reset();
        eng::FrameCache::shared().removeAllSpriteFrames();
        eng::TextureCache::shared().removeAllTextures();
        eng::LabelBMFont::purgeCachedFonts();
        eng::Settings::shared().close();
        eng::AudioPlayer::shared().setBackend(nullptr);
        eng::FileUtils::shared().setAssetRoot(".");
        eng::FileUtils::shared().setSizeFolder("");
    }
    void start(float width, float height) {
        eng::Director::instance().setWinSize(eng::Size(width, height));
        // The same border as in the tile size test: 854 still takes "27", 855 takes "54".
        eng::FileUtils::shared().setSizeFolder(width > 854.f ? "54" : "27");
        eng::Director::instance().runWithScene(MenuScene::scene().get());
        driver.step(1);
    }
    eng::HeadlessDriver driver;
};

TEST_F(MenuSceneTest, WritesTheTileSizeByWindowClassAndLeavesTheLevel) {
    const struct {
        float width, height;
        int tileSize;
    } cases[] = {{480, 320, 27}, {854, 480, 27}, {855, 480, 54}, {1280, 800, 54}};
    for (const auto& c : cases) {
        eng::Director::reset();
        // Set to true on each pass, so the false read below must come from the new title.
        eng::Settings::shared().setBool("inGame", true);
        start(c.width, c.height);
        EXPECT_EQ(eng::Settings::shared().getInt("tileSize"), c.tileSize) << c.width;
        EXPECT_FALSE(eng::Settings::shared().getBool("inGame", true)) << c.width;
        EXPECT_NE(MenuScene::sharedInstance(), nullptr);
    }
}

TEST_F(MenuSceneTest, ATapFadesIntoTheLevelToPlay) {
    eng::Settings::shared().setInt("currentSlot", 1);
    eng::Settings::shared().setInt("currentLevel", 1);
    start(480, 320);
    eng::LogCapture logs;
    eng::Director::instance().touchDispatcher().touchesBegan({{1, {240, 160}}});
    eng::Director::instance().touchDispatcher().touchesEnded({{1, {240, 160}}});
    // During the fade the running scene is the transition, so the level counts as running only
    // when it is the sole child of the scene that is left.
    auto levelRuns = [] {
        eng::Director& d = eng::Director::instance();
        return !d.isInTransition() && GameScene::sharedInstance() && d.runningScene()->childCount() == 1 &&
               d.runningScene()->children()[0].get() == GameScene::sharedInstance();
    };
    // The fade takes a second.
    const int ticks = driver.stepUntil(levelRuns, 120);
    EXPECT_TRUE(levelRuns());
    EXPECT_GE(ticks, 60);
    EXPECT_EQ(MenuScene::sharedInstance(), nullptr);
    EXPECT_TRUE(eng::Settings::shared().getBool("inGame"));
    EXPECT_FALSE(logs.contains("missing")) << logs.joined();
}

TEST_F(MenuSceneTest, TheBackKeyQuits) {
    start(480, 320);
    eng::Director::instance().touchDispatcher().keyBackClicked();
    EXPECT_TRUE(eng::Director::instance().shouldEnd());
}

}  // namespace
