// The whole game, headless, as the roads play it (tools/road): the start-up
// from the launch to the first title frame drawn, and the playthrough from a
// first launch through all 64 levels, each door tapped on the map, each
// level won by its route, back on the world map after each. The playthrough
// steps without drawing, as the long plays do; it reports its wall time,
// the ticks it ran, the peak resident memory of the process and the
// resident memory on the map after levels 8 and 64.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "eng/application.h"
#include "eng/asset_caches.h"
#include "eng/director.h"
#include "eng/log.h"
#include "eng/random.h"
#include "eng/settings.h"
#include "menu/menu_scene.h"
#include "platform/game_host.h"
#include "platform/headless_gl.h"
#include "road.h"
#include "world_map/world_level_scene.h"

namespace {

constexpr int kWidth = 480, kHeight = 320;
constexpr int kMostTicksToTheTitle = 600;

double residentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void forgetCaches() {
    eng::Director::reset();
    eng::purgeAssetCaches();
    eng::Settings::shared().close();
}

// A cold launch each time: a new GL context, nothing cached, the settings
// of a first launch (kept in memory), ticks until the title scene runs and
// its first frame drawn.
void BM_StartUpToTheFirstTitleFrame(benchmark::State& state) {
    eng::setLogSink([](const std::string&) {});
    int ticks = 0;
    for (auto _ : state) {
        mb::HeadlessGl gl;
        mb::GameHost host;
        std::string error;
        mb::HostConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.assetDir = MB_ASSET_DIR;
        if (!gl.create(kWidth, kHeight) || !host.start(config, [] { return eng::createApplication(); }, error)) {
            state.SkipWithError(("no launch: " + error).c_str());
            break;
        }
        for (ticks = 1; ticks <= kMostTicksToTheTitle && !road::Game::runningTitle(); ++ticks) host.tick();
        host.draw();
        gl.endFrame();
        state.PauseTiming();
        if (!road::Game::runningTitle()) state.SkipWithError("no title");
        host.shutdown();
        gl.destroy();
        forgetCaches();
        state.ResumeTiming();
    }
    state.counters["ticks"] = double(ticks);
}
BENCHMARK(BM_StartUpToTheFirstTitleFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WholePlaythrough(benchmark::State& state) {
    eng::setLogSink([](const std::string&) {});
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "mb_playthrough_bench";
    double after8 = 0, after64 = 0;
    uint64_t ticks = 0;
    int levels = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        forgetCaches();
        eng::seedRandom(1);
        road::Game game;
        road::Config config;
        config.assetDir = MB_ASSET_DIR;
        config.settingsFile = (dir / "settings.db").string();
        levels = 0;
        bool ok = game.launch(config) && game.tapToStart() && game.startSlot(1) && game.closeComic();
        for (int level = 1; ok && level <= 64; ++level) {
            const int world = (level - 1) / 8 + 1;
            WorldLevelScene* map = road::Game::runningMap();
            if (map && !map->worldMapMode && map->currentWorld != world) ok = game.backToWorldMap();
            map = road::Game::runningMap();
            if (ok && map && map->worldMapMode) ok = game.openWorld(world);
            road::LevelResult won;
            ok = ok && game.openLevel(level) && game.playLevel(won) && game.toMap() && game.backToWorldMap();
            if (ok) ++levels;
            if (level == 8) after8 = residentMb();
            if (level == 64) after64 = residentMb();
        }
        ok = ok && game.backToTitle();
        ticks = game.ticks();
        if (!ok) state.SkipWithError(game.error().c_str());
        game.shutdown();
        forgetCaches();
    }
    std::filesystem::remove_all(dir);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["levels"] = levels;
    state.counters["ticks"] = double(ticks);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["rss_after_8_mb"] = after8;
    state.counters["rss_after_64_mb"] = after64;
}
BENCHMARK(BM_WholePlaythrough)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
