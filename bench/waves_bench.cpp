// The water surface of the widest body a level holds (40 tiles of 54 pixels in
// a 1280 x 800 window: 771 columns, 364 bubbles): one step at graphics levels 3
// and 4, and queueing its line strip.
#include <benchmark/benchmark.h>

#include "eng/director.h"
#include "eng/log.h"
#include "eng/render_queue.h"
#include "eng/settings.h"
#include "level/waves.h"

using namespace eng;

namespace {

Ptr<Waves> wideWater(int level) {
    setLogSink([](const std::string&) {});  // no pack here: the sprites log once and stay blank
    Director::reset();
    Director::instance().setWinSize(Size(1280, 800));
    Settings::shared().setInt("tileSize", 54);
    Settings::shared().setInt("performanceLevel", level);
    Ptr<Waves> waves = Waves::wavesWithBounds(Rect(0, 0, 40 * 54, 10 * 54));
    for (int i = 11; i + 11 < waves->columnCount; i += 37) waves->makeSplashAt(float(i) * waves->dx(), -300.0);
    return waves;
}

void BM_WavesStep(benchmark::State& state) {
    Ptr<Waves> waves = wideWater(int(state.range(0)));
    for (auto _ : state) {
        waves->step();
        benchmark::DoNotOptimize(waves->heights.data());
    }
    state.counters["columns"] = double(waves->columnCount);
    state.counters["bubbles"] = double(waves->bubbles->count());
}
BENCHMARK(BM_WavesStep)->Arg(3)->Arg(4);

void BM_WavesQueueStrip(benchmark::State& state) {
    Ptr<Waves> waves = wideWater(3);
    RenderQueue queue;
    const Affine toWorld = Affine::identity();
    for (auto _ : state) {
        queue.clear();
        waves->draw(queue, toWorld);
        benchmark::DoNotOptimize(queue.linePoints().data());
    }
}
BENCHMARK(BM_WavesQueueStrip);

}  // namespace
