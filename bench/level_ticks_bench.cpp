// Each of the 64 levels of the generated pack: the build of its level scene,
// and the level played by its route (Routes/LevelN.txt) through the game
// host on a windowless GL context, stepped without drawing as the long
// plays are. Reports the median and the worst tick of the play, in
// microseconds, and whether the route won the level. The slot is the one
// the routes are made for: the level reached, full health and five cones.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "eng/asset_caches.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/log.h"
#include "eng/random.h"
#include "eng/settings.h"
#include "level/game_scene.h"
#include "level_alone.h"
#include "level_ui/game_gui.h"
#include "platform/game_host.h"
#include "platform/headless_gl.h"
#include "platform/headless_runner.h"
#include "platform/input_script.h"

namespace {

constexpr int kWidth = 480, kHeight = 320;
// Ticks the won screen is given after the route's last touch.
constexpr int kAfterRoute = 1200;

void quiet() { eng::setLogSink([](const std::string&) {}); }

void forgetCaches() {
    eng::Director::reset();
    eng::purgeAssetCaches();
    eng::Settings::shared().close();
}

// The level scene built over and over, its pictures and sheets cached as
// from one try of a level to the next.
void BM_LevelBuild(benchmark::State& state) {
    const int level = int(state.range(0));
    quiet();
    forgetCaches();
    eng::FileUtils::shared().setAssetRoot(MB_ASSET_DIR);
    eng::FileUtils::shared().setSizeFolder("27");
    eng::Director::instance().setWinSize(eng::Size(kWidth, kHeight));
    road::writeLevelSlot({level, 3, 5});
    int objects = 0;
    for (auto _ : state) {
        eng::Ptr<eng::Scene> scene = GameScene::scene();
        GameScene* g = GameScene::sharedInstance();
        if (!g) {
            state.SkipWithError("the level did not build");
            break;
        }
        objects = g->mapObjects->count() + g->enemies->count() + g->decorations->count();
        benchmark::DoNotOptimize(scene.get());
    }
    state.counters["objects"] = double(objects);
    forgetCaches();
}
BENCHMARK(BM_LevelBuild)->DenseRange(1, 64)->Unit(benchmark::kMillisecond);

void BM_LevelTicks(benchmark::State& state) {
    const int level = int(state.range(0));
    quiet();
    std::vector<double> ticks;
    bool won = false;
    for (auto _ : state) {
        ticks.clear();
        mb::HeadlessGl gl;
        mb::GameHost host;
        std::string error;
        forgetCaches();
        eng::seedRandom(1);
        mb::HostConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.assetDir = MB_ASSET_DIR;
        std::vector<mb::InputEvent> route;
        if (!gl.create(kWidth, kHeight) ||
            !host.start(config, [level] { return std::make_unique<road::LevelAlone>(road::LevelSlot{level, 3, 5}); }, error) ||
            !mb::loadInputScript(eng::FileUtils::shared().fullPathForName(
                                     "Routes/Level" + std::to_string(level) + ".txt"), route, error) ||
            route.empty()) {
            state.SkipWithError(("no play: " + error).c_str());
            break;
        }
        mb::ScriptPlayer player(route);
        const int last = route.back().tick + kAfterRoute;
        for (int t = 1; t <= last && !won; ++t) {
            player.deliver(host, t);
            const auto start = std::chrono::steady_clock::now();
            host.tick();
            ticks.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            const gameGUI* gui = gameGUI::sharedInstance();
            won = gui && gui->levelWon;
        }
        host.shutdown();
        forgetCaches();
    }
    if (ticks.empty()) return;
    std::vector<double> sorted = ticks;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    state.counters["ticks"] = double(ticks.size());
    state.counters["median_tick_us"] = sorted[sorted.size() / 2];
    state.counters["worst_tick_us"] = *std::max_element(ticks.begin(), ticks.end());
    state.counters["won"] = won ? 1.0 : 0.0;
}
BENCHMARK(BM_LevelTicks)->DenseRange(1, 64)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
