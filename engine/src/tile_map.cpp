/*
 * Turns parsed map data into a node with one child per layer, and draws each layer from its array
 * of cells. A cell holds a tile number together with flip bits; the number is matched to the
 * tileset with the greatest firstGid not above it, so tilesets must be sorted by firstGid. The
 * layers of a map share one tileset list. Tiles become sprites only when asked for through tileAt,
 * and draw then uses the sprite in place of the plain cell. Rows count down from the top while y
 * grows upwards.
 */
#include "eng/tile_map.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "eng/director.h"
#include "eng/log.h"
#include "eng/texture_cache.h"

namespace eng {
namespace {

// A tile coordinate given as a point: whole cells, anything else is outside.
bool toCell(Vec2 p, int& col, int& row) {
    // Floor rather than a plain cast, which would turn -0.5 into column 0; here it becomes -1 and
    // fails the later bounds check.
    const double x = std::floor(double(p.x)), y = std::floor(double(p.y));
    // The limits fit in an int, so the casts below cannot overflow.
    if (!(x >= -1e9 && x <= 1e9 && y >= -1e9 && y <= 1e9)) return false;  // NaN too
    col = int(x);
    row = int(y);
    return true;
}

void swapUV(Vertex& a, Vertex& b) {
    std::swap(a.u, b.u);
    std::swap(a.v, b.v);
}

// Tiled's order: the diagonal flip first, then horizontal, then vertical.
void applyFlags(Quad& q, uint32_t raw) {
    // Swapping these two corners mirrors the picture across its top-left to bottom-right diagonal.
    // Followed by the horizontal flip, it gives a quarter turn clockwise: the top-left corner then
    // shows the picture's bottom-left.
    if (raw & kTileFlipD) swapUV(q.tr, q.bl);
    if (raw & kTileFlipH) {
        swapUV(q.tl, q.tr);
        swapUV(q.bl, q.br);
    }
    if (raw & kTileFlipV) {
        swapUV(q.tl, q.bl);
        swapUV(q.tr, q.br);
    }
}

// Tile numbers a tileset may hold: those cut from its picture; without one
// (a missing picture, an image collection) the count written in the file,
// else any number up to the next tileset.
uint32_t tileNumbersHeld(const TmxTileset& ts, const TileSetInfo& info) {
    if (info.texture) return uint32_t(info.count);
    if (ts.tileCount > 0 && !ts.imageCollection) return uint32_t(ts.tileCount);
    return kTileGidMask;
}

// Logs once per layer the cells whose tile number no tileset holds.
void logUnheldCells(const std::string& mapName, const TmxLayer& layer, const std::vector<TmxTileset>& sets,
                    const std::vector<uint32_t>& held) {
    size_t count = 0, first = 0;
    for (size_t i = 0; i < layer.cells.size(); ++i) {
        const uint32_t gid = layer.cells[i] & kTileGidMask;
        if (gid == 0) continue;
        auto it = std::upper_bound(sets.begin(), sets.end(), gid,
                                   [](uint32_t g, const TmxTileset& ts) { return g < ts.firstGid; });
        // With tilesets starting at 1 and 101, number 150 belongs to the second as local number
        // 49, and is held if that tileset has at least 50 tiles. A number below the first firstGid
        // has no tileset.
        if (it != sets.begin() && gid - (it - 1)->firstGid < held[size_t(it - 1 - sets.begin())]) continue;
        if (count++ == 0) first = i;
    }
    if (count == 0) return;
    // At least 1, since the column and row of the first cell are found by dividing by it.
    const size_t width = size_t(std::max(layer.width, 1));
    logOnce(mapName + ": layer \"" + layer.name + "\": tile numbers",
            "%s: layer \"%s\": cells with a tile number no tileset holds: %zu, the first %u at column %zu, row %zu; "
            "they draw nothing",
            mapName.c_str(), layer.name.c_str(), count, layer.cells[first] & kTileGidMask, first % width,
            first / width);
}

}  // namespace

// The last tile needs no spacing after it, so one spacing is added to the room before dividing. An
// extent of 100 with tiles of 32, margin 1 and spacing 1 gives (99 + 1) / 33 = 3. Sizes that make
// no sense, or too little room for one tile, give 0.
int tilesAlong(int pictureExtent, int tileExtent, int margin, int spacing) {
    if (tileExtent <= 0 || spacing < 0 || margin < 0) return 0;
    const long long room = (long long)pictureExtent - margin;
    if (room < tileExtent) return 0;
    return int((room + spacing) / ((long long)tileExtent + spacing));
}

// Local numbers run left to right, then down. With 8 columns, 32 pixel tiles, margin 1 and spacing
// 2, number 10 is column 2, row 1, at (1 + 2 * 34, 1 + 34) = (69, 35). The check for columns also
// prevents a division by zero.
Rect TileSetInfo::tileRect(uint32_t localId) const {
    if (columns <= 0) return Rect();
    const uint32_t col = localId % uint32_t(columns);
    const uint32_t row = localId / uint32_t(columns);
    return Rect(float(margin) + float(col) * float(tileWidth + spacing),
                float(margin) + float(row) * float(tileHeight + spacing), float(tileWidth), float(tileHeight));
}

// ---- TileLayer ------------------------------------------------------------------

bool TileLayer::cellIndex(int col, int row, size_t& index) const {
    // The check that guards access to cells_ by column and row; index is left untouched on
    // failure.
    if (col < 0 || row < 0 || col >= width_ || row >= height_) return false;
    index = size_t(row) * size_t(width_) + size_t(col);
    return true;
}

// Expects a number without flip bits. A result that is not null has a texture and holds the
// number, so callers use both without checking again. The pointer leads into the shared list, and
// draw depends on that to work out the tileset's index.
const TileSetInfo* TileLayer::tilesetFor(uint32_t gid) const {
    if (!tilesets_ || tilesets_->empty() || gid == 0) return nullptr;
    const std::vector<TileSetInfo>& sets = *tilesets_;
    auto it = std::upper_bound(sets.begin(), sets.end(), gid,
                               [](uint32_t g, const TileSetInfo& ts) { return g < ts.firstGid; });
    if (it == sets.begin()) return nullptr;
    const TileSetInfo& ts = *(it - 1);
    // The subtraction cannot wrap, because the search guarantees that firstGid is not above gid.
    if (!ts.texture || gid - ts.firstGid >= uint32_t(ts.count)) return nullptr;
    return &ts;
}

uint32_t TileLayer::tileGIDAt(int col, int row) const {
    size_t i = 0;
    return cellIndex(col, row, i) ? (cells_[i] & kTileGidMask) : 0u;
}

uint32_t TileLayer::tileGIDAt(Vec2 tileCoord) const {
    int col = 0, row = 0;
    return toCell(tileCoord, col, row) ? tileGIDAt(col, row) : 0u;
}

uint32_t TileLayer::tileFlagsAt(int col, int row) const {
    size_t i = 0;
    return cellIndex(col, row, i) ? (cells_[i] & kTileFlagMask) : 0u;
}

// Gives the cell's lower-left corner. In a layer 10 rows high with tiles of 32, row 0 lies at y =
// 288 and row 9 at y = 0.
Vec2 TileLayer::positionAt(int col, int row) const {
    return Vec2(float(col) * float(tileW_), float(height_ - 1 - row) * float(tileH_));
}

void TileLayer::updateTileSprite(Sprite* sprite, size_t index) const {
    const uint32_t gid = cells_[index] & kTileGidMask;
    const TileSetInfo* ts = tilesetFor(gid);
    // A number without a drawable tile leaves the sprite's old picture in place; draw skips such a
    // cell before it looks at the sprite.
    if (!ts) return;
    sprite->setTexture(ts->texture.get());
    sprite->setTextureRect(ts->tileRect(gid - ts->firstGid));
}

// Returns the same sprite on later calls for the cell. The layer owns it in tileSprites_ and does
// not add it as a child, so it appears only through draw. Removing the tile drops the layer's
// reference, so a caller that wants to keep the sprite needs its own.
Sprite* TileLayer::tileAt(int col, int row) {
    size_t i = 0;
    if (!cellIndex(col, row, i)) return nullptr;
    auto it = tileSprites_.find(i);
    if (it != tileSprites_.end()) return it->second.get();
    const uint32_t gid = cells_[i] & kTileGidMask;
    const TileSetInfo* ts = tilesetFor(gid);
    if (!ts) return nullptr;
    Ptr<Sprite> sprite = Sprite::createWithTexture(ts->texture.get(), ts->tileRect(gid - ts->firstGid));
    // The position is a corner, so the centred anchor that a new sprite starts with would shift
    // the tile by half its size.
    sprite->setAnchorPoint(Vec2(0.f, 0.f));
    sprite->setPosition(positionAt(col, row));
    tileSprites_[i] = sprite;
    return sprite.get();
}

Sprite* TileLayer::tileAt(Vec2 tileCoord) {
    int col = 0, row = 0;
    return toCell(tileCoord, col, row) ? tileAt(col, row) : nullptr;
}

void TileLayer::setTileGID(uint32_t gid, int col, int row) {
    size_t i = 0;
    if (!cellIndex(col, row, i)) return;
    // Flip bits without a tile number still mean an empty cell.
    if ((gid & kTileGidMask) == 0) {
        removeTileAt(col, row);
        return;
    }
    // Stores the flip bits too, since draw reads them from the cell and not from the sprite.
    cells_[i] = gid;
    auto it = tileSprites_.find(i);
    if (it != tileSprites_.end()) updateTileSprite(it->second.get(), i);
}

void TileLayer::setTileGID(uint32_t gid, Vec2 tileCoord) {
    int col = 0, row = 0;
    if (toCell(tileCoord, col, row)) setTileGID(gid, col, row);
}

void TileLayer::removeTileAt(int col, int row) {
    size_t i = 0;
    if (!cellIndex(col, row, i)) return;
    cells_[i] = 0;
    // Without this, a tile set here later would take over the old sprite with its position, colour
    // and visibility.
    tileSprites_.erase(i);
}

void TileLayer::removeTileAt(Vec2 tileCoord) {
    int col = 0, row = 0;
    if (toCell(tileCoord, col, row)) removeTileAt(col, row);
}

Texture* TileLayer::texture() const {
    if (!tilesets_) return nullptr;
    for (const TileSetInfo& ts : *tilesets_)
        if (ts.texture) return ts.texture.get();
    return nullptr;
}

// Acts on the textures themselves, so other layers and sprites that use them change as well.
void TileLayer::setAliasTexParameters() {
    if (!tilesets_) return;
    for (const TileSetInfo& ts : *tilesets_)
        if (ts.texture) ts.texture->setAliasTexParameters();
}

void TileLayer::setAntiAliasTexParameters() {
    if (!tilesets_) return;
    for (const TileSetInfo& ts : *tilesets_)
        if (ts.texture) ts.texture->setAntiAliasTexParameters();
}

void TileLayer::draw(RenderQueue& queue, const Affine& nodeToWorld) {
    if (!tilesets_ || cells_.empty()) return;
    const std::vector<TileSetInfo>& sets = *tilesets_;
    scratch_.resize(sets.size());
    // Emptied but not freed, so the lists can reuse their memory from one draw to the next.
    for (std::vector<Quad>& quads : scratch_) quads.clear();

    const Color3B c = color();
    // An opacity of 255 on a layer of 0.5 gives 127.5, which rounds to 128.
    const float alpha = float(opacity()) * layerOpacity_;
    const Color4B colour(c.r, c.g, c.b, uint8_t(std::lround(std::clamp(alpha, 0.f, 255.f))));
    const bool anySprites = !tileSprites_.empty();

    // Only the cells that can reach the window are drawn: the window mapped
    // back into the layer, widened by the tiles that overhang their cell.
    const float det = nodeToWorld.a * nodeToWorld.d - nodeToWorld.b * nodeToWorld.c;
    // A transform that flattens the layer to nothing has no inverse to map the window with.
    if (det == 0.f || !std::isfinite(det)) return;
    const Size win = Director::instance().winSize();
    const Rect area = nodeToWorld.inverse().applyToRect(Rect(0, 0, win.width, win.height));
    int overhangX = 1, overhangY = 1;
    for (const TileSetInfo& ts : sets) {
        // Counts the cells a tile can span, rounded up, plus one to spare: a 48 wide tile on a 32
        // wide grid gives 1 + 2 = 3. Tiles grow right and up from their cell, so the search widens
        // to the left and to the rows below.
        overhangX = std::max(overhangX, 1 + (ts.tileWidth + tileW_ - 1) / tileW_);
        overhangY = std::max(overhangY, 1 + (ts.tileHeight + tileH_ - 1) / tileH_);
    }
    auto cellOf = [](double v, int size) { return std::floor(v / double(size)); };
    // Clamps while still in double, because a far-off window could give a value too large for an
    // int.
    auto clampTo = [](double v, int lo, int hi) { return int(std::clamp(v, double(lo), double(hi))); };
    const int colFirst = clampTo(cellOf(area.minX(), tileW_) - overhangX, 0, width_);
    const int colEnd = clampTo(cellOf(area.maxX(), tileW_) + 2, 0, width_);
    // The larger y belongs to the smaller row number, so the window's top edge sets the first row
    // and its bottom edge the end.
    const int rowFirst = clampTo(double(height_ - 1) - cellOf(area.maxY(), tileH_) - 1, 0, height_);
    const int rowEnd = clampTo(double(height_ - 1) - cellOf(area.minY(), tileH_) + overhangY + 1, 0, height_);

    for (int row = rowFirst; row < rowEnd; ++row) {
        const float y0 = float(height_ - 1 - row) * float(tileH_);
        for (int col = colFirst; col < colEnd; ++col) {
            const size_t index = size_t(row) * size_t(width_) + size_t(col);
            const uint32_t raw = cells_[index];
            const TileSetInfo* ts = tilesetFor(raw & kTileGidMask);
            if (!ts) continue;
            Quad q;
            Sprite* sprite = nullptr;
            if (anySprites) {
                auto it = tileSprites_.find(index);
                if (it != tileSprites_.end()) sprite = it->second.get();
            }
            if (sprite) {
                // A tile the game took as a sprite draws with its own colour.
                if (!sprite->isVisible()) continue;
                // The sprite has no parent in the tree, so its own transform is joined to the
                // layer's here.
                sprite->buildQuad(nodeToWorld.concat(sprite->nodeToParentTransform()), q);
                // The sprite's opacity is already in the quad; this multiplies in the layer's.
                const uint8_t a = uint8_t(std::lround(float(q.bl.color.a) * alpha / 255.f));
                q.bl.color.a = q.br.color.a = q.tl.color.a = q.tr.color.a = a;
            } else {
                const float x0 = float(col) * float(tileW_);
                const float x1 = x0 + float(ts->tileWidth), y1 = y0 + float(ts->tileHeight);
                const Rect r = ts->tileRect((raw & kTileGidMask) - ts->firstGid);
                const float tw = float(ts->texture->pixelsWide()), th = float(ts->texture->pixelsHigh());
                const float u0 = r.origin.x / tw, v0 = r.origin.y / th;
                const float u1 = (r.origin.x + r.size.width) / tw, v1 = (r.origin.y + r.size.height) / th;
                q = makeQuad(nodeToWorld, x0, y0, x1, y1, colour, u0, v0, u1, v1);
            }
            // Done for both paths, as neither the sprite nor makeQuad knows about the cell's flip
            // bits.
            applyFlags(q, raw);
            // Sorted by tileset so that each texture goes to the queue in one call. Within a
            // layer, quads are therefore handed over in tileset order first and cell order second.
            scratch_[size_t(ts - sets.data())].push_back(q);
        }
    }
    for (size_t i = 0; i < sets.size(); ++i) {
        if (!scratch_[i].empty())
            queue.addQuads(sets[i].texture.get(), ShaderKind::Textured, kBlendAlpha, scratch_[i].data(),
                           scratch_[i].size());
    }
}

// ---- TileMap --------------------------------------------------------------------

Ptr<TileMap> TileMap::create(const std::string& tmxFile) {
    LoadResult<TmxMap> data = loadTmx(tmxFile);
    if (!data) {
        log("%s", data.error().c_str());
        return nullptr;
    }
    // Capturing the name by reference is enough, since the function is called only while
    // createWithData runs.
    return createWithData(data.value(), [&tmxFile](const TmxTileset& ts) -> Ptr<Texture> {
        LoadResult<Ptr<Texture>> texture = TextureCache::shared().load(ts.image, ts.transparentColor);
        if (!texture) {
            log("%s: tileset picture failed: %s", tmxFile.c_str(), texture.error().c_str());
            // A missing picture does not stop the map from loading; that tileset's tiles are just
            // not drawn.
            return nullptr;
        }
        return texture.value();
    });
}

Ptr<TileMap> TileMap::createWithData(const TmxMap& data,
                                     const std::function<Ptr<Texture>(const TmxTileset&)>& picture) {
    Ptr<TileMap> map(new TileMap);
    map->init();
    map->width_ = data.width;
    map->height_ = data.height;
    map->tileW_ = data.tileWidth;
    map->tileH_ = data.tileHeight;
    const Size pixels(float(data.width) * float(data.tileWidth), float(data.height) * float(data.tileHeight));
    map->setAnchorPoint(Vec2(0.f, 0.f));
    map->setContentSize(pixels);

    // Filled in the order of data.tilesets, as is held, so one index fits all three.
    auto sets = std::make_shared<std::vector<TileSetInfo>>();
    std::vector<uint32_t> held;
    for (const TmxTileset& ts : data.tilesets) {
        TileSetInfo info;
        info.firstGid = ts.firstGid;
        info.tileWidth = ts.tileWidth;
        info.tileHeight = ts.tileHeight;
        info.spacing = ts.spacing;
        info.margin = ts.margin;
        if (!ts.image.empty() && picture) info.texture = picture(ts);
        if (info.texture) {
            // The picture's true size decides how many tiles it holds.
            info.columns = tilesAlong(info.texture->pixelsWide(), ts.tileWidth, ts.margin, ts.spacing);
            const int rows = tilesAlong(info.texture->pixelsHigh(), ts.tileHeight, ts.margin, ts.spacing);
            const long long count = (long long)info.columns * rows;
            info.count = int(std::min<long long>(count, kTileGidMask));
            // The file's count can lower the number but not raise it: 3 columns by 4 rows with a
            // count of 10 gives 10, and with a count of 20 stays at 12.
            if (ts.tileCount > 0) info.count = std::min(info.count, ts.tileCount);
        }
        held.push_back(tileNumbersHeld(ts, info));
        sets->push_back(std::move(info));
    }
    std::shared_ptr<const std::vector<TileSetInfo>> shared = sets;

    const std::string mapName = data.name.empty() ? "tile map" : data.name;
    int z = 0;
    for (const TmxLayer& l : data.layers) {
        logUnheldCells(mapName, l, data.tilesets, held);
        Ptr<TileLayer> layer(new TileLayer);
        layer->init();
        layer->name_ = l.name;
        layer->width_ = l.width;
        layer->height_ = l.height;
        layer->tileW_ = data.tileWidth;
        layer->tileH_ = data.tileHeight;
        layer->layerOpacity_ = l.opacity;
        layer->cells_ = l.cells;
        // Short cell data is filled up with empty cells, so an index that passes cellIndex is
        // inside the array.
        layer->cells_.resize(size_t(l.width) * size_t(l.height), 0u);
        layer->tilesets_ = shared;
        layer->setAnchorPoint(Vec2(0.f, 0.f));
        layer->setContentSize(pixels);
        layer->setVisible(l.visible);
        // Rising z values follow the order of the layers in the data.
        map->addChild(layer, z++);
        map->layers_.push_back(layer);
    }
    return map;
}

// With duplicate names the first layer wins; the map keeps ownership of the result.
TileLayer* TileMap::layerNamed(const std::string& name) const {
    for (const Ptr<TileLayer>& layer : layers_)
        if (layer->layerName() == name) return layer.get();
    return nullptr;
}

}  // namespace eng
