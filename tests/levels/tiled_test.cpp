// The pack's maps in Tiled's own tools. tmxrasterizer renders a map only
// when it reads it whole, with its tile set file and the tile set's
// picture: every map at both tile sizes comes out as the picture's tiles in
// the map's cells. Tiled saves a map again (as a designer's edit would) in a
// form the level scene builds into the same level, and so does the same map
// with its layers compressed as Tiled can write them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "eng/asset_caches.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/log.h"
#include "eng/png.h"
#include "eng/random.h"
#include "eng/settings.h"
#include "eng/tmx.h"
#include "level/game_scene.h"
#include "level/level_tables.h"
#include "level_fixture.h"
#include "tmx_data.h"

namespace {

namespace fs = std::filesystem;

std::string packDir() { return MB_ASSET_DIR; }

// The shell's own lookup decides, by exit status alone. The name goes into the command unquoted,
// so pass plain tool names.
bool have(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

// Gives each test a temporary folder of its own, which holds the tools' output, their logs and any
// edited maps until TearDown removes it.
class TiledTools : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/mb_tiled_XXXXXX";
        // mkdtemp fills in the X's in place, so the template has to be a writable array. The
        // result points into that array and is copied to dir_ before it goes out of scope.
        const char* made = ::mkdtemp(tmpl);
        ASSERT_NE(made, nullptr);
        dir_ = made;
        // Qt wants a private runtime folder.
        fs::create_directories(dir_ + "/runtime");
        ::chmod((dir_ + "/runtime").c_str(), 0700);
    }
    void TearDown() override {
        // With an error code remove_all reports a failed removal there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Runs a Qt tool without a display; true when it exits with 0.
    bool runTool(const std::string& args, const std::string& log) const {
        // The variables stand before the command and so apply to it alone. Callers quote the paths
        // inside args themselves; both output streams end up in the log.
        const std::string cmd = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" + dir_ + "/runtime' " + args + " > '" +
                                log + "' 2>&1";
        return std::system(cmd.c_str()) == 0;
    }
    std::string dir_;
};

// With subfolder set the level is ignored: the only map asked for there is the one of level 64.
std::string mapName(int level, bool subfolder) {
    return subfolder ? std::string("TileMaps/Level64.tmx") : "Level" + std::to_string(level) + ".tmx";
}

// What is wrong with the picture tmxrasterizer made of a map's terrain
// layer at 27 pixels a cell; empty when nothing.
std::string checkRender(const std::string& png, const std::string& folder, const std::string& mapName,
                        const std::string& tileSetPath, int tile) {
    const eng::LoadResult<eng::Bytes> file = eng::FileUtils::readPath(png);
    if (!file.ok()) return "no picture: " + file.error();
    const eng::LoadResult<eng::Image> img = eng::decodePng(file.value().data(), file.value().size(), png);
    if (!img.ok()) return img.error();
    // Also handed to parseTmx, so that files the map refers to are looked up in the map's own
    // folder.
    auto read = [&](const std::string& name) { return eng::FileUtils::readPath(folder + name); };
    const eng::LoadResult<eng::Bytes> tmx = read(mapName);
    if (!tmx.ok()) return tmx.error();
    const eng::LoadResult<eng::TmxMap> map = eng::parseTmx(tmx.value().data(), tmx.value().size(), mapName, read);
    if (!map.ok()) return map.error();
    const eng::LoadResult<eng::Bytes> setFile = eng::FileUtils::readPath(tileSetPath);
    if (!setFile.ok()) return setFile.error();
    const eng::LoadResult<eng::Image> tiles = eng::decodePng(setFile.value().data(), setFile.value().size(), tileSetPath);
    if (!tiles.ok()) return tiles.error();
    const int W = map.value().width, H = map.value().height;
    const eng::Image& out = img.value();
    const eng::Image& t = tiles.value();
    // This has to come before the pixel loops, which index the picture by the map's size and have
    // no bounds check of their own.
    if (out.width != W * 27 || out.height != H * 27)
        return "picture of " + std::to_string(out.width) + "x" + std::to_string(out.height);
    // Points into the parsed map, which therefore has to outlive the loops below.
    const std::vector<uint32_t>* items = nullptr;
    for (const eng::TmxLayer& l : map.value().layers)
        if (l.name == "Items") items = &l.cells;
    if (!items) return "no terrain layer";
    // A cell shows its tile: at 27 pixel for pixel, at 54 as many opaque
    // pixels as the tile has, within a tenth (the halving samples); an empty
    // cell shows nothing. Every fifth column is looked at.
    for (int r = 0; r < H; ++r)
        for (int c = 0; c < W; c += 5) {
            const int n = int((*items)[size_t(r) * size_t(W) + size_t(c)]);
            // Tile numbers start at 1 and run 16 to a row: at 27 pixels, tile 18 gives tx = 17 %
            // 16 * 27 = 27 and ty = 17 / 16 * 27 = 27. For an empty cell, n = 0, tx is negative,
            // so every use of it must stay behind a test of n.
            const int tx = ((n - 1) % 16) * tile, ty = ((n - 1) / 16) * tile;
            int opaqueOut = 0, opaqueTile = 0, differ = 0;
            for (int y = 0; y < 27; ++y)
                for (int x = 0; x < 27; ++x) {
                    const uint8_t* o = &out.rgba[(size_t(r * 27 + y) * size_t(out.width) + size_t(c * 27 + x)) * 4];
                    opaqueOut += o[3] > 128;
                    // Only the 27 set is compared pixel by pixel. The halved 54 set has no
                    // matching pixels, so just its opaque ones are counted.
                    if (n == 0 || tile != 27) continue;
                    const uint8_t* p = &t.rgba[(size_t(ty + y) * size_t(t.width) + size_t(tx + x)) * 4];
                    // Counts colour channels, not pixels; a channel may be off by 2 before it
                    // counts.
                    for (int k = 0; k < 4; ++k) differ += std::abs(int(o[k]) - int(p[k])) > 2;
                }
            if (n != 0 && tile == 54)
                for (int y = 0; y < 54; ++y)
                    for (int x = 0; x < 54; ++x)
                        opaqueTile += t.rgba[(size_t(ty + y) * size_t(t.width) + size_t(tx + x)) * 4 + 3] > 128;
            // One rendered pixel stands for four of the 54 tile, hence the factor. A fully opaque
            // tile has 2916 pixels and a tolerance of 291 + 8 = 299, so 655 to 729 rendered pixels
            // pass. The 8 lets a nearly empty tile be off by two rendered pixels.
            const bool ok = n == 0 ? opaqueOut == 0
                            : tile == 27 ? differ == 0
                                         : std::abs(opaqueOut * 4 - opaqueTile) <= opaqueTile / 10 + 8;
            if (!ok) return "cell (" + std::to_string(c) + ", " + std::to_string(r) + ") does not show tile " + std::to_string(n);
        }
    return {};
}

// Lists all the renderings as jobs first, lets eight threads work them off, and checks the results
// on the main thread once the threads are done.
TEST_F(TiledTools, TmxRasterizerRendersEveryMapWithItsTileSet) {
    if (!have("tmxrasterizer")) GTEST_SKIP() << "tmxrasterizer (Debian's tiled) is not installed";
    struct Job {
        std::string folder, map, tileSet;
        int tile;
        std::string problem;
    };
    // Filled completely before the threads start and never resized after, so the references the
    // workers hold stay valid. Each worker writes only to the job it drew, which is why no lock is
    // needed.
    std::vector<Job> jobs;
    for (int tile : {27, 54})
        for (int level = 1; level <= 65; ++level) {
            // Level 65 stands for the second copy of level 64 in the subfolder, which takes its
            // tile set from the row of level 64. That makes 65 maps for each of the two sizes, 130
            // jobs.
            const int l = std::min(level, 64);
            const std::string folder = packDir() + "/" + std::to_string(tile) + "/";
            const std::string set = "TileSet_" + std::to_string(level::tileSetRowFor(l).tileSet) + ".png";
            jobs.push_back({folder, mapName(l, level == 65), folder + set, tile, {}});
        }
    // The terrain layer only, at 27 pixels a cell for both sets (the 54 set
    // halved, which keeps the pictures within the PNG reader's limits).
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // The atomic increment hands out each index once. Every worker stops at its first index
        // past the end, so next finishes above the number of jobs.
        for (size_t i; (i = next++) < jobs.size();) {
            Job& j = jobs[i];
            const std::string out = dir_ + "/render" + std::to_string(i) + ".png";
            // Scaling by 0.5 brings the 54 set to the 27 pixels a cell that checkRender expects.
            // Picture and log are named by the job's index, so parallel runs do not overwrite each
            // other.
            if (!runTool("tmxrasterizer --show-layer Items" + std::string(j.tile == 54 ? " --scale 0.5" : "") + " '" +
                             j.folder + j.map + "' '" + out + "'",
                         out + ".log"))
                j.problem = "tmxrasterizer failed";
            else
                j.problem = checkRender(out, j.folder, j.map, j.tileSet, j.tile);
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < 8; ++i) pool.emplace_back(worker);
    // The problems may be read only after every thread has been joined.
    for (std::thread& t : pool) t.join();
    for (const Job& j : jobs) EXPECT_EQ(j.problem, "") << j.tile << "/" << j.map;
}

// What the level scene built from a map, counted.
struct Built {
    // The -1 marks a scene that was never built, as opposed to one without map objects.
    int mapObjects = -1, enemies = 0, platforms = 0, portals = 0, ropeRings = 0, decorations = 0, waterSurfaces = 0;
    eng::Vec2 player, checkpoint;
    std::vector<std::string> faults;
    // Positions must match exactly. The faults are left out, so a test has to check them
    // separately.
    bool operator==(const Built& o) const {
        return mapObjects == o.mapObjects && enemies == o.enemies && platforms == o.platforms &&
               portals == o.portals && ropeRings == o.ropeRings && decorations == o.decorations &&
               waterSurfaces == o.waterSurfaces && player == o.player && checkpoint == o.checkpoint;
    }
};

// Builds the level from the pack under root and counts what came out. Director, caches, settings,
// asset root and log sink are global, so they are set up afresh before the scene and put back
// after it; one build must not colour the next.
Built build(const std::string& root, int level) {
    Built b;
    // The sink holds a reference to the local b and has to be removed before the function returns.
    // A line with two of the words is recorded twice.
    eng::setLogSink([&](const std::string& line) {
        for (const char* word : {"missing", "fail", "not found", "refused", "cannot", "outside"})
            if (line.find(word) != std::string::npos) b.faults.push_back(line);
    });
    eng::Director::reset();
    // The test builds the same map name from different roots and with different contents, so
    // nothing cached by an earlier build may be reused.
    eng::purgeAssetCaches();
    eng::FileUtils::shared().setAssetRoot(root);
    eng::FileUtils::shared().setSizeFolder("27");
    eng::Director::instance().setWinSize(eng::Size(480, 320));
    eng::Settings& s = eng::Settings::shared();
    s.close();
    s.setInt("tileSize", 27);
    s.setInt("currentSlot", 1);
    s.setInt("currentLevel", level);
    s.setInt("AtempLevel", level);
    s.setInt("AtempTutorial", 99);
    s.setInt("performanceLevel", 4);
    // The same seed for every build, so that random choices cannot make two equal maps differ.
    eng::seedRandom(5);
    {
        // The inner block lets go of the scene before the caches are purged below.
        eng::Ptr<eng::Scene> scene = GameScene::scene();
        const GameScene* g = GameScene::sharedInstance();
        if (scene && g) {
            b.mapObjects = g->mapObjects->count();
            b.enemies = g->enemies->count();
            b.platforms = g->platforms->count();
            b.portals = g->portals->count();
            b.ropeRings = g->ropeRings->count();
            b.decorations = g->decorations->count();
            b.waterSurfaces = g->waterSurfaces->count();
            b.player = g->player->position();
            b.checkpoint = g->checkpointPos;
        }
        eng::Director::reset();
    }
    eng::purgeAssetCaches();
    eng::Settings::shared().close();
    eng::FileUtils::shared().setAssetRoot(".");
    eng::FileUtils::shared().setSizeFolder("");
    eng::setLogSink({});
    eng::resetLogOnce();
    return b;
}

// The map's CSV layers, in order, as base64 with zlib.
std::string compressed(const std::string& tmx, const eng::TmxMap& map) {
    std::string out = tmx;
    for (const eng::TmxLayer& l : map.layers) {
        // Searched anew in the changed text for each layer, since every replacement shifts the
        // positions behind it. The first data element after the layer's name is replaced whole,
        // tags included.
        const size_t name = out.find("name=\"" + l.name + "\"");
        const size_t from = out.find("<data", name);
        const size_t to = out.find("</data>", from) + std::string("</data>").size();
        // An empty result means a layer was not found; the caller asserts against it.
        if (name == std::string::npos || from == std::string::npos) return {};
        out.replace(from, to - from, pack::tmxLayerData(l.cells, "zlib"));
    }
    return out;
}

// Builds each level three times: from the pack, from the file Tiled saved, and from that file with
// zlib layers. Both later builds are compared with the first.
TEST_F(TiledTools, TiledSavesAMapTheLevelSceneBuildsTheSame) {
    if (!have("tiled")) GTEST_SKIP() << "Tiled (Debian's tiled) is not installed";
    pack::linkPackWithoutMaps(packDir(), dir_, "27");
    for (int level : {1, 15, 56}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::string name = "Level" + std::to_string(level) + ".tmx";
        const std::string here = dir_ + "/27/";
        // The copy keeps one name for all the levels, so it has to be overwritten. Tiled's output
        // takes the level's real name, the one the scene loads.
        fs::copy_file(packDir() + "/27/" + name, here + "edited.tmx", fs::copy_options::overwrite_existing);
        ASSERT_TRUE(runTool("tiled --export-map tmx '" + here + "edited.tmx' '" + here + name + "'", dir_ + "/tiled.log"));
        const eng::LoadResult<eng::Bytes> saved = eng::FileUtils::readPath(here + name);
        ASSERT_TRUE(saved.ok()) << saved.error();
        const std::string text(saved.value().begin(), saved.value().end());
        EXPECT_NE(text.find("source=\"TileSet_"), std::string::npos) << "the tile set file is named";

        const Built original = build(packDir(), level);
        // Two failed builds would both hold the defaults and compare equal, so the original has to
        // be a real level before the comparisons mean anything.
        ASSERT_GT(original.mapObjects, 0);
        EXPECT_TRUE(original.faults.empty()) << original.faults.front();
        const Built resaved = build(dir_, level);
        EXPECT_TRUE(resaved.faults.empty()) << resaved.faults.front();
        EXPECT_TRUE(resaved == original);

        // build() left the asset root at "." and the size folder empty, so both are set again
        // before loadTmx.
        eng::FileUtils::shared().setAssetRoot(dir_);
        eng::FileUtils::shared().setSizeFolder("27");
        const eng::LoadResult<eng::TmxMap> map = eng::loadTmx(name);
        ASSERT_TRUE(map.ok()) << map.error();
        const std::string zlib = compressed(text, map.value());
        ASSERT_FALSE(zlib.empty());
        // Replaces the map Tiled saved, under the same name, so the next build reads the
        // compressed one.
        ASSERT_TRUE(pack::writeText(here + name, zlib));
        const Built fromZlib = build(dir_, level);
        EXPECT_TRUE(fromZlib.faults.empty()) << fromZlib.faults.front();
        EXPECT_TRUE(fromZlib == original);
    }
}

}  // namespace
