// The headless runner over a long level: 20,000 ticks of level 2 at 960 x 640
// on the windowless GL context, the player steering right and jumping every
// 40 ticks. Reports the time of one tick (step and draw), the peak resident
// memory, the resident memory after tick 1,000 and the end, and how much it
// grew after tick 1,000.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>

#include "eng/application.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/gl_view.h"
#include "eng/node.h"
#include "eng/scene.h"
#include "eng/settings.h"
#include "level/game_scene.h"
#include "platform/headless_runner.h"

namespace {

constexpr int kTicks = 20000;
constexpr int kSampleEvery = 1000;
constexpr int kWidth = 960, kHeight = 640;

double residentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Resident memory by tick, sampled from inside the running scene.
std::map<uint64_t, double> g_resident;

class ResidentProbe : public eng::Node {
public:
    static eng::Ptr<ResidentProbe> create() { return eng::Ptr<ResidentProbe>(new ResidentProbe); }
    void onEnter() override {
        Node::onEnter();
        scheduleUpdate();
    }
    void update(float) override {
        const uint64_t tick = eng::Director::instance().tickCount();
        if (tick % kSampleEvery == 0) g_resident[tick] = residentMb();
    }
};

// Opens slot A's level 2 straight away, with the settings a started slot holds.
class LevelApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override {
        eng::Director& d = eng::Director::instance();
        d.setGLView(eng::GLView::shared());
        eng::FileUtils::shared().setSizeFolder("54");
        eng::Settings& s = eng::Settings::shared();
        s.setInt("tileSize", 54);
        s.setInt("currentSlot", 1);
        s.setInt("currentLevel", 2);
        s.setInt("AtempLevel", 33);
        s.setInt("AtempLifes", 5);
        s.setInt("AtempState", 2);
        s.setInt("AtempPoints", 1);
        s.setInt("AtempTutorial", 99);
        s.setBool("Tutorial", true);
        s.setInt("performanceLevel", 3);
        eng::Ptr<eng::Scene> scene = GameScene::scene();
        if (!scene) return false;
        scene->addChild(ResidentProbe::create());
        d.runWithScene(scene.get());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Steering right (lifted and pressed again now and then), a jump every 40 ticks.
std::string writeScript(const std::string& path) {
    std::ofstream out(path);
    for (int t = 400; t + 10 <= kTicks; t += 2000) {
        out << "at " << t << " down 1 340 120\n";
        out << "at " << std::min(t + 1990, kTicks) << " up 1\n";
    }
    for (int t = 440; t + 6 <= kTicks; t += 40) {
        out << "at " << t << " down 2 720 120\n";
        out << "at " << t + 6 << " up 2\n";
    }
    return path;
}

struct NullBuffer : std::streambuf {
    int overflow(int c) override { return c; }
};

void BM_HeadlessLevelRun(benchmark::State& state) {
    const std::string script =
        (std::filesystem::temp_directory_path() / "mb_headless_run_bench.txt").string();
    mb::RunnerOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.ticks = kTicks;
    o.assetDir = MB_ASSET_DIR;
    o.inputScript = writeScript(script);
    o.defaultShot = false;
    NullBuffer discard;
    std::ostream out(&discard);
    int status = 0;
    double wallMs = 0.0;
    for (auto _ : state) {
        g_resident.clear();
        const auto start = std::chrono::steady_clock::now();
        status = mb::runHeadless(o, [] { return std::make_unique<LevelApp>(); }, out);
        wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    std::error_code ec;
    std::filesystem::remove(script, ec);
    if (status != 0) state.SkipWithError("the runner failed");

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double at1000 = g_resident.count(kSampleEvery) ? g_resident[kSampleEvery] : 0.0;
    double highest = at1000;
    for (const auto& [tick, mb] : g_resident)
        if (tick >= uint64_t(kSampleEvery)) highest = std::max(highest, mb);
    state.counters["per_tick_ms"] = wallMs / kTicks;
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["rss_tick1000_mb"] = at1000;
    state.counters["rss_end_mb"] = g_resident.empty() ? 0.0 : g_resident.rbegin()->second;
    state.counters["growth_after_1000_mb"] = highest - at1000;
}
BENCHMARK(BM_HeadlessLevelRun)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
