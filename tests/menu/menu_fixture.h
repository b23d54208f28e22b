// Shared set-up of the title menu tests: the generated pack, a settings store
// in a fresh file, the sounds recorded, the calls to the Java side captured,
// the scene routes filled as at launch, and taps through the real touch
// dispatcher.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/install_routes.h"
#include "app/java_bridge.h"
#include "eng/audio_player.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/frame_cache.h"
#include "eng/headless.h"
#include "eng/label_bmfont.h"
#include "eng/log.h"
#include "eng/menu.h"
#include "eng/random.h"
#include "eng/settings.h"
#include "eng/sprite.h"
#include "eng/texture_cache.h"
#include "eng/touch_dispatcher.h"
#include "menu/menu_scene.h"
#include "menu/promo_scene.h"

class MenuTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(std::string(MB_ASSET_DIR) + "/.pack_files")) << "no generated pack";
        eng::Director::reset();
        std::string tmpl = (std::filesystem::temp_directory_path() / "mb-menu-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        storePath_ = (dir_ / "settings.db").string();
        ASSERT_TRUE(eng::Settings::shared().open(storePath_));
        audio = &eng::AudioPlayer::shared().useRecordingBackend();
        eng::FileUtils::shared().setAssetRoot(MB_ASSET_DIR);
        bridge::setSink([this](const bridge::JavaCall& c) {
            std::string line = c.method;
            for (const char* a : c.args) line += std::string(" ") + (a ? a : "<null>");
            calls.push_back(line);
        });
        installSceneRoutes();
        eng::seedRandom(1);
        // Most tests play on an install that has seen the promotion screen.
        eng::Settings::shared().setInt("pobbThreePromo", 1);
    }
    void TearDown() override {
        eng::Director::reset();
        eng::FrameCache::shared().removeAllSpriteFrames();
        eng::TextureCache::shared().removeAllTextures();
        eng::LabelBMFont::purgeCachedFonts();
        eng::Settings::shared().close();
        eng::AudioPlayer::shared().setBackend(nullptr);
        eng::FileUtils::shared().setAssetRoot(".");
        eng::FileUtils::shared().setSizeFolder("");
        bridge::setSink({});
        installSceneRoutes();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // A title menu in a window of the size, after its first tick.
    MenuScene* start(float width = 480, float height = 320) {
        eng::Director::instance().setWinSize(eng::Size(width, height));
        eng::FileUtils::shared().setSizeFolder(display::isWide(width) ? "54" : "27");
        eng::Director::instance().runWithScene(MenuScene::scene().get());
        driver.step(1);
        return MenuScene::sharedInstance();
    }
    // The title with its buttons in place and the touch gate open.
    MenuScene* startTitle(float width = 480, float height = 320) {
        MenuScene* menu = start(width, height);
        run(1.f);
        return menu;
    }

    void run(float seconds) { driver.run(seconds); }
    void step(int ticks = 1) { driver.step(ticks); }

    // A finger down and up at a window point, as one tap between two ticks.
    void tap(eng::Vec2 at, int finger = 1) {
        eng::TouchDispatcher& touches = eng::Director::instance().touchDispatcher();
        touches.touchesBegan({{finger, at}});
        touches.touchesEnded({{finger, at}});
    }
    static eng::Vec2 centreOf(const eng::Node* node) {
        const eng::Size s = node->contentSize();
        return node->convertToWorldSpace(eng::Vec2(s.width / 2.f, s.height / 2.f));
    }
    void tapNode(const eng::Node* node) { tap(centreOf(node)); }
    // Ticks until a screen change's gate opens again (0.8 s; the sequence
    // takes its first step in the tick after the tap).
    static constexpr int kGateTicks = 49;
    // Taps, then waits out the gate of the screen it opens.
    void tapAndSettle(const eng::Node* node, float seconds = 1.f) {
        tapNode(node);
        run(seconds);
    }
    void back() { eng::Director::instance().touchDispatcher().keyBackClicked(); }

    // Names of the effects played so far, with the effects volume of each.
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> out;
        for (const eng::AudioEvent& e : audio->events(eng::AudioEvent::Kind::PlayEffect))
            out.push_back(e.file + eng::format(" %g", e.volume));
        return out;
    }
    int timesPlayed(const std::string& effect) const {
        int n = 0;
        for (const eng::AudioEvent& e : audio->events(eng::AudioEvent::Kind::PlayEffect)) n += e.file == effect;
        return n;
    }
    int timesCalled(const std::string& line) const {
        int n = 0;
        for (const std::string& c : calls) n += c == line;
        return n;
    }

    // What a new run would read: a second store on the same file.
    struct Stored {
        eng::Settings store;
        explicit Stored(const std::string& path) { store.open(path); }
    };
    std::unique_ptr<Stored> stored() const { return std::make_unique<Stored>(storePath_); }

    // The layer runs in the running scene (not during a transition).
    static bool runs(const eng::Node* layer) {
        eng::Director& d = eng::Director::instance();
        return layer && !d.isInTransition() && layer->parent() == d.runningScene();
    }
    static bool titleRuns() { return runs(MenuScene::sharedInstance()); }
    // The promotion screen when it is the running scene, else null.
    static PromoScene* runningPromo() {
        eng::Scene* running = eng::Director::instance().runningScene();
        if (!running || running->childCount() == 0) return nullptr;
        return dynamic_cast<PromoScene*>(running->children()[0].get());
    }

    bool frameShown(const eng::Sprite* sprite, const std::string& frame) const {
        eng::SpriteFrame* f = eng::FrameCache::shared().spriteFrameByName(frame);
        return sprite && f && sprite->isFrameDisplayed(f);
    }

    eng::HeadlessDriver driver;
    eng::RecordingAudioBackend* audio = nullptr;
    std::vector<std::string> calls;
    std::filesystem::path dir_;
    std::string storePath_;
};

// Positions compare to a thousandth of a pixel: moves add up in floats.
#define EXPECT_AT(node, point)                                    \
    do {                                                          \
        const eng::Vec2 at_ = (node)->position();                 \
        const eng::Vec2 want_ = (point);                          \
        EXPECT_NEAR(at_.x, want_.x, 1e-3) << #node;               \
        EXPECT_NEAR(at_.y, want_.y, 1e-3) << #node;               \
    } while (0)
