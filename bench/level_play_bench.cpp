// A whole level played headlessly: a 300 x 18 map with its objects (coins,
// pine cones, blocks, enemies, power-ups, platforms, water, decorations, a
// checkpoint and camera markers), the player running right and jumping every
// 40 ticks. Each iteration builds the level (untimed) and steps it for 1,000
// ticks of 1/60 s, each tick followed by building the frame; "per_tick" is
// the time of one tick. The second level puts the objects in play: the
// blocks low enough for the jumps to break, a platform of every kind, and
// two portal pairs on the way, one short and one that moves the level.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "eng/audio_player.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/frame_cache.h"
#include "eng/headless.h"
#include "eng/log.h"
#include "eng/random.h"
#include "eng/settings.h"
#include "eng/texture_cache.h"
#include "level/game_scene.h"
#include "level_fixture.h"
#include "level_ui/game_gui.h"

namespace {

namespace fs = std::filesystem;
constexpr int kTicks = 1000;

// Platform codes, one kind after the other along the level.
constexpr int kPlatformCodes[] = {87, 88, 99, 121, 110, 120};

pack::LevelFixture fullLevel(bool inPlay) {
    using pack::Layer;
    const int blockRow = inPlay ? 12 : 11;
    pack::LevelFixture map(300, 18);
    map.fill(Layer::Items, 0, 16, 300, 2, 3);
    map.set(Layer::Info, 2, 15, 55);
    map.set(Layer::Info, 0, 17, 90);
    map.set(Layer::Info, 150, 15, 66);
    for (int c = 8; c < 290; c += 10) {
        map.set(Layer::Info, c, 11, 35).set(Layer::Info, c + 1, 11, 35).set(Layer::Info, c + 2, 11, 24);
        map.set(Layer::Items, c + 3, blockRow, 6).set(Layer::Items, c + 4, blockRow, 28);
        map.set(Layer::Info, c + 4, blockRow - 1, 100 + (c / 10) % 4);
        map.set(Layer::Info, c + 5, 15, (c / 10) % 2 ? 10 : 32);
        map.set(Layer::Info, c + 6, 8, inPlay ? kPlatformCodes[(c / 10) % 6] : 87);
        map.set(Layer::Info, c + 7, 15, 34 + 11 * ((c / 10) % 3));
        map.set(Layer::Info, c + 8, 15, 114);
    }
    for (int c = 40; c < 290; c += 50) {
        // Pools on the ground keep a swimmer in them; the second level has
        // none, so that its player stays on the blocks' way.
        if (!inPlay) {
            map.fill(Layer::Waterbridge, c, 13, 6, 1, 94);
            map.fill(Layer::Waterbridge, c, 14, 6, 2, 105);
        }
        map.set(Layer::Info, c + 8, 13, 118);
    }
    if (inPlay) {
        // Pair 1 a few tiles apart; pair 2 far apart, so the level moves.
        map.set(Layer::Info, 61, 15, 41).set(Layer::Info, 69, 15, 42);
        map.set(Layer::Info, 95, 15, 107).set(Layer::Info, 115, 15, 108);
    }
    return map;
}

class LevelRun {
public:
    LevelRun() {
        char tmpl[] = "/tmp/mb_bench_XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        dir_ = made ? made : "";
        eng::setLogSink([](const std::string&) {});
        eng::AudioPlayer::shared().useRecordingBackend();
        pack::linkPackWithoutMaps(MB_ASSET_DIR, dir_, "27");
        std::string error;
        fullLevel(false).write(dir_ + "/27/Level2.tmx", &error);
        fullLevel(true).write(dir_ + "/27/Level1.tmx", &error);
    }
    ~LevelRun() {
        scene_ = nullptr;
        eng::Director::reset();
        eng::AudioPlayer::shared().setBackend(nullptr);
        eng::setLogSink({});
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    // A fresh level scene, out of its intro, the steering finger down.
    void start(int level) {
        scene_ = nullptr;
        eng::Director::reset();
        eng::FrameCache::shared().removeAllSpriteFrames();
        eng::TextureCache::shared().removeAllTextures();
        eng::FileUtils::shared().setAssetRoot(dir_);
        eng::FileUtils::shared().setSizeFolder("27");
        eng::Director::instance().setWinSize(eng::Size(480, 320));
        eng::seedRandom(7);
        eng::Settings& s = eng::Settings::shared();
        s.close();
        s.setInt("tileSize", 27);
        s.setInt("currentSlot", 1);
        s.setInt("currentLevel", level);
        s.setInt("AtempLevel", 33);
        s.setInt("AtempLifes", 5);
        s.setInt("AtempTutorial", 99);
        s.setBool("Tutorial", true);
        s.setInt("performanceLevel", 3);
        scene_ = GameScene::scene();
        eng::Director::instance().runWithScene(scene_.get());
        driver_.step(1);
        game_ = GameScene::sharedInstance();
        game_->gui->inputBlocked = false;
        touches().touchesBegan({{1, {170.f, 60.f}}});
    }

    void tick(int i) {
        if (i % 40 == 0) touches().touchesBegan({{2, {360.f, 60.f}}});
        if (i % 40 == 6) touches().touchesEnded({{2, {360.f, 60.f}}});
        driver_.step(1);
    }

    GameScene* game() const { return game_; }

private:
    static eng::TouchDispatcher& touches() { return eng::Director::instance().touchDispatcher(); }

    std::string dir_;
    eng::Ptr<eng::Scene> scene_;
    GameScene* game_ = nullptr;
    eng::HeadlessDriver driver_;
};

void runLevel(benchmark::State& state, int level) {
    LevelRun run;
    float distance = 0.f;
    for (auto _ : state) {
        state.PauseTiming();
        run.start(level);
        const float startX = run.game()->tileMap->positionX();
        state.ResumeTiming();
        for (int i = 0; i < kTicks; ++i) run.tick(i);
        distance = startX - run.game()->tileMap->positionX();
    }
    GameScene* g = run.game();
    state.counters["per_tick"] =
        benchmark::Counter(kTicks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["scrolled_px"] = distance;
    state.counters["objects"] = double(g->mapObjects->count() + g->enemies->count() + g->platforms->count() +
                                       g->decorations->count() + g->portals->count());
    state.counters["blocks_broken"] = g->gui->steine;
    state.counters["platforms"] = g->platforms->count();
}

// Level 2 (world 1): the objects along the way.
void BM_LevelPlay(benchmark::State& state) { runLevel(state, 2); }
BENCHMARK(BM_LevelPlay)->Unit(benchmark::kMillisecond)->Iterations(5);

// Level 1 (world 1 too): blocks, every platform kind and portals in play; the
// median of five runs is the figure to watch.
void BM_LevelPlayObjectsInPlay(benchmark::State& state) { runLevel(state, 1); }
BENCHMARK(BM_LevelPlayObjectsInPlay)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

}  // namespace
