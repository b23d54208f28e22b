// All 64 levels one after another in one process, from the first launch:
// each level's door on the map, the level won by its route, the won
// screen's map button and the back key to the world map. On the world map
// after every level nothing of the levels is left: every live node is in
// the map's tree, and the tree is as big as after level 1 but for the
// sparkles over the doors' won pots, which come and go with the pots won;
// every live texture is in the cache, and once the cache has dropped what
// nobody uses (as every level's start does) the textures left are those
// the map draws, the pictures of the sheets the frame cache keeps (each
// scene's sheets stay loaded; a level's own go when it ends, so that only
// the ones some scenes share come and go), and the same few others each
// time (the fonts'). The resident memory after level 64 is within 10% of
// that after level 8, and once the game and the caches are gone no node
// and no texture is left.
#include <unistd.h>

#include <cstdio>
#include <set>

#include "eng/asset_caches.h"
#include "eng/director.h"
#include "eng/frame_cache.h"
#include "eng/log.h"
#include "eng/node.h"
#include "eng/sprite.h"
#include "eng/sprite_batch.h"
#include "eng/texture.h"
#include "eng/texture_cache.h"
#include "road_fixture.h"
#include "world_map/level_sprite.h"
#include "world_map/world_level_scene.h"

namespace road_test {
namespace {

double residentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

long nodesIn(const eng::Node* node) {
    long n = 1;
    for (const eng::Ptr<eng::Node>& child : node->children()) n += nodesIn(child.get());
    return n;
}

// The sparkles the doors show over their won pots, each a few seconds long.
long sparklesIn(const eng::Node* node) {
    long n = 0;
    const bool door = dynamic_cast<const LevelSprite*>(node) != nullptr;
    for (const eng::Ptr<eng::Node>& child : node->children())
        n += door && child->zOrder() == LevelSprite::kSparkleZ ? nodesIn(child.get()) : sparklesIn(child.get());
    return n;
}

void texturesDrawnBy(const eng::Node* node, std::set<const eng::Texture*>& out) {
    if (auto* sprite = dynamic_cast<const eng::Sprite*>(node); sprite && sprite->texture()) out.insert(sprite->texture());
    if (auto* batch = dynamic_cast<const eng::SpriteBatch*>(node); batch && batch->texture()) out.insert(batch->texture());
    for (const eng::Ptr<eng::Node>& child : node->children()) texturesDrawnBy(child.get(), out);
}

// What lives on the world map once a level is over.
struct MapCount {
    long nodes = 0, nodesInTree = 0, sparkles = 0;
    long textures = 0, texturesCached = 0, texturesDrawn = 0, texturesAfterPurge = 0, texturesOfSheets = 0;
    long texturesUnaccounted = 0;
};

MapCount countOnTheMap() {
    MapCount c;
    const eng::Scene* scene = eng::Director::instance().runningScene();
    c.nodes = eng::Node::liveCount();
    c.nodesInTree = nodesIn(scene);
    c.sparkles = sparklesIn(scene);
    c.textures = eng::Texture::liveCount();
    c.texturesCached = long(eng::TextureCache::shared().count());
    std::set<const eng::Texture*> drawn;
    texturesDrawnBy(scene, drawn);
    c.texturesDrawn = long(drawn.size());
    eng::TextureCache::shared().removeUnusedTextures();
    c.texturesAfterPurge = eng::Texture::liveCount();
    std::set<const eng::Texture*> kept = eng::FrameCache::shared().textures();
    c.texturesOfSheets = long(kept.size());
    kept.insert(drawn.begin(), drawn.end());
    c.texturesUnaccounted = c.texturesAfterPurge - long(kept.size());
    return c;
}

TEST_F(RoadTest, AllLevelsInOneProcessLeaveNothingBehindOnTheMap) {
    eng::LogCapture log;
    ASSERT_TRUE(launch()) << game.error();
    ASSERT_TRUE(game.tapToStart()) << game.error();
    ASSERT_TRUE(game.startSlot(1)) << game.error();
    ASSERT_TRUE(game.closeComic()) << game.error();

    double residentAfter8 = 0, residentAfter64 = 0;
    MapCount first;
    for (int level = 1; level <= 64; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const int world = (level - 1) / 8 + 1;
        WorldLevelScene* map = road::Game::runningMap();
        ASSERT_NE(map, nullptr);
        if (!map->worldMapMode && map->currentWorld != world) {
            ASSERT_TRUE(game.backToWorldMap()) << game.error();
        }
        if (road::Game::runningMap()->worldMapMode) {
            ASSERT_TRUE(game.openWorld(world)) << game.error();
        }
        ASSERT_TRUE(game.openLevel(level)) << game.error();
        road::LevelResult won;
        ASSERT_TRUE(game.playLevel(won)) << game.error();
        ASSERT_EQ(won.level, level);
        ASSERT_TRUE(game.toMap()) << game.error();
        ASSERT_TRUE(game.backToWorldMap()) << game.error();

        const MapCount c = countOnTheMap();
        EXPECT_EQ(c.nodes, c.nodesInTree) << "nodes alive outside the map";
        EXPECT_EQ(c.textures, c.texturesCached) << "textures alive outside the cache";
        if (level == 1) first = c;
        EXPECT_EQ(c.nodesInTree - c.sparkles, first.nodesInTree - first.sparkles) << "the map grew";
        EXPECT_EQ(c.texturesDrawn, first.texturesDrawn) << "the map draws with other textures";
        EXPECT_EQ(c.texturesUnaccounted, first.texturesUnaccounted)
            << "textures held after the cache's purge that neither the map nor a sheet shows";
        if (level == 8) residentAfter8 = residentMb();
        if (level == 64) residentAfter64 = residentMb();
        std::printf("after level %2d: %ld nodes (%ld sparkles), %ld textures (%ld drawn by the map, %ld after the purge, "
                    "%ld of sheets, %ld else), %.1f MB resident\n",
                    level, c.nodes, c.sparkles, c.textures, c.texturesDrawn, c.texturesAfterPurge, c.texturesOfSheets,
                    c.texturesUnaccounted, residentMb());
    }
    EXPECT_LE(residentAfter64, residentAfter8 * 1.1);
    EXPECT_GE(residentAfter64, residentAfter8 * 0.9);
    std::string faults;
    for (const std::string& line : log.lines())
        if (line.find("missing") != std::string::npos || line.find("cannot") != std::string::npos ||
            line.find("refused") != std::string::npos)
            faults += line + "\n";
    EXPECT_EQ(faults, "") << "the whole game without a missing file, frame or refusal";

    // Once the game and the caches are gone, nothing is left at all.
    game.shutdown();
    eng::purgeAssetCaches();
    EXPECT_EQ(eng::Node::liveCount(), 0);
    EXPECT_EQ(eng::Texture::liveCount(), 0);
}

}  // namespace
}  // namespace road_test
