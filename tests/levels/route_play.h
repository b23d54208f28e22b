// Plays a level of the generated pack by its route, the way the headless
// runner plays a script: a game host on a windowless GL context whose
// application runs the level scene, the route's touches delivered before
// their ticks, one fixed tick of 1/60 s at a time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eng/asset_caches.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/frame_cache.h"
#include "eng/label_bmfont.h"
#include "eng/random.h"
#include "eng/settings.h"
#include "eng/texture_cache.h"
#include "level/game_scene.h"
#include "level_ui/game_gui.h"
#include "level_alone.h"
#include "level_design.h"
#include "platform/game_host.h"
#include "platform/headless_gl.h"
#include "platform/headless_runner.h"

namespace levels_test {

inline std::string packDir() { return MB_ASSET_DIR; }

using Slot = road::LevelSlot;

class RoutePlay {
public:
    explicit RoutePlay(const design::LevelPlan& plan) : plan_(plan) {}
    ~RoutePlay() {
        host_.shutdown();
        eng::Director::reset();
        eng::purgeAssetCaches();
        eng::Settings::shared().close();
        eng::FileUtils::shared().setAssetRoot(".");
        eng::FileUtils::shared().setSizeFolder("");
        gl_.destroy();
    }

    // Starts the level; false with a message when that fails.
    bool start(Slot slot, std::string& error) {
        std::vector<mb::InputEvent> events;
        if (!mb::parseInputScript(design::routeScript(plan_), "route", events, error)) return false;
        player_ = std::make_unique<mb::ScriptPlayer>(events);
        if (!gl_.create(design::kRouteWindowWidth, design::kRouteWindowHeight)) {
            error = gl_.error();
            return false;
        }
        eng::Director::reset();
        eng::Settings::shared().close();
        eng::seedRandom(1);
        // The counters every level scene shares, so that each level plays
        // as the first of a session whatever ran before it.
        GameScene::airSlideCounter = 0;
        GameScene::wallFogFrames = 0;
        GameScene::animationStep = 0;
        gameGUI::levelEndCount = 0;
        mb::HostConfig config;
        config.width = design::kRouteWindowWidth;
        config.height = design::kRouteWindowHeight;
        config.assetDir = packDir();
        return host_.start(config, [slot] { return std::make_unique<road::LevelAlone>(slot); }, error);
    }

    // Plays on to the end of `tick`.
    void playTo(int tick) {
        for (; tick_ < tick; ) {
            ++tick_;
            player_->deliver(host_, tick_);
            host_.tick();
        }
    }
    int tick() const { return tick_; }

    GameScene* scene() const { return GameScene::sharedInstance(); }
    // The cell of the player's feet on the map.
    design::Cell feetCell() const {
        const GameScene* g = scene();
        const eng::Vec2 p = g->player->position() - g->tileMap->position();
        const float T = g->tileSize;
        return {int(std::floor(p.x / T)), int(std::floor(g->tileMap->mapSize().height - p.y / T))};
    }
    eng::Vec2 feetOnMap() const {
        const GameScene* g = scene();
        return g->player->position() - g->tileMap->position();
    }

private:
    const design::LevelPlan& plan_;
    mb::HeadlessGl gl_;
    mb::GameHost host_;
    std::unique_ptr<mb::ScriptPlayer> player_;
    int tick_ = 0;
};

}  // namespace levels_test
