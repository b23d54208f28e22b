// The level maps of the pack, their tile sets and their routes: the maps
// and routes come from the level design (tools/level_design); each map
// names the tile set of its level's world as a tile set file (.tsx) with
// its picture beside it, as Tiled keeps a shared tile set, so a designer can
// open a map in Tiled, edit it and save it back.
#include "gen.h"
#include "level/level_tables.h"
#include "level_design.h"
#include "level_fixture.h"

namespace pack {
namespace {

constexpr int kTileSetRows = 8;  // 16 x 8 tiles: every map code fits
constexpr int kTileCount = kTileSetColumns * kTileSetRows;

std::string folderOf(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

}  // namespace

bool writeTileSetEntry(const Entry& e, const Output& out, std::string* error) {
    const std::string path = out.dir(e) + e.name;
    const size_t slash = e.name.find_last_of('/');
    const std::string picture = slash == std::string::npos ? e.name : e.name.substr(slash + 1);
    return makeParents(path, error) &&
           writeTileSet(path, out.tileSize, kTileSetColumns, kTileSetRows, e.number, error) &&
           writeText(out.dir(e) + tileSetFileOf(e.name), tileSetTsx(picture, out.tileSize, kTileSetColumns, kTileCount),
                     error);
}

bool writeMap(const Entry& e, const Manifest& m, const Output& out, std::string* error) {
    pack::LevelFixture map = design::planLevel(e.level).map;
    map.setTileSize(out.tileSize);
    // The tile set in the map's own folder if the manifest has one there,
    // else the one in the size folder, named relative to the map.
    const int set = level::tileSetRowFor(e.level).tileSet;
    const std::string mapDir = folderOf(e.name);
    const Entry* local = nullptr;
    const Entry* top = nullptr;
    for (const Entry* t : m.ofKind(Kind::TileSet)) {
        if (t->number != set) continue;
        const std::string dir = folderOf(t->name);
        if (dir == mapDir) local = t;
        if (dir.empty()) top = t;
    }
    std::string tsx;
    if (local) {
        tsx = tileSetFileOf(local->name.substr(mapDir.size()));
    } else if (top) {
        for (char c : mapDir)
            if (c == '/') tsx += "../";
        tsx += tileSetFileOf(top->name);
    } else {
        if (error) *error = e.name + ": the manifest has no tile set " + std::to_string(set);
        return false;
    }
    const std::string path = out.dir(e) + e.name;
    return makeParents(path, error) && map.writeWithTileSetFile(path, tsx, kTileCount, error);
}

bool writeRoute(const Entry& e, const std::string& root, std::string* error) {
    const std::string path = root + "/" + e.name;
    return makeParents(path, error) && writeText(path, design::routeScript(design::planLevel(e.level)), error);
}

}  // namespace pack
