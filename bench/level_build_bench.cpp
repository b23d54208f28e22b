// Building a level scene over a level of the generated pack: the set-up with
// its overlay and the scan of a 300 x 18 map (level 3: blocks, coins, pots,
// decorations, enemies and a platform), at both tile sizes. Pictures and sheets stay cached between runs,
// as they do from one try of a level to the next.
#include <benchmark/benchmark.h>

#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/log.h"
#include "eng/settings.h"
#include "level/game_scene.h"

using namespace eng;

namespace {

void BM_BuildLevel(benchmark::State& state) {
    const int tile = int(state.range(0));
    setLogSink([](const std::string&) {});
    FileUtils::shared().setAssetRoot(MB_ASSET_DIR);
    FileUtils::shared().setSizeFolder(std::to_string(tile));
    Director::reset();
    Director::instance().setWinSize(tile == 54 ? Size(1280, 800) : Size(480, 320));
    Settings& s = Settings::shared();
    s.setInt("tileSize", tile);
    s.setInt("currentSlot", 1);
    s.setInt("currentLevel", 3);
    s.setInt("AtempLevel", 3);
    s.setInt("performanceLevel", 4);
    int objects = 0;
    for (auto _ : state) {
        Ptr<Scene> scene = GameScene::scene();
        GameScene* level = GameScene::sharedInstance();
        objects = level->mapObjects->count() + level->enemies->count() + level->decorations->count();
        benchmark::DoNotOptimize(scene.get());
    }
    state.counters["objects"] = double(objects);
    setLogSink({});
}
BENCHMARK(BM_BuildLevel)->Arg(27)->Arg(54)->Unit(benchmark::kMillisecond);

}  // namespace
