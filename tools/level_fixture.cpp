/*
 * Builds a tile map of three equal-sized layers in memory and writes it out as TMX text, with a
 * numbered tile-set picture if wanted. Cells are changed through set, which checks position and
 * tile number; paint and fill go through it, and paint asks the legend what each character stands
 * for. The write calls first compare the largest tile used with the size of the tile set, then
 * build the text and save it. Bad maps and arguments throw, while file trouble comes back as false
 * with a message. The last two functions link a scratch asset folder and build a busy sample
 * level.
 */
#include "level_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "pack/image.h"
#include "pack/png_write.h"
#include "level/tile_classes.h"
#include "pack/tiles.h"

namespace pack {

// The names become the layer names in the TMX text; a value outside the enum gives "?".
const char* layerName(Layer layer) {
    switch (layer) {
        case Layer::Items: return "Items";
        case Layer::Info: return "Info";
        case Layer::Waterbridge: return "Waterbridge";
    }
    return "?";
}

// ---- legend -------------------------------------------------------------------

Legend::Legend() {
    // Indexing a std::map inserts an empty list, so has() accepts these two characters and paint
    // writes nothing for them.
    map_['.'];
    map_[' '];
}

Legend& Legend::set(char c, Layer layer, int tile) { return set(c, {{layer, tile}}); }

Legend& Legend::set(char c, std::initializer_list<std::pair<Layer, int>> tiles) {
    // The whole list is checked before the map is touched, so a throw leaves the legend as it was.
    for (const auto& [layer, tile] : tiles)
        if (tile < 0) throw std::invalid_argument(std::string("legend: negative tile for '") + c + "'");
    // Replaces what the character meant before rather than adding to it.
    map_[c] = std::vector<std::pair<Layer, int>>(tiles);
    return *this;
}

const std::vector<std::pair<Layer, int>>& Legend::tiles(char c) const {
    auto it = map_.find(c);
    if (it == map_.end()) throw std::invalid_argument(std::string("legend has no character '") + c + "'");
    return it->second;
}

// ---- fixture ------------------------------------------------------------------

LevelFixture::LevelFixture(int width, int height) : width_(width), height_(height) {
    // The product is taken as long long because a size such as 65536 x 65536 would overflow an int
    // before it could be compared with the limit.
    if (width <= 0 || height <= 0 || (long long)width * height > 10000000)
        throw std::invalid_argument("level fixture: bad size " + std::to_string(width) + "x" +
                                    std::to_string(height));
    for (auto& l : layers_) l.assign(size_t(width) * size_t(height), 0);
}

namespace {
// Returns the common row length and throws on an empty or ragged picture. Rows that are all empty
// strings pass with width 0, which the constructor then rejects.
int widthOf(const std::vector<std::string>& rows) {
    if (rows.empty()) throw std::invalid_argument("level fixture: a picture needs at least one row");
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].size() != rows[0].size())
            throw std::invalid_argument("level fixture: row " + std::to_string(r) + " is " +
                                        std::to_string(rows[r].size()) + " wide, row 0 is " +
                                        std::to_string(rows[0].size()));
    return int(rows[0].size());
}
}  // namespace

// The picture is measured before the map exists: three rows of ten characters give a 10 x 3 map,
// which paint then covers exactly.
LevelFixture::LevelFixture(const std::vector<std::string>& rows, const Legend& legend)
    : LevelFixture(widthOf(rows), int(rows.size())) {
    paint(0, 0, rows, legend);
}

// The enum value is the array index, so the Layer values must stay 0 to 2 to match the three
// vectors.
std::vector<int>& LevelFixture::cells(Layer layer) { return layers_[int(layer)]; }
const std::vector<int>& LevelFixture::cells(Layer layer) const { return layers_[int(layer)]; }

LevelFixture& LevelFixture::paint(int col, int row, const std::vector<std::string>& rows, const Legend& legend) {
    const int w = widthOf(rows);
    // Checked before the first cell is written, so a picture that does not fit changes nothing.
    if (col < 0 || row < 0 || col + w > width_ || row + int(rows.size()) > height_)
        throw std::invalid_argument("level fixture: a " + std::to_string(w) + "x" + std::to_string(rows.size()) +
                                    " picture at (" + std::to_string(col) + ", " + std::to_string(row) +
                                    ") does not fit a " + std::to_string(width_) + "x" +
                                    std::to_string(height_) + " map");
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < w; ++c) {
            const char ch = rows[r][size_t(c)];
            // Asked here first so that the message can give the column and row, which tiles() does
            // not know. Cells painted before the bad character keep their new tiles.
            if (!legend.has(ch))
                throw std::invalid_argument(std::string("level fixture: character '") + ch + "' at column " +
                                            std::to_string(c) + ", row " + std::to_string(r) +
                                            " is not in the legend");
            // Layers the character does not name keep their cell. If it names one layer twice, the
            // later tile wins.
            for (const auto& [layer, tile] : legend.tiles(ch)) set(layer, col + c, row + int(r), tile);
        }
    return *this;
}

LevelFixture& LevelFixture::set(Layer layer, int col, int row, int tile) {
    if (col < 0 || row < 0 || col >= width_ || row >= height_)
        throw std::invalid_argument("level fixture: cell (" + std::to_string(col) + ", " + std::to_string(row) +
                                    ") is outside the map");
    if (tile < 0) throw std::invalid_argument("level fixture: negative tile number");
    // Cells are stored row by row: in a map 300 wide, column 2 of row 15 is index 15 * 300 + 2 =
    // 4502.
    cells(layer)[size_t(row) * size_t(width_) + size_t(col)] = tile;
    return *this;
}

// The rectangle is clipped before set is called, so set does not throw for position. Column -2
// with width 5 fills columns 0 to 2, and a width or height of 0 or less fills nothing.
LevelFixture& LevelFixture::fill(Layer layer, int col, int row, int w, int h, int tile) {
    for (int r = std::max(0, row); r < std::min(height_, row + h); ++r)
        for (int c = std::max(0, col); c < std::min(width_, col + w); ++c) set(layer, c, r, tile);
    return *this;
}

int LevelFixture::at(Layer layer, int col, int row) const {
    if (col < 0 || row < 0 || col >= width_ || row >= height_) return 0;
    return cells(layer)[size_t(row) * size_t(width_) + size_t(col)];
}

// Taken over all three layers, and 0 for an empty map. It decides how many rows write() draws and
// whether a given tile set is big enough.
int LevelFixture::largestTile() const {
    int m = 0;
    for (const auto& l : layers_)
        for (int v : l) m = std::max(m, v);
    return m;
}

LevelFixture& LevelFixture::setTileSize(int pixels) {
    if (pixels <= 0 || pixels > 1024) throw std::invalid_argument("level fixture: bad tile size");
    tileSize_ = pixels;
    return *this;
}

namespace {
// The leading space lets calls be chained straight after an element name or another attribute.
std::string attr(const char* name, const std::string& v) { return std::string(" ") + name + "=\"" + v + "\""; }
std::string num(int v) { return std::to_string(v); }
std::string stemOf(const std::string& file) {
    const size_t dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}
// The <tileset> element's attributes after its name.
std::string tileAttributes(int tileSize, int columns, int tileCount) {
    return attr("tilewidth", num(tileSize)) + attr("tileheight", num(tileSize)) + attr("tilecount", num(tileCount)) +
           attr("columns", num(columns));
}
std::string imageElement(const std::string& image, int tileSize, int columns, int tileCount) {
    // Rounds up so that a part-filled last row counts: 17 tiles in 16 columns give (17 + 15) / 16
    // = 2 rows. columns must not be 0.
    const int rows = (tileCount + columns - 1) / columns;
    return "<image" + attr("source", image) + attr("width", num(columns * tileSize)) +
           attr("height", num(rows * tileSize)) + "/>";
}
}  // namespace

std::string LevelFixture::toTmx(const std::string& image, int columns, int tileCount) const {
    // With firstgid 1, cell value 0 stays free for "no tile" and tile n is picture index n - 1.
    const std::string tileset = " <tileset firstgid=\"1\"" + attr("name", stemOf(image)) +
                                tileAttributes(tileSize_, columns, tileCount) + ">\n  " +
                                imageElement(image, tileSize_, columns, tileCount) + "\n </tileset>\n";
    return tmxWith(tileset);
}

// Only firstgid and the file name go into the map; tile size, columns and count stand in the .tsx,
// in the form tileSetTsx gives them.
std::string LevelFixture::toTmxWithTileSetFile(const std::string& tsx) const {
    return tmxWith(" <tileset firstgid=\"1\"" + attr("source", tsx) + "/>\n");
}

std::string LevelFixture::tmxWith(const std::string& tileset) const {
    std::string out;
    // Room for three layers at about three characters a cell, plus the markup; the string still
    // grows if the numbers are longer.
    out.reserve(size_t(width_) * size_t(height_) * 3 * 3 + 1024);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<map version=\"1.10\" tiledversion=\"1.10.2\" orientation=\"orthogonal\" renderorder=\"right-down\"";
    out += attr("width", num(width_)) + attr("height", num(height_)) + attr("tilewidth", num(tileSize_)) +
           attr("tileheight", num(tileSize_)) + " infinite=\"0\" nextlayerid=\"4\" nextobjectid=\"1\">\n";
    out += tileset;
    // Drawing order: terrain, then water and hazards, then the markers.
    const Layer order[] = {Layer::Items, Layer::Waterbridge, Layer::Info};
    // Ids follow the drawing order, not the enum: Items 1, Waterbridge 2, Info 3. That is why
    // nextlayerid above is 4, and it must change if a layer is added.
    int id = 1;
    for (Layer layer : order) {
        out += " <layer" + attr("id", num(id++)) + attr("name", layerName(layer)) + attr("width", num(width_)) +
               attr("height", num(height_)) + ">\n";
        out += "  <data encoding=\"csv\">\n";
        const auto& c = cells(layer);
        for (int r = 0; r < height_; ++r) {
            for (int col = 0; col < width_; ++col) {
                out += std::to_string(c[size_t(r) * size_t(width_) + size_t(col)]);
                // Each value but the layer's last is followed by a comma, also at the end of a
                // row: a 2 x 2 layer reads "1,2," and then "3,4".
                if (col + 1 < width_ || r + 1 < height_) out += ',';
            }
            out += '\n';
        }
        out += "</data>\n </layer>\n";
    }
    out += "</map>\n";
    return out;
}

// Carries no firstgid, since that belongs to the map that refers to the tile set.
std::string tileSetTsx(const std::string& image, int tileSize, int columns, int tileCount) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<tileset version=\"1.10\" tiledversion=\"1.10.2\"" +
           attr("name", stemOf(image)) + tileAttributes(tileSize, columns, tileCount) + ">\n " +
           imageElement(image, tileSize, columns, tileCount) + "\n</tileset>\n";
}

// Rounds up to whole rows: tile 55 needs (55 + 15) / 16 = 4 rows, or 64 tiles. An empty map still
// gets one row, so the picture never has zero height.
int tileSetRowsFor(int largestTile) { return std::max(1, (largestTile + kTileSetColumns - 1) / kTileSetColumns); }

bool writeTileSet(const std::string& path, int tileSize, int columns, int rows, int set, std::string* error) {
    Image img(columns * tileSize, rows * tileSize);
    // Index i is drawn as tile i + 1, matching firstgid 1. With 16 columns, tile 55 is index 54
    // and lands in column 6, row 3.
    for (int i = 0; i < columns * rows; ++i)
        drawTile(img, (i % columns) * tileSize, (i / columns) * tileSize, tileSize, i + 1, set);
    return writePng(path, img, error);
}

bool writeText(const std::string& path, const std::string& text, std::string* error) {
    // Binary mode keeps the line ends as they are in the text on every platform.
    std::ofstream f(path, std::ios::binary);
    if (!f) {
        if (error) *error = path + ": cannot open for writing";
        return false;
    }
    f << text;
    // Closing flushes the buffer, so a failure that shows up only then, such as a full disk, is
    // still seen by the check below.
    f.close();
    if (!f) {
        if (error) *error = path + ": write failed";
        return false;
    }
    return true;
}

bool LevelFixture::fitsTileSet(int tileCount, const std::string& path, std::string* error) const {
    // Equality fits, because numbering starts at 1 and tile tileCount is the last one in the set.
    if (largestTile() <= tileCount) return true;
    if (error) *error = path + ": tile " + std::to_string(largestTile()) + " is not in a tile set of " +
                        std::to_string(tileCount);
    return false;
}

bool LevelFixture::writeWithTileSet(const std::string& path, const std::string& image, int columns, int tileCount,
                                    std::string* error) const {
    // The check comes first, so a map with too large a tile leaves the file at path untouched.
    return fitsTileSet(tileCount, path, error) && writeText(path, toTmx(image, columns, tileCount), error);
}

bool LevelFixture::writeWithTileSetFile(const std::string& path, const std::string& tsx, int tileCount,
                                        std::string* error) const {
    return fitsTileSet(tileCount, path, error) && writeText(path, toTmxWithTileSetFile(tsx), error);
}

bool LevelFixture::write(const std::string& path, std::string* error) const {
    // "out/Level1.tmx" splits into "out/" and "Level1", giving the picture "Level1_tiles.png". The
    // folder is cut off before the dot is looked for, so a dot in a folder name does no harm.
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos) stem = stem.substr(0, dot);
    const std::string image = stem + "_tiles.png";
    const int rows = tileSetRowsFor(largestTile());
    // The picture goes first, so a failure here leaves no new map pointing at a missing picture.
    // The map gets the name without the folder, as TMX image paths are relative to the map file.
    if (!writeTileSet(dir + image, tileSize_, kTileSetColumns, rows, 1, error)) return false;
    return writeWithTileSet(path, image, kTileSetColumns, kTileSetColumns * rows, error);
}

void linkPackWithoutMaps(const std::string& packRoot, const std::string& dir, const std::string& size) {
    namespace fs = std::filesystem;
    const fs::path to = fs::path(dir) / size;
    // The size folder is a real directory rather than a link, so maps the caller writes into it do
    // not land in the pack itself.
    fs::create_directories(to);
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(packRoot) / size)) {
        const std::string name = e.path().filename().string();
        // rfind with position 0 is a prefix test: "Level1.tmx" is left out, while "Level1.png" is
        // linked. Other subfolders are linked whole.
        if (name == "TileMaps" || (name.rfind("Level", 0) == 0 && e.path().extension() == ".tmx")) continue;
        if (!fs::exists(to / name)) fs::create_symlink(e.path(), to / name);
    }
    for (const fs::directory_entry& e : fs::directory_iterator(packRoot)) {
        // Folders at the top are passed over; the one for this size was handled above.
        if (e.is_directory()) continue;
        const fs::path link = fs::path(dir) / e.path().filename();
        if (!fs::exists(link)) fs::create_symlink(e.path(), link);
    }
}

LevelFixture crowdedLevel() {
    namespace tile = level::tile;
    LevelFixture map(300, 18);
    map.fill(Layer::Items, 0, 16, 300, 2, 3);
    map.set(Layer::Info, 2, 15, tile::kStart);
    map.set(Layer::Info, 0, 17, tile::kCameraFollow);
    map.set(Layer::Info, 150, 15, tile::kCheckpoint);
    // c runs 8, 18 and so on to 288, which makes 29 groups of ten tiles. With five birds and five
    // mushrooms from the loop below that is 300. The last group ends at column 296, inside the
    // map.
    for (int c = 8; c < 290; c += 10) {
        const int group = c / 10;
        map.set(Layer::Info, c, 11, tile::kCoin).set(Layer::Info, c + 1, 11, tile::kCoin);
        map.set(Layer::Info, c + 2, 11, tile::kPineCone);
        map.set(Layer::Items, c + 3, 11, tile::kStoneBlock).set(Layer::Items, c + 4, 11, tile::kItemBlock);
        // Relies on the four power-up numbers following one another from kClock. It sits in row
        // 10, directly above the item block.
        map.set(Layer::Info, c + 4, 10, tile::kClock + group % 4);  // time, run faster, jump higher, invulnerability
        map.set(Layer::Info, c + 5, 15, group % 2 ? tile::kSmallFry : tile::kRedSnail);
        map.set(Layer::Info, c + 6, 8, tile::kPlatformAcross);
        map.set(Layer::Info, c + 7, 15, group % 3 == 0 ? tile::kGrass1 : group % 3 == 1 ? tile::kGrass2 : tile::kGrass3);
        map.set(Layer::Info, c + 8, 15, tile::kBush1);
    }
    // Pools start at columns 40, 90, 140, 190 and 240. Each is six wide, with its surface in row
    // 13 and deep water in rows 14 and 15, down to the ground at row 16. They lie on their own
    // layer, so group tiles in the same cells stay.
    for (int c = 40; c < 290; c += 50) {
        map.fill(Layer::Waterbridge, c, 13, 6, 1, tile::kWaterSurface);
        map.fill(Layer::Waterbridge, c, 14, 6, 2, tile::kDeepWater);
        map.set(Layer::Info, c + 8, 13, tile::kBird);
        map.set(Layer::Info, c + 9, 15, tile::kMushroom1);
    }
    return map;
}

}  // namespace pack
