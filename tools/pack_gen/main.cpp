// mb_pack_gen MANIFEST OUTDIR
//
// Writes the placeholder asset pack that the manifest describes: pictures,
// sheets, fonts, tile sets and maps into OUTDIR/27/ and OUTDIR/54/, sounds,
// music and the levels' routes into OUTDIR/. Files that an earlier run
// wrote and the manifest no longer names are removed. Output is the same on
// every run.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "gen.h"

namespace {

// A run reads the list left in OUTDIR by the last good run, then replaces it with its own, so both
// have to use this name.
constexpr const char* kFileList = ".pack_files";

// entry points into the manifest's entries, so the manifest has to outlive the workers and its
// entries must not move.
struct Task {
    const pack::Entry* entry;
    int tileSize;  // 0 for the common files
};

// Paths are relative to OUTDIR. The same strings go into the list and are compared with the old
// list's lines, so a change in how they are built makes the next run take old files for stale
// ones.
std::vector<std::string> filesOf(const pack::Entry& e, int tileSize) {
    std::vector<std::string> out;
    for (const std::string& f : e.files()) out.push_back(pack::folderFor(e, tileSize) + f);
    return out;
}

// A kind that no case handles gives false with error untouched; main then reports the entry's name
// instead.
bool run(const Task& t, const pack::Manifest& m, const std::string& root, std::string* error) {
    const pack::Entry& e = *t.entry;
    const pack::Output out{root, t.tileSize};
    switch (e.kind) {
        case pack::Kind::Picture: return pack::writePicture(e, out, error);
        case pack::Kind::Strip: return pack::writeStrip(e, out, error);
        case pack::Kind::Sheet: return pack::writeSheet(e, out, error);
        case pack::Kind::Font: return pack::writeFont(e, out, error);
        case pack::Kind::Sound:
        case pack::Kind::Music: return pack::writeSound(e, root, error);
        case pack::Kind::TileSet: return pack::writeTileSetEntry(e, out, error);
        case pack::Kind::Map: return pack::writeMap(e, m, out, error);
        case pack::Kind::Route: return pack::writeRoute(e, root, error);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MANIFEST OUTDIR\n", argv[0]);
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    const pack::Manifest m = pack::loadManifest(argv[1]);
    if (!m.ok()) {
        std::fprintf(stderr, "%s\n", m.error.c_str());
        return 1;
    }
    const std::string root = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", root.c_str(), ec.message().c_str());
        return 1;
    }

    std::vector<Task> tasks;
    std::set<std::string> files;
    for (const pack::Entry& e : m.entries) {
        if (e.common()) {
            tasks.push_back({&e, 0});
            for (const auto& f : filesOf(e, 0)) files.insert(f);
        } else {
            for (int t : pack::kTileSizes) {
                tasks.push_back({&e, t});
                for (const auto& f : filesOf(e, t)) files.insert(f);
            }
        }
    }
    // Big sheets first, so the threads finish together.
    std::stable_sort(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) {
        // A sheet at 54 weighs 3, a sheet at 27 or a map at 54 weighs 2, a map at 27 or another
        // file at 54 weighs 1, the rest 0. The stable sort keeps manifest order among equals.
        auto weight = [](const Task& t) {
            return (t.entry->kind == pack::Kind::Sheet ? 2 : t.entry->kind == pack::Kind::Map ? 1 : 0) +
                   (t.tileSize == 54 ? 1 : 0);
        };
        return weight(a) > weight(b);
    });

    std::atomic<size_t> next{0};
    std::mutex errorsLock;
    std::vector<std::string> errors;
    auto worker = [&] {
        // The counter hands each index to one worker; a worker stops when it draws an index past
        // the end.
        for (size_t i; (i = next++) < tasks.size();) {
            std::string error;
            if (!run(tasks[i], m, root, &error)) {
                std::lock_guard<std::mutex> lock(errorsLock);
                errors.push_back(error.empty() ? tasks[i].entry->name + ": failed" : error);
            }
        }
    };
    // hardware_concurrency may answer 0, which the outer max turns into one thread; 16 cores still
    // give four.
    const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    // Threads fail in no fixed order, hence the sort. Returning here leaves the old list on disk,
    // so a later good run can still find the stale files.
    if (!errors.empty()) {
        std::sort(errors.begin(), errors.end());
        for (const auto& e : errors) std::fprintf(stderr, "mb_pack_gen: %s\n", e.c_str());
        return 1;
    }

    // Drop what an earlier manifest named and this one does not.
    const std::string listPath = root + "/" + kFileList;
    std::ifstream old(listPath);
    // Without an old list the loop body does not run. A line holding ".." could lead out of OUTDIR
    // and is skipped. A file that is already gone does not stop the run, as ec is not looked at.
    for (std::string line; std::getline(old, line);)
        if (!line.empty() && !files.count(line) && line.find("..") == std::string::npos)
            std::filesystem::remove(root + "/" + line, ec);
    std::ofstream list(listPath, std::ios::trunc);
    for (const auto& f : files) list << f << "\n";
    // Closing flushes the buffer, so the check below also sees a late write error.
    list.close();
    if (!list) {
        std::fprintf(stderr, "mb_pack_gen: %s: write failed\n", listPath.c_str());
        return 1;
    }
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("mb_pack_gen: %zu files from %zu entries in %.2f s\n", files.size(), m.entries.size(), secs);
    return 0;
}
