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
// sheets took ("most_calls_batch_sheet").
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "eng/audio_player.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/frame_cache.h"
#include "eng/gl_renderer.h"
#include "eng/headless.h"
#include "eng/log.h"
#include "eng/random.h"
#include "eng/settings.h"
#include "eng/texture_cache.h"
#include "level/game_scene.h"
#include "level_fixture.h"
#include "level_ui/game_gui.h"
#include "platform/headless_gl.h"

namespace {

namespace fs = std::filesystem;
constexpr int kTicks = 1000;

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
    void start() {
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
        s.setInt("currentLevel", 2);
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

void BM_LevelPlay(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    LevelRun run;
    float distance = 0.f;
    std::vector<double> ticks;
    for (auto _ : state) {
        state.PauseTiming();
        run.start();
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
}
BENCHMARK(BM_LevelPlay)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
