// Orthogonal TMX tile maps as the Tiled editor writes them: map and tile
// size, tilesets (embedded or in ".tsx" files, several, each from its
// firstgid, with the picture's colour key), tile layers with their visibility
// and opacity, and layer data in every encoding (<tile> elements, CSV, base64
// plain or with zlib, gzip or zstd). Infinite maps and other orientations are
// refused. Object groups, image layers, properties and the tiles of
// image-collection tilesets are skipped; a map holding any of them logs the
// kinds once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "eng/file_utils.h"
#include "eng/load_result.h"
#include "eng/types.h"

namespace eng {

// The flags in the top bits of a cell's raw value.
inline constexpr uint32_t kTileFlipH = 0x80000000u;
inline constexpr uint32_t kTileFlipV = 0x40000000u;
inline constexpr uint32_t kTileFlipD = 0x20000000u;    // diagonal: x and y swapped
inline constexpr uint32_t kTileRotHex = 0x10000000u;   // hexagonal 120° turn
inline constexpr uint32_t kTileFlagMask = 0xF0000000u;
inline constexpr uint32_t kTileGidMask = 0x0FFFFFFFu;

// Limits a map must meet before any cell memory is taken.
inline constexpr size_t kMaxTmxLayerCells = size_t(4) << 20;
inline constexpr size_t kMaxTmxTotalCells = size_t(16) << 20;
inline constexpr int kMaxTmxSide = 65536;
inline constexpr int kMaxTmxTileSize = 4096;
inline constexpr int kMaxTmxTilesets = 256;

struct TmxTileset {
    uint32_t firstGid = 1;
    std::string name;
    int tileWidth = 0, tileHeight = 0;
    int spacing = 0, margin = 0;
    int tileCount = 0;  // 0 when not given
    int columns = 0;    // 0 when not given
    // The picture as a game name, resolved against the map or ".tsx" folder;
    // empty for a tileset without one picture.
    std::string image;
    int imageWidth = 0, imageHeight = 0;  // as written; 0 when not given
    // The picture's colour (`trans`) that draws transparent.
    std::optional<Color3B> transparentColor;
    // Its tiles are pictures of their own, which the game does not draw.
    bool imageCollection = false;
};

struct TmxLayer {
    std::string name;
    int width = 0, height = 0;
    bool visible = true;
    float opacity = 1.f;
    // Raw values, flags included, row by row from the top-left.
    std::vector<uint32_t> cells;
};

struct TmxMap {
    std::string name;                   // the game name it was read from
    int width = 0, height = 0;          // in cells
    int tileWidth = 0, tileHeight = 0;  // in pixels
    std::vector<TmxTileset> tilesets;   // by ascending firstgid
    std::vector<TmxLayer> layers;       // in file order
};

// Reads an external tileset by its game name.
using TmxFileReader = std::function<LoadResult<Bytes>(const std::string& name)>;

// `name` is the map's game name: tileset and picture names resolve against
// its folder, and it appears in error messages.
LoadResult<TmxMap> parseTmx(const uint8_t* data, size_t size, const std::string& name,
                            const TmxFileReader& readFile);
// Reads the map and its tilesets through FileUtils.
LoadResult<TmxMap> loadTmx(const std::string& name);

}  // namespace eng
