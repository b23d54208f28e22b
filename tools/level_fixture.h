// Level maps drawn as pictures of cells, for tests and for the placeholder
// levels. A test states its level as rows of characters and a legend that
// says which tile number each character puts on which of the three layers;
// the fixture writes it as a TMX map (CSV layers) with a tile-set picture
// big enough for the tile numbers used.
//
//   pack::Legend legend;
//   legend.set('#', pack::Layer::Items, 3)
//         .set('S', pack::Layer::Info, 55)
//         .set('w', {{pack::Layer::Waterbridge, 94}, {pack::Layer::Info, 35}});
//   pack::LevelFixture level({
//       "..........",
//       ".S....ww..",
//       "##########",
//   }, legend);
//   level.write(dir + "/Level1.tmx");
//
// Row 0 is the top row, column 0 the left column, as in the game's maps.
// Bad pictures (rows of different lengths, a character the legend lacks, a
// cell outside the map) throw std::invalid_argument naming the fault.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pack {

enum class Layer { Items, Info, Waterbridge };
inline constexpr Layer kLayers[] = {Layer::Items, Layer::Info, Layer::Waterbridge};
const char* layerName(Layer layer);  // "Items", "Info", "Waterbridge"

class Legend {
public:
    // '.' and ' ' are empty cells on every layer.
    Legend();
    // The character puts `tile` on `layer` (and leaves the other layers alone).
    Legend& set(char c, Layer layer, int tile);
    // The character puts several tiles at once, one per layer.
    Legend& set(char c, std::initializer_list<std::pair<Layer, int>> tiles);

    bool has(char c) const { return map_.count(c) != 0; }
    const std::vector<std::pair<Layer, int>>& tiles(char c) const;

private:
    std::map<char, std::vector<std::pair<Layer, int>>> map_;
};

class LevelFixture {
public:
    // An empty map of any size (every cell 0).
    LevelFixture(int width, int height);
    // A map exactly as big as the picture.
    LevelFixture(const std::vector<std::string>& rows, const Legend& legend);

    int width() const { return width_; }
    int height() const { return height_; }

    // Paints a picture with its top-left character at (col, row); characters
    // mapped to nothing ('.', ' ') leave the cells as they are.
    LevelFixture& paint(int col, int row, const std::vector<std::string>& rows, const Legend& legend);
    LevelFixture& set(Layer layer, int col, int row, int tile);
    // Fills a rectangle of cells; the parts outside the map are skipped.
    LevelFixture& fill(Layer layer, int col, int row, int w, int h, int tile);
    // The tile number of a cell; 0 outside the map.
    int at(Layer layer, int col, int row) const;
    int largestTile() const;

    // Tile size in pixels written into the map (27 unless set).
    LevelFixture& setTileSize(int pixels);
    int tileSize() const { return tileSize_; }

    // The TMX text, with one tile set: the picture `image`, `columns` tiles
    // across, `tileCount` tiles in all, tile number n at index n - 1.
    std::string toTmx(const std::string& image, int columns, int tileCount) const;
    // The same naming a tile set file (.tsx, as Tiled keeps a shared tile set).
    std::string toTmxWithTileSetFile(const std::string& tsx) const;

    // Writes the map to `path` and its tile-set picture "<stem>_tiles.png"
    // next to it. False (and `error`) when a file cannot be written.
    bool write(const std::string& path, std::string* error = nullptr) const;
    // Writes the map only, naming an existing tile-set picture.
    bool writeWithTileSet(const std::string& path, const std::string& image, int columns,
                          int tileCount, std::string* error = nullptr) const;
    // Writes the map only, naming an existing tile set file of `tileCount` tiles.
    bool writeWithTileSetFile(const std::string& path, const std::string& tsx, int tileCount,
                              std::string* error = nullptr) const;

private:
    std::string tmxWith(const std::string& tilesetElement) const;
    bool fitsTileSet(int tileCount, const std::string& path, std::string* error) const;

    std::vector<int>& cells(Layer layer);
    const std::vector<int>& cells(Layer layer) const;

    int width_ = 0;
    int height_ = 0;
    int tileSize_ = 27;
    std::vector<int> layers_[3];
};

// Tile-set pictures: `columns` x `rows` tiles of `tileSize` pixels, each
// tile drawn after its number's terrain class and labelled with the
// number; `set` (1 to 9) tints the terrain. Used by the fixture and by the
// placeholder pack.
inline constexpr int kTileSetColumns = 16;
int tileSetRowsFor(int largestTile);
bool writeTileSet(const std::string& path, int tileSize, int columns, int rows, int set,
                  std::string* error);
// The tile set file (.tsx) of a tile-set picture, as Tiled writes one.
std::string tileSetTsx(const std::string& image, int tileSize, int columns, int tileCount);
// Writes `text` to `path`; false (and `error`) when it cannot.
bool writeText(const std::string& path, const std::string& text, std::string* error = nullptr);

// A scratch asset folder for maps of one's own: every file of the generated
// pack at `packRoot` (its top files and those of the size folder `size`)
// linked into `dir`, but for the level maps, which the caller writes there.
// Links that exist already are kept. Throws std::filesystem::filesystem_error.
void linkPackWithoutMaps(const std::string& packRoot, const std::string& dir, const std::string& size);

// A crowded ordinary level, 300 x 18, for the play benchmark and the checks
// of what a frame draws: ground along the bottom, the start, a camera marker
// and a checkpoint; every ten columns two coins, a pine cone, a stone block,
// an item block with a power-up above it, an enemy, a platform, grass and a
// bush; every fifty a pool with a bird beside it; and five mushrooms. 300
// level objects in all.
LevelFixture crowdedLevel();

}  // namespace pack
