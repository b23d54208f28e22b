// Loading the level maps: a 300 x 18 map and a 48 x 200 tower map with the
// game's three layers, in every encoding Tiled writes; then building the map
// node and drawing it once, as a level does every frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "eng/file_utils.h"
#include "eng/log.h"
#include "eng/png.h"
#include "eng/render_queue.h"
#include "eng/texture_cache.h"
#include "eng/tile_map.h"
#include "eng/tmx.h"
#include "tmx_data.h"

namespace {

using pack::kTmxEncodings;

// A folder with the maps and a tileset picture of 16 x 8 tiles of 27 pixels.
struct Maps {
    std::string dir;
    Maps() {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/mb_tmx_bench_XXXXXX";
        dir = ::mkdtemp(tmpl);
        std::vector<uint8_t> px(size_t(432) * 216 * 4, 200);
        eng::writePng(dir + "/tiles.png", 432, 216, px.data());
        for (const auto& [w, h] : {std::pair<int, int>{300, 18}, {48, 200}}) {
            // The seed comes from the size (300018 and 48200), so the contents repeat from run to
            // run. The layers are made once per size, outside the encoding loop, so all encodings
            // of a map carry the same cells.
            std::mt19937 rng(uint32_t(w * 1000 + h));
            std::vector<std::vector<uint32_t>> layers(3, std::vector<uint32_t>(size_t(w) * h));
            // About three cells in ten get a tile number from 1 to 128, matching firstgid and
            // tilecount in the header below. The rest are 0, which TMX reads as an empty cell.
            for (auto& layer : layers)
                for (uint32_t& c : layer) c = (rng() % 10 < 3) ? 1 + rng() % 128 : 0;
            for (const char* enc : kTmxEncodings) {
                std::ofstream out(dir + "/" + name(w, h, enc));
                out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.4\" orientation=\"orthogonal\" "
                       "renderorder=\"right-down\" width=\"" << w << "\" height=\"" << h
                    << "\" tilewidth=\"27\" tileheight=\"27\" infinite=\"0\">\n"
                       " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"27\" tileheight=\"27\" tilecount=\"128\" "
                       "columns=\"16\"><image source=\"tiles.png\" width=\"432\" height=\"216\"/></tileset>\n";
                // BM_DrawTileMap looks up "Info" by name to hide it, so a rename here has to be
                // made there too.
                const char* names[] = {"Waterbridge", "Items", "Info"};
                for (int i = 0; i < 3; ++i)
                    out << " <layer name=\"" << names[i] << "\" width=\"" << w << "\" height=\"" << h << "\">\n  "
                        << pack::tmxLayerData(layers[size_t(i)], enc) << "\n </layer>\n";
                out << "</map>\n";
            }
        }
        // The benchmarks pass bare file names, which are found only once this root is set.
        eng::FileUtils::shared().setAssetRoot(dir);
        // The empty sink discards log lines, so printing them does not disturb the timings. It
        // stays in place for the rest of the process.
        eng::setLogSink([](const std::string&) {});
    }
    ~Maps() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Used both to write the files and to find them again, so the two cannot drift apart: 300, 18
    // and "zlib" give Level_300x18_zlib.tmx.
    static std::string name(int w, int h, const char* enc) {
        return "Level_" + std::to_string(w) + "x" + std::to_string(h) + "_" + enc + ".tmx";
    }
};

// The static is built on the first call and destroyed at program exit, so all benchmarks share one
// folder. They call this before their loop just to make the files exist, which keeps the writing
// out of the timings.
Maps& maps() {
    static Maps m;
    return m;
}

void sizeArgs(benchmark::internal::Benchmark* b) {
    // The third argument is an index into kTmxEncodings, which therefore needs at least six
    // entries. With two sizes this registers twelve runs.
    for (int e = 0; e < 6; ++e) {
        b->Args({300, 18, e});
        b->Args({48, 200, e});
    }
}

void setLabel(benchmark::State& state) {
    state.SetLabel(std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)) + " " +
                   kTmxEncodings[state.range(2)]);
}

// Reading and decoding the file alone.
void BM_ParseTmx(benchmark::State& state) {
    maps();
    const std::string file = Maps::name(int(state.range(0)), int(state.range(1)), kTmxEncodings[state.range(2)]);
    for (auto _ : state) {
        // The result is local to the loop body, so freeing the parsed map is part of the measured
        // time.
        eng::LoadResult<eng::TmxMap> map = eng::loadTmx(file);
        if (!map) state.SkipWithError(map.error().c_str());
        benchmark::DoNotOptimize(map);
    }
    setLabel(state);
}
BENCHMARK(BM_ParseTmx)->Apply(sizeArgs)->Unit(benchmark::kMicrosecond);

// What a level start pays: the map node with its layers (picture cached).
void BM_LoadTileMap(benchmark::State& state) {
    maps();
    const std::string file = Maps::name(int(state.range(0)), int(state.range(1)), kTmxEncodings[state.range(2)]);
    for (auto _ : state) {
        // The node is released at the end of each iteration, so the time covers tearing it down as
        // well as building it.
        eng::Ptr<eng::TileMap> map = eng::TileMap::create(file);
        if (!map) state.SkipWithError("map failed");
        benchmark::DoNotOptimize(map);
    }
    setLabel(state);
}
BENCHMARK(BM_LoadTileMap)->Apply(sizeArgs)->Unit(benchmark::kMicrosecond);

// One frame's worth of tile quads for the two visible layers.
void BM_DrawTileMap(benchmark::State& state) {
    maps();
    // The encoding matters only while loading, which happens before the loop, so one is enough
    // here.
    eng::Ptr<eng::TileMap> map = eng::TileMap::create(Maps::name(int(state.range(0)), int(state.range(1)), "zlib"));
    map->layerNamed("Info")->setVisible(false);
    eng::RenderQueue queue;
    for (auto _ : state) {
        // Without this each iteration would add another frame of quads, and the count in the label
        // would no longer be that of a single frame.
        queue.clear();
        map->visit(queue, eng::Affine::identity());
        benchmark::DoNotOptimize(queue.quads().data());
    }
    state.SetLabel(std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)) + ", " +
                   std::to_string(queue.quads().size()) + " quads");
}
// Only two arguments are given, so state.range(2) does not exist here and the benchmark builds its
// own label instead of calling setLabel.
BENCHMARK(BM_DrawTileMap)->Args({300, 18})->Args({48, 200})->Unit(benchmark::kMicrosecond);

}  // namespace
