// Shared set-up of the whole-game roads: a fresh settings file in a scratch
// folder (a first launch), the program's counters as at a launch, the
// generated pack, the calls to the Java side written down, and the engine's
// shared state put back afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/java_bridge.h"
#include "eng/asset_caches.h"
#include "eng/file_utils.h"
#include "eng/frame_cache.h"
#include "eng/label_bmfont.h"
#include "eng/random.h"
#include "eng/settings.h"
#include "eng/texture_cache.h"
#include "level/game_scene.h"
#include "level_ui/game_gui.h"
#include "road.h"

namespace road_test {

class RoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(std::string(MB_ASSET_DIR) + "/.pack_files")) << "no generated pack";
        std::string tmpl = (std::filesystem::temp_directory_path() / "mb-road-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        eng::Settings::shared().close();
        eng::seedRandom(1);
        // What the program keeps from one level scene to the next starts as
        // at a launch, whatever test ran before in this process.
        GameScene::airSlideCounter = 0;
        GameScene::wallFogFrames = 0;
        GameScene::animationStep = 0;
        gameGUI::levelEndCount = 0;
        bridge::setSink([this](const bridge::JavaCall& c) {
            std::string line = c.method;
            for (const char* a : c.args) line += std::string(" ") + (a ? a : "<null>");
            calls.push_back(line);
        });
    }
    void TearDown() override {
        game.shutdown();
        eng::purgeAssetCaches();
        eng::Settings::shared().close();
        eng::FileUtils::shared().setAssetRoot(".");
        eng::FileUtils::shared().setSizeFolder("");
        bridge::setSink({});
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string settingsFile() const { return (dir_ / "settings.db").string(); }

    // The game's launch over the pack with the scratch settings file.
    bool launch() {
        road::Config config;
        config.assetDir = MB_ASSET_DIR;
        config.settingsFile = settingsFile();
        return game.launch(config);
    }

    // An install in English that has seen its first launch, the promotion
    // screen and the hints, with slot 1 reached up to `level` in the world of
    // it, then launched again.
    struct Reached {
        int level = 1;
        int lives = 5;
        int health = 3;
        int cones = 5;
    };
    bool launchReached(Reached r) {
        if (!launch()) return false;
        game.shutdown();
        eng::Settings::shared().close();
        {
            eng::Settings s;
            if (!s.open(settingsFile())) return false;
            s.setInt("AtempLevel", r.level);
            s.setInt("AtempPoints", 1);
            s.setInt("AtempLifes", r.lives);
            s.setInt("AtempState", r.health);
            s.setInt("AtempZapfen", r.cones);
            s.setInt("AWorldState", (r.level - 1) / 8 + 1);
            s.setInt("ALevelState", 2);
            s.setInt("AtempTutorial", 5);
            s.setBool("Tutorial", true);
            s.setInt("pobbThreePromo", 1);
            s.setString("Language", "ENG");
            if (!s.flush()) return false;
        }
        return launch();
    }

    int timesCalled(const std::string& prefix) const {
        int n = 0;
        for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }

    road::Game game;
    std::vector<std::string> calls;
    std::filesystem::path dir_;
};

}  // namespace road_test
