// Shared set-up of the map-side tests: a window, the generated pack as asset
// root, a settings store in a fresh file with a started slot A, the
// recording audio backend, the bridge calls captured, the scene routes
// filled, and the map run in an entry state with touches sent through the
// engine's dispatcher.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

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
#include "eng/random.h"
#include "eng/scene.h"
#include "eng/settings.h"
#include "eng/texture_cache.h"
#include "eng/touch_dispatcher.h"
#include "world_map/world_level_scene.h"

class MapTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        std::string tmpl = (std::filesystem::temp_directory_path() / "mb-map-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        ASSERT_TRUE(eng::Settings::shared().open((dir_ / "settings.db").string()));
        audio = &eng::AudioPlayer::shared().useRecordingBackend();
        bridge::setSink([this](const bridge::JavaCall& c) {
            std::string line = c.method;
            for (const char* a : c.args) line += std::string(" ") + (a ? a : "<null>");
            javaCalls.push_back(line);
        });
        eng::FrameCache::shared().removeAllSpriteFrames();
        eng::TextureCache::shared().removeAllTextures();
        eng::resetLogOnce();
        eng::FileUtils::shared().setAssetRoot(MB_ASSET_DIR);
        ASSERT_TRUE(std::filesystem::exists(std::string(MB_ASSET_DIR) + "/.pack_files"))
            << "no pack at " << MB_ASSET_DIR << ": build the mb_assets target";
        installSceneRoutes();
        WorldLevelScene::storyRemovalRequested = false;
        eng::seedRandom(2024);
        window(480, 320);
        // A started slot A on level 1.
        setInt("currentSlot", 1);
        setInt("currentLevel", 1);
        setInt("AtempLevel", 1);
        setInt("AtempLifes", 5);
        setInt("AtempPoints", 4321);
        setInt("AtempState", 2);
        setInt("AWorldState", 1);
        setInt("ALevelState", 1);
        set("AGoldtoepfe", std::string(66, '0'));
        set("AendStory", false);
        set("Language", std::string("ENG"));
        set("Sound", true);
        set("Music", true);
        set("Tutorial", true);
        setInt("performanceLevel", 3);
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
        onDisk.open((dir_ / "settings.db").string());
        return onDisk.getInt(k, def);
    }

    // The map in an entry state, running; its first frame not yet stepped.
    WorldLevelScene* open(int state) {
        eng::Ptr<eng::Scene> scene = WorldLevelScene::sceneWithState(state);
        if (!scene) return nullptr;
        eng::Director::instance().runWithScene(scene.get());
        return WorldLevelScene::sharedInstance();
    }
    // A slot at `level`, continued: the level map of its highest world.
    WorldLevelScene* continueAt(int level) {
        setInt("AtempLevel", level);
        return open(1);
    }

    // ---- input through the engine's dispatcher ------------------------------------------
    eng::TouchDispatcher& touches() { return eng::Director::instance().touchDispatcher(); }
    void press(eng::Vec2 p, int id = 1) { touches().touchesBegan({{id, p}}); }
    void moveTo(eng::Vec2 p, int id = 1) { touches().touchesMoved({{id, p}}); }
    void lift(eng::Vec2 p, int id = 1) { touches().touchesEnded({{id, p}}); }
    void tap(eng::Vec2 p) {
        press(p);
        lift(p);
    }
    void back() { touches().keyBackClicked(); }
    static void touch(eng::Vec2 at, bool lift = true) {
        eng::TouchDispatcher& td = eng::Director::instance().touchDispatcher();
        td.touchesBegan({{1, at}});
        if (lift) td.touchesEnded({{1, at}});
    }

    // The window point at the middle of a node.
    static eng::Vec2 middleOf(const eng::Node* node) {
        const eng::Size size = node->contentSize();
        return node->convertToWorldSpace(eng::Vec2(size.width / 2.f, size.height / 2.f));
    }
    // A node's x in the layer: its parent's x plus its own.
    static float screenX(const eng::Node* node) { return node->parent()->positionX() + node->positionX(); }

    // Places the strip at the rest place of world w, as a finished glide leaves it.
    static void restOnWorld(WorldLevelScene* map, int w) {
        const float restY[] = {0, 0, -120, -120, -120, 0, 0, -120, -120};
        map->worldStrip->setPosition(WorldLevelScene::designPoint(-240.f * static_cast<float>(w - 1), restY[w - 1]));
        map->currentWorld = w;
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

    std::filesystem::path dir_;
    eng::RecordingAudioBackend* audio = nullptr;
    std::vector<std::string> javaCalls;
    eng::HeadlessDriver driver;
};
