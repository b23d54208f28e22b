// Placeholder level maps: a few simple rules, not level design. Every
// ordinary level is 300 x 18 cells of running ground with gaps, platforms,
// blocks, coins, three gold pots, a checkpoint and an enemy or two, and an
// arena with the guardian on every eighth level; the tower levels (15, 64)
// are 48 x 200 cells of alternating ledges.
#include <cstdint>

#include "gen.h"
#include "level/level_tables.h"
#include "level/tile_classes.h"
#include "level_fixture.h"

namespace pack {
namespace {

namespace tile = level::tile;

// The placeholder's own terrain: two floor-and-wall tiles.
constexpr int kGround = 3;
constexpr int kEarth = 4;  // under the ground

struct Random {
    uint32_t state;
    explicit Random(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    int next(int n) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % uint32_t(n));
    }
};

LevelFixture ordinaryLevel(int levelNumber) {
    const int w = 300, h = 18;
    const int groundRow = h - 2;  // rows 16 and 17
    LevelFixture m(w, h);
    Random rnd{uint32_t(levelNumber)};
    const bool guardian = level::isGuardianLevel(levelNumber);
    const bool underwater = level::tileSetRowFor(levelNumber).world == 6;

    m.fill(Layer::Items, 0, groundRow, w, 1, kGround);
    m.fill(Layer::Items, 0, groundRow + 1, w, 1, kEarth);
    m.fill(Layer::Items, 0, 0, 1, groundRow, kEarth);  // walls at both ends
    m.fill(Layer::Items, w - 1, 0, 1, groundRow, kEarth);

    m.set(Layer::Info, 5, groundRow - 1, tile::kStart);
    m.set(Layer::Info, 1, h - 1, tile::kCameraEase);  // the view rests on the map's bottom
    m.set(Layer::Info, 150, groundRow - 1, tile::kCheckpoint);

    // Sections of running ground, each with a gap, a platform and coins.
    const int end = guardian ? 236 : 262;
    int pot = 0;
    for (int x = 20; x + 24 < end; x += 24 + rnd.next(8)) {
        const bool nearCheckpoint = x + 14 > 144 && x + 14 < 158;
        const int gap = 2 + rnd.next(2);
        if (!nearCheckpoint) m.fill(Layer::Items, x + 14, groundRow, gap, 2, 0);

        const int px = x + 3 + rnd.next(4), py = groundRow - 4 - rnd.next(2), len = 4 + rnd.next(3);
        m.fill(Layer::Items, px, py, len, 1, tile::kPlank);
        m.fill(Layer::Info, px, py - 1, len, 1, tile::kCoin);

        // Blocks: stone, item block with a heart inside, stone.
        const int bx = x + 17 + rnd.next(3), by = groundRow - 4;
        if (!nearCheckpoint) {
            m.set(Layer::Items, bx, by, tile::kStoneBlock);
            m.set(Layer::Items, bx + 1, by, tile::kItemBlock);
            m.set(Layer::Info, bx + 1, by - 1, tile::kHeart);
            m.set(Layer::Items, bx + 2, by, tile::kStoneBlock);
        }
        m.fill(Layer::Info, x + 6, groundRow - 3, 3, 1, tile::kCoin);

        if (pot < 3 && (x / 24) % 3 == 1) m.set(Layer::Info, px + len / 2, py - 3, tile::kGoldPot), ++pot;
        if (rnd.next(3) == 0) m.set(Layer::Info, x + 10, groundRow - 1, tile::kSmallFry);
    }
    for (; pot < 3; ++pot) m.set(Layer::Info, 40 + 60 * pot, groundRow - 5, tile::kGoldPot);

    // A pool in the ground on some levels.
    if (!underwater && levelNumber % 3 == 0) {
        m.fill(Layer::Items, 100, groundRow, 6, 1, 0);
        m.fill(Layer::Waterbridge, 100, groundRow, 6, 1, tile::kWaterSurface);
    }
    if (underwater) {
        m.fill(Layer::Waterbridge, 1, 0, w - 2, 1, tile::kWaterSurface);
        m.fill(Layer::Waterbridge, 1, 1, w - 2, groundRow - 1, tile::kDeepWater);
    }
    if (guardian) m.set(Layer::Info, 262, groundRow - 1, tile::kGuardian);
    return m;
}

LevelFixture towerLevel(int levelNumber) {
    const int w = 48, h = 200;
    LevelFixture m(w, h);
    m.fill(Layer::Items, 0, h - 2, w, 1, kGround);
    m.fill(Layer::Items, 0, h - 1, w, 1, kEarth);
    m.fill(Layer::Items, 0, 0, 1, h - 2, kEarth);
    m.fill(Layer::Items, w - 1, 0, 1, h - 2, kEarth);
    // A first try keeps the place the scan gives the start, measured on the
    // 18-row base: row 15 puts the player on the tower's floor (level 15
    // places its first try itself).
    m.set(Layer::Info, 5, 15, tile::kStart);
    m.set(Layer::Info, 1, 17, tile::kCameraFollow);  // never show below the map's bottom

    // Ledges every three rows, left and right in turn, overlapping in the middle.
    bool left = true;
    for (int row = h - 5; row >= 14; row -= 3, left = !left) {
        const int x = left ? 1 : 20;
        m.fill(Layer::Items, x, row, 27, 1, tile::kPlank);
        if (row % 4 == 0) m.fill(Layer::Info, x + 10, row - 1, 4, 1, tile::kCoin);
    }
    // Where level 15's first try puts the player.
    m.fill(Layer::Items, 1, 42, 14, 1, tile::kPlank);
    // Each just above a ledge.
    m.set(Layer::Info, 24, 101, tile::kCheckpoint);
    m.set(Layer::Info, 10, 146, tile::kGoldPot);
    m.set(Layer::Info, 36, 89, tile::kGoldPot);
    m.set(Layer::Info, 12, 32, tile::kGoldPot);
    // The arena at the top.
    m.fill(Layer::Items, 1, 12, w - 2, 1, tile::kPlank);
    if (level::isGuardianLevel(levelNumber)) m.set(Layer::Info, 30, 11, tile::kGuardian);
    return m;
}

}  // namespace

bool writeTileSetEntry(const Entry& e, const Output& out, std::string* error) {
    const std::string path = out.dir(e) + e.name;
    return makeParents(path, error) &&
           writeTileSet(path, out.tileSize, kTileSetColumns, tileSetRowsFor(128), e.number, error);
}

bool writeMap(const Entry& e, const Manifest& m, const Output& out, std::string* error) {
    LevelFixture map = level::isTowerLevel(e.level) ? towerLevel(e.level) : ordinaryLevel(e.level);
    map.setTileSize(out.tileSize);
    // The tile set in the map's own folder if the manifest has one there,
    // else the one in the size folder, named relative to the map.
    const int set = level::tileSetRowFor(e.level).tileSet;
    const size_t slash = e.name.find_last_of('/');
    const std::string mapDir = slash == std::string::npos ? std::string() : e.name.substr(0, slash + 1);
    const Entry* local = nullptr;
    const Entry* top = nullptr;
    for (const Entry* t : m.ofKind(Kind::TileSet)) {
        if (t->number != set) continue;
        const size_t s = t->name.find_last_of('/');
        const std::string dir = s == std::string::npos ? std::string() : t->name.substr(0, s + 1);
        if (dir == mapDir) local = t;
        if (dir.empty()) top = t;
    }
    std::string image;
    if (local) {
        image = local->name.substr(mapDir.size());
    } else if (top) {
        for (char c : mapDir)
            if (c == '/') image += "../";
        image += top->name;
    } else {
        if (error) *error = e.name + ": the manifest has no tile set " + std::to_string(set);
        return false;
    }
    const std::string path = out.dir(e) + e.name;
    const int rows = tileSetRowsFor(128);
    return makeParents(path, error) &&
           map.writeWithTileSet(path, image, kTileSetColumns, kTileSetColumns * rows, error);
}

}  // namespace pack
