// A TMX tile map as a node: its tile layers are children at z 0, 1, 2, ...
// in file order, and the game's own children (at any z) move with them.
// Cells are addressed in tile coordinates: column from the left, row from
// the top. Reads outside the grid give 0; changes there do nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "eng/node.h"
#include "eng/render_queue.h"
#include "eng/sprite.h"
#include "eng/texture.h"
#include "eng/tmx.h"

namespace eng {

// The tiles a tileset cuts along one side of its picture, as Tiled counts
// them: the margin before the first tile, the spacing between tiles, and
// nothing required after the last one.
int tilesAlong(int pictureExtent, int tileExtent, int margin, int spacing);

// A tileset with its picture, shared by the layers of one map.
struct TileSetInfo {
    uint32_t firstGid = 1;
    int tileWidth = 0, tileHeight = 0;
    int spacing = 0, margin = 0;
    int columns = 0;
    int count = 0;  // tiles the picture really holds (0 without a picture)
    Ptr<Texture> texture;
    // The tile's rectangle in texture pixels from the top-left.
    Rect tileRect(uint32_t localId) const;
};

class TileLayer : public Node {
public:
    const std::string& layerName() const { return name_; }
    Size layerSize() const { return Size(float(width_), float(height_)); }
    Size mapTileSize() const { return Size(float(tileW_), float(tileH_)); }

    // The tile number (global id without its flags) of a cell; 0 when empty,
    // outside the grid, or for a coordinate that is not a number.
    uint32_t tileGIDAt(int col, int row) const;
    uint32_t tileGIDAt(Vec2 tileCoord) const;
    // The flip flags of a cell (kTileFlipH, kTileFlipV, kTileFlipD, kTileRotHex).
    uint32_t tileFlagsAt(int col, int row) const;

    // The cell's tile as a sprite, so the game can tint it or change its
    // opacity; it is drawn in the layer's own pass, never as a child. Null
    // for an empty cell, a cell outside the grid or a tile with no picture.
    Sprite* tileAt(int col, int row);
    Sprite* tileAt(Vec2 tileCoord);

    // Sets a cell's tile (flags in the top bits are kept for drawing); 0
    // removes it. Nothing happens outside the grid.
    void setTileGID(uint32_t gid, int col, int row);
    void setTileGID(uint32_t gid, Vec2 tileCoord);
    void removeTileAt(int col, int row);
    void removeTileAt(Vec2 tileCoord);

    // The lower-left corner of a cell in the layer's space.
    Vec2 positionAt(int col, int row) const;

    // The picture of the first tileset with one.
    Texture* texture() const;
    void setAliasTexParameters();
    void setAntiAliasTexParameters();

    // The cells that can reach the window, in one command per tileset picture.
    void draw(RenderQueue& queue, const Affine& nodeToWorld) override;

private:
    friend class TileMap;
    TileLayer() = default;
    bool cellIndex(int col, int row, size_t& index) const;
    const TileSetInfo* tilesetFor(uint32_t gid) const;
    void updateTileSprite(Sprite* sprite, size_t index) const;

    std::string name_;
    int width_ = 0, height_ = 0;
    int tileW_ = 0, tileH_ = 0;
    float layerOpacity_ = 1.f;
    std::vector<uint32_t> cells_;
    std::shared_ptr<const std::vector<TileSetInfo>> tilesets_;
    std::unordered_map<size_t, Ptr<Sprite>> tileSprites_;
    std::vector<std::vector<Quad>> scratch_;
};

class TileMap : public Node {
public:
    // Loads a map file and its tileset pictures (with their colour keys).
    // Null when the map is refused (logged with the file and the fault); a
    // missing tileset picture is logged and its tiles are not drawn.
    static Ptr<TileMap> create(const std::string& tmxFile);
    // From map data; `picture` gives the texture of a tileset with an image
    // (null when it has none). Cells whose tile number no tileset holds are
    // logged once per layer and draw nothing.
    static Ptr<TileMap> createWithData(const TmxMap& data,
                                       const std::function<Ptr<Texture>(const TmxTileset&)>& picture);

    // Null when the map has no tile layer of that name.
    TileLayer* layerNamed(const std::string& name) const;
    const std::vector<Ptr<TileLayer>>& layers() const { return layers_; }
    Size mapSize() const { return Size(float(width_), float(height_)); }
    Size tileSize() const { return Size(float(tileW_), float(tileH_)); }

protected:
    TileMap() = default;

private:
    int width_ = 0, height_ = 0;
    int tileW_ = 0, tileH_ = 0;
    std::vector<Ptr<TileLayer>> layers_;
};

}  // namespace eng
