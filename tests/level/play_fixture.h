// Plays real level scenes over small maps: the scene is built, entered and
// released from its intro, then stepped a tick at a time (1/60 s) with
// touches sent through the engine's touch dispatch.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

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
#include "eng/touch_dispatcher.h"
#include "level/game_scene.h"
#include "level_fixture.h"
#include "level_ui/game_gui.h"

namespace play_test {

inline std::string packDir() { return MB_ASSET_DIR; }

// What a test may change about the try it builds.
struct Try {
    int level = 2;
    float width = 480.f, height = 320.f;
    int highestLevel = 33;  // wall slides and the rope
    int graphicsLevel = 3;
};

// Pictures of maps for play tests.
inline pack::Legend playLegend() {
    pack::Legend legend;
    legend.set('#', pack::Layer::Items, 3)    // wall and floor, no slide
        .set('=', pack::Layer::Items, 30)     // plank: floor only
        .set('L', pack::Layer::Items, 5)      // slides with the wall on the left
        .set('R', pack::Layer::Items, 2)      // slides with the wall on the right
        .set('o', pack::Layer::Items, 6)      // stone block
        .set('?', pack::Layer::Items, 28)     // item block
        .set('h', pack::Layer::Items, 14)     // head only
        .set('^', pack::Layer::Items, 74)     // hazard
        .set('/', pack::Layer::Items, 82)     // steep, rising right
        .set('|', pack::Layer::Items, 93)     // its filler
        .set('\\', pack::Layer::Items, 62)    // steep, rising left
        .set('!', pack::Layer::Items, 73)     // its filler
        .set('a', pack::Layer::Items, 69)     // gentle rising right, lower half
        .set('b', pack::Layer::Items, 70)     // gentle rising right, upper half
        .set('A', pack::Layer::Items, 80)     // fillers of the two
        .set('B', pack::Layer::Items, 81)
        .set('S', pack::Layer::Info, 55)      // the start
        .set('K', pack::Layer::Info, 66)      // the checkpoint
        .set('i', {{pack::Layer::Items, 3}, {pack::Layer::Info, 109}})  // ice over ground
        .set('~', pack::Layer::Waterbridge, 94)   // water surface
        .set('w', pack::Layer::Waterbridge, 105)  // deep water
        .set('x', pack::Layer::Waterbridge, 106); // hazard in the water layer
    return legend;
}

// A level 300 tiles wide (as wide as the scroll limits expect) with ground
// along the bottom two rows (16 and 17), the picture painted at the left
// with its last row standing on the ground (row 15).
inline pack::LevelFixture wideMap(const std::vector<std::string>& rows, int width = 300) {
    pack::LevelFixture map(width, 18);
    map.fill(pack::Layer::Items, 0, 16, width, 2, 3);
    map.paint(0, 16 - static_cast<int>(rows.size()), rows, playLegend());
    return map;
}

inline Try playTry(int level = 2) {
    Try t;
    t.level = level;
    return t;
}

// A scratch asset folder holding the test's map and, linked in, every other
// file of the generated pack; a fresh director, settings store in memory,
// recording audio and a seeded random source.
class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(packDir() + "/.pack_files")) << "no generated pack at " << packDir();
        char tmpl[] = "/tmp/mb_play_XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        ASSERT_NE(made, nullptr);
        dir_ = made;
        eng::setLogSink([this](const std::string& line) { log_.push_back(line); });
        audio_ = &eng::AudioPlayer::shared().useRecordingBackend();
        eng::seedRandom(11);
        GameScene::airSlideCounter = 0;
    }

    void TearDown() override {
        g = nullptr;
        scene_ = nullptr;
        eng::Director::reset();
        eng::FrameCache::shared().removeAllSpriteFrames();
        eng::TextureCache::shared().removeAllTextures();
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

    // Builds the level scene of `t` over `map` and runs it.
    GameScene* build(pack::LevelFixture map, const Try& t) {
        const int tile = t.width > 854.f ? 54 : 27;
        const std::string size = std::to_string(tile);
        linkPack(size);
        map.setTileSize(tile);
        std::string error;
        EXPECT_TRUE(map.write(dir_ + "/" + size + "/Level" + std::to_string(t.level) + ".tmx", &error)) << error;

        eng::Director::reset();
        eng::FrameCache::shared().removeAllSpriteFrames();
        eng::TextureCache::shared().removeAllTextures();
        eng::FileUtils::shared().setAssetRoot(dir_);
        eng::FileUtils::shared().setSizeFolder(size);
        eng::Director::instance().setWinSize(eng::Size(t.width, t.height));

        eng::Settings& s = eng::Settings::shared();
        s.close();
        s.setInt("tileSize", tile);
        s.setInt("currentSlot", 1);
        s.setInt("currentLevel", t.level);
        s.setInt("AtempLevel", t.highestLevel);
        s.setInt("AtempLifes", 5);
        s.setInt("AtempState", 2);
        s.setInt("AtempTutorial", 99);  // no hint pictures over the level
        s.setBool("Tutorial", true);
        s.setInt("performanceLevel", t.graphicsLevel);
        s.setBool("Sound", true);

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

    // Builds the level, enters it, takes the intro's input block away and
    // lets the player come down on his start.
    GameScene* play(const pack::LevelFixture& map, const Try& t = playTry()) {
        g = build(map, t);
        if (!g) return nullptr;
        // The intro card blocks input until its music starts.
        driver.stepUntil([this] { return !g->gui->inputBlocked; }, 600);
        EXPECT_FALSE(g->gui->inputBlocked);
        driver.stepUntil([this] { return !g->airborne && !g->rising; }, 120);
        audio_->clear();
        return g;
    }

    void step(int ticks = 1) { driver.step(ticks); }

    // Fingers in window pixels, origin bottom-left.
    static eng::TouchDispatcher& touches() { return eng::Director::instance().touchDispatcher(); }
    void press(float x, float y, int id = 1) { touches().touchesBegan({{id, {x, y}}}); }
    void slide(float x, float y, int id = 1) { touches().touchesMoved({{id, {x, y}}}); }
    void lift(float x, float y, int id = 1) { touches().touchesEnded({{id, {x, y}}}); }

    // The ways the game is steered in a 480 x 320 window.
    void jumpTouch(int id = 2) { press(360.f, 60.f, id); }
    void jumpLift(int id = 2) { lift(360.f, 60.f, id); }
    void steerRight(int id = 1) { press(170.f, 60.f, id); }
    void steerLeft(int id = 1) { press(50.f, 60.f, id); }
    void steerLift(int id = 1) { lift(50.f, 60.f, id); }

    // Effects played since the last clear, by name.
    int played(const std::string& file) const {
        int n = 0;
        for (const eng::AudioEvent& e : audio_->events(eng::AudioEvent::Kind::PlayEffect))
            if (e.file == file) ++n;
        return n;
    }

    bool shows(const eng::Sprite* s, const char* frame) const {
        return s->isFrameDisplayed(eng::FrameCache::shared().spriteFrameByName(frame));
    }

    // The player on the map: feet relative to the map's origin.
    eng::Vec2 onMap() const { return g->player->position() - g->tileMap->position(); }

    // Puts the player's feet at a map point, standing or in the air.
    void putOnMap(eng::Vec2 feet) { g->player->setPosition(feet + g->tileMap->position()); }

    // Stops everything that moves the player: speeds, rise and fall.
    void stand() {
        g->runSpeedRight = g->runSpeedLeft = 0.f;
        g->moveX = g->moveY = g->lastMoveX = 0.f;
        g->fallSpeed = g->jumpImpulse = 0.f;
        g->rising = false;
    }

    GameScene* g = nullptr;
    eng::HeadlessDriver driver;
    std::string dir_;
    std::vector<std::string> log_;
    eng::RecordingAudioBackend* audio_ = nullptr;
    eng::Ptr<eng::Scene> scene_;

private:
    // Everything of the pack but its level maps, as links in the scratch folder.
    void linkPack(const std::string& size) {
        namespace fs = std::filesystem;
        const fs::path to = fs::path(dir_) / size;
        if (fs::exists(to)) return;
        fs::create_directories(to);
        for (const fs::directory_entry& e : fs::directory_iterator(fs::path(packDir()) / size)) {
            const std::string name = e.path().filename().string();
            if (name == "TileMaps" || (name.rfind("Level", 0) == 0 && e.path().extension() == ".tmx")) continue;
            fs::create_symlink(e.path(), to / name);
        }
        for (const fs::directory_entry& e : fs::directory_iterator(packDir())) {
            if (e.is_directory()) continue;
            const fs::path link = fs::path(dir_) / e.path().filename();
            if (!fs::exists(link)) fs::create_symlink(e.path(), link);
        }
    }
};

}  // namespace play_test
