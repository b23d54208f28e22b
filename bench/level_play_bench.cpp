// A whole level played headlessly: the crowded 300 x 18 map of the level
// fixture with its 300 objects (coins, pine cones, blocks, enemies,
// power-ups, platforms, water, decorations, a checkpoint and a camera
// marker), the player running right and jumping every 40 ticks. Each
// iteration builds the level (untimed) and steps it for 1,000 ticks of
// 1/60 s, each tick followed by building the frame; "per_tick" is the mean
// time of one tick, "per_tick_median" the median of every tick timed alone.
// The last frame is then drawn once through the GL renderer in a headless
// context: "draw_calls", the sheets it used ("sheets"), the most draw calls
// one sheet took ("most_calls_one_sheet": the backdrop's and the overlay's
// sheets are drawn at several depths) and the most one of the level's batch
// sheets took ("most_calls_batch_sheet"). The second level puts the objects
// in play: the blocks low enough for the jumps to break, a platform of every
// kind, and two portal pairs on the way, one short and one that moves the
// level.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "eng/asset_caches.h"
#include "eng/audio_player.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/gl_renderer.h"
#include "eng/headless.h"
#include "eng/log.h"
#include "eng/random.h"
#include "eng/settings.h"
#include "level/game_scene.h"
#include "level_fixture.h"
#include "level_ui/game_gui.h"
#include "platform/headless_gl.h"

namespace {

namespace fs = std::filesystem;
constexpr int kTicks = 1000;

// Platform codes, one kind after the other along the level.
constexpr int kPlatformCodes[] = {87, 88, 99, 121, 110, 120};

pack::LevelFixture objectsInPlayLevel() {
    using pack::Layer;
    const int blockRow = 12;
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
        map.set(Layer::Info, c + 6, 8, kPlatformCodes[(c / 10) % 6]);
        map.set(Layer::Info, c + 7, 15, 34 + 11 * ((c / 10) % 3));
        map.set(Layer::Info, c + 8, 15, 114);
    }
    for (int c = 40; c < 290; c += 50) {
        // No pools: they would keep a swimmer from the blocks' way.
        map.set(Layer::Info, c + 8, 13, 118);
    }
    // Pair 1 a few tiles apart; pair 2 far apart, so the level moves.
    map.set(Layer::Info, 61, 15, 41).set(Layer::Info, 69, 15, 42);
    map.set(Layer::Info, 95, 15, 107).set(Layer::Info, 115, 15, 108);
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
        pack::crowdedLevel().write(dir_ + "/27/Level2.tmx", &error);
        objectsInPlayLevel().write(dir_ + "/27/Level1.tmx", &error);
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
        eng::purgeAssetCaches();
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
    const eng::RenderQueue& frame() const { return driver_.frame(); }

private:
    static eng::TouchDispatcher& touches() { return eng::Director::instance().touchDispatcher(); }

    std::string dir_;
    eng::Ptr<eng::Scene> scene_;
    GameScene* game_ = nullptr;
    eng::HeadlessDriver driver_;
};

// The frame drawn through the GL renderer: its draw calls, the most one sheet
// took, and the most one of the level's batch sheets took.
struct FrameDraw {
    uint32_t drawCalls = 0;
    size_t sheets = 0;
    int mostPerSheet = 0;
    int mostPerBatchSheet = 0;
};

std::vector<const eng::Texture*> batchSheets(const GameScene& g) {
    std::vector<const eng::Texture*> sheets;
    for (eng::SpriteBatch* b :
         {g.costumeBatch, g.enemyBatch,      g.portalBatch,    g.itemBlockBatch,    g.stoneBatch1,
          g.stoneBatch2,  g.stoneBatch3,     g.stoneAniBatch,  g.itemAniBatch,      g.heartBatch,
          g.clockBatch,   g.jumpHigherBatch, g.runFasterBatch, g.invulnerableBatch, g.coinBatch,
          g.coneBatch,    g.potBatch,        g.flagBatch,      g.lavaBatch,         g.dustBatch,
          g.candleBatch})
        if (b && b->texture()) sheets.push_back(b->texture());
    return sheets;
}

FrameDraw drawOnce(const eng::RenderQueue& frame, const std::vector<const eng::Texture*>& batches) {
    FrameDraw d;
    mb::HeadlessGl gl;
    eng::GlRenderer renderer;
    if (!gl.create(480, 320) || !renderer.init()) return d;
    renderer.setFrameSize(480, 320);
    renderer.render(frame);
    d.drawCalls = renderer.stats().drawCalls;
    std::map<const eng::Texture*, int> calls;
    for (const eng::DrawCommand& c : frame.commands())
        if (c.type == eng::DrawCommand::Type::Quads && c.texture) ++calls[c.texture];
    d.sheets = calls.size();
    for (const auto& [sheet, n] : calls) {
        d.mostPerSheet = std::max(d.mostPerSheet, n);
        if (std::find(batches.begin(), batches.end(), sheet) != batches.end())
            d.mostPerBatchSheet = std::max(d.mostPerBatchSheet, n);
    }
    renderer.shutdown();
    return d;
}

void runLevel(benchmark::State& state, int level) {
    using Clock = std::chrono::steady_clock;
    LevelRun run;
    float distance = 0.f;
    std::vector<double> ticks;
    for (auto _ : state) {
        state.PauseTiming();
        run.start(level);
        const float startX = run.game()->tileMap->positionX();
        state.ResumeTiming();
        for (int i = 0; i < kTicks; ++i) {
            const Clock::time_point t0 = Clock::now();
            run.tick(i);
            ticks.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        distance = startX - run.game()->tileMap->positionX();
    }
    GameScene* g = run.game();
    std::nth_element(ticks.begin(), ticks.begin() + static_cast<long>(ticks.size() / 2), ticks.end());
    const FrameDraw draw = drawOnce(run.frame(), batchSheets(*g));
    state.counters["per_tick"] = benchmark::Counter(
        kTicks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["per_tick_median_us"] = ticks[ticks.size() / 2];
    state.counters["scrolled_px"] = distance;
    state.counters["objects"] = double(g->mapObjects->count() + g->enemies->count() + g->platforms->count() +
                                       g->decorations->count());
    state.counters["draw_calls"] = draw.drawCalls;
    state.counters["sheets"] = double(draw.sheets);
    state.counters["most_calls_one_sheet"] = draw.mostPerSheet;
    state.counters["most_calls_batch_sheet"] = draw.mostPerBatchSheet;
    state.counters["blocks_broken"] = g->gui->steine;
    state.counters["platforms"] = g->platforms->count();
}

// Level 2 (world 1): the crowded level of 300 objects.
void BM_LevelPlay(benchmark::State& state) { runLevel(state, 2); }
BENCHMARK(BM_LevelPlay)->Unit(benchmark::kMillisecond)->Iterations(5);

// Level 1 (world 1 too): blocks, every platform kind and portals in play; the
// median of five runs is the figure to watch.
void BM_LevelPlayObjectsInPlay(benchmark::State& state) { runLevel(state, 1); }
BENCHMARK(BM_LevelPlayObjectsInPlay)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

}  // namespace
