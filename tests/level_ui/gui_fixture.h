// Shared set-up of the overlay tests: a window, the generated pack as asset
// root, a settings store in a fresh file, the recording audio backend, the
// bridge calls captured, and the overlay on stage in a running scene.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/install_routes.h"
#include "app/java_bridge.h"
#include "eng/audio_player.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/frame_cache.h"
#include "eng/headless.h"
#include "eng/label_bmfont.h"
#include "eng/log.h"
#include "eng/scene.h"
#include "eng/settings.h"
#include "eng/texture_cache.h"
#include "eng/touch_dispatcher.h"
#include "level_ui/game_gui.h"

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        std::string tmpl = (std::filesystem::temp_directory_path() / "mb-gui-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        ASSERT_TRUE(eng::Settings::shared().open((dir_ / "settings.db").string()));
        audio = &eng::AudioPlayer::shared().useRecordingBackend();
        bridge::setSink([this](const bridge::JavaCall& c) {
            javaCalls.push_back(c.method);
            std::vector<std::string> texts;
            for (const char* t : c.args) texts.push_back(t ? t : "(null)");
            javaArgs.push_back(texts);
        });
        // Retry, next and the map open real scenes.
        installSceneRoutes();
        gameGUI::levelEndCount = 0;
        eng::FrameCache::shared().removeAllSpriteFrames();
        eng::TextureCache::shared().removeAllTextures();
        eng::FileUtils::shared().setAssetRoot(MB_ASSET_DIR);
        ASSERT_TRUE(std::filesystem::exists(std::string(MB_ASSET_DIR) + "/.pack_files"))
            << "no pack at " << MB_ASSET_DIR << ": build the mb_assets target";
        gameGUI::coinFrameIndex = 0;
        gameGUI::clockFrameIndex = 9;
        window(480, 320);
        // A started slot A on level 1, sound and music on, tutorial seen.
        setInt("currentSlot", 1);
        setInt("currentLevel", 1);
        setInt("AtempLifes", 5);
        setInt("AtempPoints", 1);
        setInt("AtempLevel", 1);
        setInt("AtempState", 2);
        setInt("AtempZapfen", 5);
        setInt("performanceLevel", 3);
        set("Sound", true);
        set("Music", true);
        set("Tutorial", true);
        set("Language", std::string("ENG"));
    }

    void TearDown() override {
        eng::Director::reset();
        bridge::setSink({});
        eng::Settings::shared().close();
        eng::FrameCache::shared().removeAllSpriteFrames();
        eng::TextureCache::shared().removeAllTextures();
        eng::LabelBMFont::purgeCachedFonts();
        eng::FileUtils::shared().setAssetRoot(".");
        eng::FileUtils::shared().setSizeFolder("");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The window, with the tile size and picture set the title menu picks.
    void window(float w, float h) {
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

    // A new overlay as the level scene adds it, in the running scene.
    gameGUI* build() {
        eng::Ptr<eng::Scene> scene = eng::Scene::create();
        eng::Ptr<gameGUI> overlay = gameGUI::newgameGUI();
        gameGUI* raw = scene->addChild(overlay, 6);
        eng::Director::instance().runWithScene(scene.get());
        return raw;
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

    static bool shows(eng::Sprite* sprite, const std::string& frameName) {
        eng::SpriteFrame* f = eng::FrameCache::shared().spriteFrameByName(frameName);
        return sprite && f && sprite->isFrameDisplayed(f);
    }

    static float u(const gameGUI* g) { return g->sizeFactor * g->hudScale; }

    // An overlay whose intro is over: the HUD in place, play running.
    gameGUI* playing() {
        gameGUI* g = build();
        g->gameStarts();
        driver.run(4.f);
        return g;
    }

    // A finger down and up at a window point, through the engine's dispatch.
    static void tap(eng::Vec2 at, int id = 0) {
        eng::TouchDispatcher& touches = eng::Director::instance().touchDispatcher();
        touches.touchesBegan({eng::RawTouch{id, at}});
        touches.touchesEnded({eng::RawTouch{id, at}});
    }
    // A tap on the middle of a node.
    static void tapOn(const eng::Node* node) {
        const eng::Size size = node->contentSize();
        tap(node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
    }

    // How often the Java side was called by that method name.
    int javaCallsOf(const std::string& method) const {
        int n = 0;
        for (const std::string& m : javaCalls) n += m == method;
        return n;
    }

    std::filesystem::path dir_;
    eng::RecordingAudioBackend* audio = nullptr;
    std::vector<std::string> javaCalls;
    std::vector<std::vector<std::string>> javaArgs;
    eng::HeadlessDriver driver;
};

#define EXPECT_AT(node, px, py)                                              \
    do {                                                                     \
        ASSERT_NE((node), nullptr);                                          \
        EXPECT_NEAR((node)->position().x, (px), 0.01) << #node " x";         \
        EXPECT_NEAR((node)->position().y, (py), 0.01) << #node " y";         \
    } while (0)
