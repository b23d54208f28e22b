// Shared set-up of the scene tests (the overlay, the map, the title menu): a
// fresh director, a settings store in a fresh file, the recording audio
// backend, the calls to the Java side handed to the fixture, the generated
// pack as asset root with empty caches and the scene routes filled as at
// launch; and the helpers the three use alike.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/install_routes.h"
#include "app/java_bridge.h"
#include "eng/asset_caches.h"
#include "eng/audio_player.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/frame_cache.h"
#include "eng/headless.h"
#include "eng/label_bmfont.h"
#include "eng/log.h"
#include "eng/settings.h"
#include "eng/sprite.h"
#include "eng/texture_cache.h"
#include "eng/touch_dispatcher.h"

class SceneTest : public ::testing::Test {
public:
    // `area` names the scratch folder ("mb-<area>-XXXXXX").
    explicit SceneTest(const char* area) : area_(area) {}

    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(std::string(MB_ASSET_DIR) + "/.pack_files"))
            << "no pack at " << MB_ASSET_DIR << ": build the mb_assets target";
        eng::Director::reset();
        std::string tmpl = (std::filesystem::temp_directory_path() / ("mb-" + area_ + "-XXXXXX")).string();
        dir_ = mkdtemp(tmpl.data());
        storePath_ = (dir_ / "settings.db").string();
        ASSERT_TRUE(eng::Settings::shared().open(storePath_));
        audio = &eng::AudioPlayer::shared().useRecordingBackend();
        bridge::setSink([this](const bridge::JavaCall& c) { onJavaCall(c); });
        eng::purgeAssetCaches();
        eng::resetLogOnce();
        eng::FileUtils::shared().setAssetRoot(MB_ASSET_DIR);
        installSceneRoutes();
    }

    void TearDown() override {
        eng::Director::reset();
        bridge::setSink({});
        eng::Settings::shared().close();
        eng::AudioPlayer::shared().setBackend(nullptr);
        eng::purgeAssetCaches();
        eng::FileUtils::shared().setAssetRoot(".");
        eng::FileUtils::shared().setSizeFolder("");
        // A test may have changed a route.
        installSceneRoutes();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Each call to the Java side, as the fixture records it.
    virtual void onJavaCall(const bridge::JavaCall& call) = 0;
    // "method text text ...", a null text as "<null>".
    static std::string lineOf(const bridge::JavaCall& call) {
        std::string line = call.method;
        for (const char* a : call.args) line += std::string(" ") + (a ? a : "<null>");
        return line;
    }

    // The window, with the tile size and picture set the title menu picks.
    static void window(float w, float h) {
        eng::Director::instance().setWinSize(eng::Size(w, h));
        const int tile = w > 854.f ? 54 : 27;
        setInt("tileSize", tile);
        eng::FileUtils::shared().setSizeFolder(std::to_string(tile));
    }

    static void setInt(const std::string& k, int v) { eng::Settings::shared().setInt(k, v); }
    static void set(const std::string& k, bool v) { eng::Settings::shared().setBool(k, v); }
    static void set(const std::string& k, const std::string& v) { eng::Settings::shared().setString(k, v); }
    static int getInt(const std::string& k, int def = -12345) { return eng::Settings::shared().getInt(k, def); }
    static bool getBool(const std::string& k, bool def = false) { return eng::Settings::shared().getBool(k, def); }
    // What the store's file holds: what a new run would read.
    int storedInt(const std::string& k, int def = -12345) const {
        eng::Settings onDisk;
        onDisk.open(storePath_);
        return onDisk.getInt(k, def);
    }

    // Effects played so far, by name.
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        for (const eng::AudioEvent& e : audio->events(eng::AudioEvent::Kind::PlayEffect)) out.push_back(e.file);
        return out;
    }
    int timesPlayed(const std::string& effect) const {
        int n = 0;
        for (const std::string& f : played()) n += f == effect;
        return n;
    }

    static bool shows(const eng::Sprite* sprite, const std::string& frameName) {
        eng::SpriteFrame* f = eng::FrameCache::shared().spriteFrameByName(frameName);
        return sprite && f && sprite->isFrameDisplayed(f);
    }

    // ---- input through the engine's dispatcher -----------------------------------
    static eng::TouchDispatcher& touches() { return eng::Director::instance().touchDispatcher(); }
    static void press(eng::Vec2 p, int finger = 1) { touches().touchesBegan({{finger, p}}); }
    static void moveTo(eng::Vec2 p, int finger = 1) { touches().touchesMoved({{finger, p}}); }
    static void lift(eng::Vec2 p, int finger = 1) { touches().touchesEnded({{finger, p}}); }
    // A finger down and up at a window point, as one tap between two ticks.
    static void tap(eng::Vec2 p, int finger = 1) {
        press(p, finger);
        lift(p, finger);
    }
    static void back() { touches().keyBackClicked(); }
    // The window point at the middle of a node.
    static eng::Vec2 centreOf(const eng::Node* node) {
        const eng::Size size = node->contentSize();
        return node->convertToWorldSpace(eng::Vec2(size.width / 2.f, size.height / 2.f));
    }
    static void tapOn(const eng::Node* node) { tap(centreOf(node)); }

    std::filesystem::path dir_;
    std::string storePath_;
    eng::RecordingAudioBackend* audio = nullptr;
    eng::HeadlessDriver driver;

private:
    std::string area_;
};
