/*
 * Times two operations on a settings store kept on disk: flushing 100 changed integers and reading
 * one key. Each benchmark run fills a store in its own temporary folder with 300 entries and
 * flushes it before timing starts, then closes the store and deletes the folder.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "eng/settings.h"

namespace fs = std::filesystem;

namespace {

// A store on disk with about as many keys as the game writes on its first run.
struct DiskStore {
    fs::path dir;
    eng::Settings settings;
    DiskStore() {
        std::string tmpl = (fs::temp_directory_path() / "mb-settings-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        settings.open((dir / "settings.db").string());
        for (int i = 0; i < 150; ++i) {
            settings.setInt("AtempKey" + std::to_string(i), i);
            settings.setString("BtempKey" + std::to_string(i), std::string(66, '0'));
        }
        settings.flush();
    }
    ~DiskStore() {
        // The store is closed before its folder is deleted, and the error_code overload keeps the
        // destructor from throwing.
        settings.close();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void BM_SettingsFlush100ChangedKeys(benchmark::State& state) {
    DiskStore store;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        // Adding the round makes every value new: key 5 goes from 5 to 6, then 7.
        for (int i = 0; i < 100; ++i) store.settings.setInt("AtempKey" + std::to_string(i), round + i);
        state.ResumeTiming();
        if (!store.settings.flush()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_SettingsFlush100ChangedKeys)->Unit(benchmark::kMicrosecond);

void BM_SettingsReadKey(benchmark::State& state) {
    DiskStore store;
    const std::string key = "AtempKey42";
    for (auto _ : state) benchmark::DoNotOptimize(store.settings.getInt(key));
}
BENCHMARK(BM_SettingsReadKey);

}  // namespace
