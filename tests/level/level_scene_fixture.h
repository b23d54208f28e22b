// Builds real level scenes over small maps: a scratch asset folder that holds
// the test's map and, linked in, every other file of the generated pack; a
// fresh director, settings store in memory, recording audio and a seeded
// random source.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "eng/asset_caches.h"
#include "eng/audio_player.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/frame_cache.h"
#include "eng/headless.h"
#include "eng/label_bmfont.h"
#include "eng/log.h"
#include "eng/random.h"
#include "eng/settings.h"
#include "eng/texture_cache.h"
#include "level/game_scene.h"
#include "level/tile_classes.h"
#include "level_fixture.h"
#include "level_ui/game_gui.h"

namespace level_test {

inline std::string packDir() { return MB_ASSET_DIR; }

// What a test may change about the try it builds.
struct Try {
    int level = 8;
    float width = 480.f, height = 320.f;
    int checkPoint = 0;
    bool topfA = false, topfB = false, topfC = false;
    int highestLevel = 1;
    int health = 2;
    int graphicsLevel = 3;
    int score = 0;
};

inline int tileFor(float width) { return width > 854.f ? 54 : 27; }

// A fresh settings store holding slot A's state for the try, with the tile
// size the title menu writes for its window.
inline void storeTry(const Try& t) {
    eng::Settings& s = eng::Settings::shared();
    s.close();
    s.setInt("tileSize", tileFor(t.width));
    s.setInt("currentSlot", 1);
    s.setInt("currentLevel", t.level);
    s.setInt("AtempLevel", t.highestLevel);
    s.setInt("AtempLifes", 5);
    s.setInt("AtempState", t.health);
    s.setInt("AtempPoints", t.score);
    s.setInt("AtempCheck", t.checkPoint);
    s.setBool("AtempTopfA", t.topfA);
    s.setBool("AtempTopfB", t.topfB);
    s.setBool("AtempTopfC", t.topfC);
    s.setInt("AtempTutorial", 99);  // no hint pictures over the level
    s.setBool("Tutorial", true);
    s.setInt("performanceLevel", t.graphicsLevel);
    s.setBool("Sound", true);
}

class LevelSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(packDir() + "/.pack_files")) << "no generated pack at " << packDir();
        char tmpl[] = "/tmp/mb_level_XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        ASSERT_NE(made, nullptr);
        dir_ = made;
        eng::setLogSink([this](const std::string& line) { log_.push_back(line); });
        audio_ = &eng::AudioPlayer::shared().useRecordingBackend();
        eng::seedRandom(11);
        GameScene::airSlideCounter = 0;
        GameScene::wallFogFrames = 0;
        GameScene::animationStep = 0;
    }

    void TearDown() override {
        scene_ = nullptr;
        eng::Director::reset();
        eng::purgeAssetCaches();
        eng::TextureCache::shared().setDefaultPixelFormat(eng::PixelFormat::RGBA8888);
        eng::LabelBMFont::purgeCachedFonts();
        eng::Settings::shared().close();
        eng::FileUtils::shared().setAssetRoot(".");
        eng::FileUtils::shared().setSizeFolder("");
        eng::AudioPlayer::shared().setBackend(nullptr);
        eng::setLogSink({});
        eng::resetLogOnce();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The map file the level scene loads for a level number.
    static std::string mapNameFor(int level) {
        return level > 64 ? std::string("TileMaps/Level64.tmx") : "Level" + std::to_string(level) + ".tmx";
    }

    // Builds the level scene of `t` over `map` and runs it.
    GameScene* build(pack::LevelFixture map, const Try& t = {}) {
        const int tile = tileFor(t.width);
        const std::string size = std::to_string(tile);
        pack::linkPackWithoutMaps(packDir(), dir_, size);
        map.setTileSize(tile);
        std::string error;
        const std::string path = dir_ + "/" + size + "/" + mapNameFor(t.level);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(map.write(path, &error)) << error;

        eng::Director::reset();
        eng::purgeAssetCaches();
        eng::FileUtils::shared().setAssetRoot(dir_);
        eng::FileUtils::shared().setSizeFolder(size);
        eng::Director::instance().setWinSize(eng::Size(t.width, t.height));

        storeTry(t);

        log_.clear();
        scene_ = GameScene::scene();
        EXPECT_TRUE(scene_);
        if (!scene_) return nullptr;
        eng::Director::instance().runWithScene(scene_.get());
        return GameScene::sharedInstance();
    }

    size_t logged(const std::string& text) const {
        size_t n = 0;
        for (const std::string& l : log_)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    // Lines that are exactly `text`.
    size_t loggedLine(const std::string& text) const {
        return static_cast<size_t>(std::count(log_.begin(), log_.end(), text));
    }
    std::string logText() const {
        std::string all;
        for (const std::string& l : log_) all += "  " + l + "\n";
        return all;
    }

    std::string dir_;
    std::vector<std::string> log_;
    eng::RecordingAudioBackend* audio_ = nullptr;
    eng::Ptr<eng::Scene> scene_;
};

// An ordinary empty map with ground along the bottom and the start on it.
inline pack::LevelFixture plainMap(int width = 20, int height = 18) {
    pack::LevelFixture map(width, height);
    map.fill(pack::Layer::Items, 0, height - 2, width, 2, 3);
    map.set(pack::Layer::Info, 3, height - 3, level::tile::kStart);
    return map;
}

}  // namespace level_test
