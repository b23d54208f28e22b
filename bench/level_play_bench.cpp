// A whole level played headlessly: a 300 x 18 map with its objects (coins,
// pine cones, blocks, enemies, power-ups, platforms, water, decorations, a
// checkpoint and camera markers), the player running right and jumping every
// 40 ticks. Each iteration builds the level (untimed) and steps it for 1,000
// ticks of 1/60 s, each tick followed by building the frame; "per_tick" is
// the time of one tick.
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

pack::LevelFixture fullLevel() {
    using pack::Layer;
    pack::LevelFixture map(300, 18);
    map.fill(Layer::Items, 0, 16, 300, 2, 3);
    map.set(Layer::Info, 2, 15, 55);
    map.set(Layer::Info, 0, 17, 90);
    map.set(Layer::Info, 150, 15, 66);
    for (int c = 8; c < 290; c += 10) {
        map.set(Layer::Info, c, 11, 35).set(Layer::Info, c + 1, 11, 35).set(Layer::Info, c + 2, 11, 24);
        map.set(Layer::Items, c + 3, 11, 6).set(Layer::Items, c + 4, 11, 28);
        map.set(Layer::Info, c + 4, 10, 100 + (c / 10) % 4);
        map.set(Layer::Info, c + 5, 15, (c / 10) % 2 ? 10 : 32);
        map.set(Layer::Info, c + 6, 8, 87);
        map.set(Layer::Info, c + 7, 15, 34 + 11 * ((c / 10) % 3));
        map.set(Layer::Info, c + 8, 15, 114);
    }
    for (int c = 40; c < 290; c += 50) {
        map.fill(Layer::Waterbridge, c, 13, 6, 1, 94);
        map.fill(Layer::Waterbridge, c, 14, 6, 2, 105);
        map.set(Layer::Info, c + 8, 13, 118);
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
        fullLevel().write(dir_ + "/27/Level2.tmx", &error);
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

private:
    static eng::TouchDispatcher& touches() { return eng::Director::instance().touchDispatcher(); }

    std::string dir_;
    eng::Ptr<eng::Scene> scene_;
    GameScene* game_ = nullptr;
    eng::HeadlessDriver driver_;
};

void BM_LevelPlay(benchmark::State& state) {
    LevelRun run;
    float distance = 0.f;
    for (auto _ : state) {
        state.PauseTiming();
        run.start();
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
                                       g->decorations->count());
}
BENCHMARK(BM_LevelPlay)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
