// The asset manifest (assets/manifest.txt): every file of the placeholder
// pack with its shape. The generator writes the pack from it and the tests
// walk it; the format is described at the top of the manifest itself.
#pragma once

#include <string>
#include <vector>

namespace pack {

inline constexpr int kBaseTile = 27;        // the tile size the manifest's sizes are given for
inline constexpr int kTileSizes[] = {27, 54};

enum class Kind { Picture, Strip, Sheet, Font, Sound, Music, TileSet, Map, Route };
const char* kindName(Kind kind);

struct Size2 {
    int w = 0, h = 0;
    // The size in the set of the given tile size (sizes scale with the tile).
    Size2 at(int tileSize) const { return {w * tileSize / kBaseTile, h * tileSize / kBaseTile}; }
    bool operator==(const Size2& o) const { return w == o.w && h == o.h; }
};

struct FrameSpec {
    std::string name;
    Size2 size;          // at the 27 set
    std::string label;   // empty: made from the name
    std::string shape;   // empty: the generator's choice
    int line = 0;
};

struct Entry {
    Kind kind = Kind::Picture;
    std::string name;     // as the game asks for it ("Coins.png", "TileMaps/Level64.tmx")
    int line = 0;         // manifest line
    int number = 0;       // the number a ranged name was formatted with (0: none)

    Size2 size;           // picture: its size; strip: the size of one cell
    int cols = 1, rows = 1;  // strip: cells across and down
    std::string label;    // picture: its label; strip: prefix of the cell labels
    std::vector<std::string> labels;  // strip: one label per cell, in reading order
    std::string shape;

    std::string texture;  // sheet: its picture file
    std::vector<FrameSpec> frames;  // sheet

    int scale = 1;        // font: pixel-font scale at the 27 set
    double seconds = 0;   // sound, music: length (0: the generator's default)
    int level = 0;        // map, route: the level it stands for

    // Sounds, music and routes are the same at both sizes and live in the
    // asset root; everything else lives in the size folder ("27/", "54/").
    bool common() const { return kind == Kind::Sound || kind == Kind::Music || kind == Kind::Route; }
    // The picture's size at a tile size (picture: size; strip: the grid).
    Size2 pictureSize(int tileSize) const;
    // Files this entry writes, relative to its folder (a sheet writes its
    // plist and its picture, a font its .fnt and page, a tile set its
    // picture and its .tsx, a map its .tmx).
    std::vector<std::string> files() const;
};

struct Manifest {
    std::vector<Entry> entries;
    std::string error;  // "manifest.txt:12: ..." when parsing failed

    bool ok() const { return error.empty(); }
    const Entry* find(const std::string& name) const;
    std::vector<const Entry*> ofKind(Kind kind) const;
};

// `source` names the text in error messages.
Manifest parseManifest(const std::string& text, const std::string& source = "manifest");
Manifest loadManifest(const std::string& path);

// The folder of an entry's files below the asset root: "27/", "54/" or "".
std::string folderFor(const Entry& entry, int tileSize);
// The tile set file written beside a tile-set picture ("TileSet_1.png" -> "TileSet_1.tsx").
std::string tileSetFileOf(const std::string& picture);

}  // namespace pack
