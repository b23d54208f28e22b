/*
 * Builds tile map nodes from TMX texts written as asset files, or from the shared test maps, and
 * checks them from two sides. Cell numbers, flip flags and tile sprites are read through the
 * layers, while the picture is judged by visiting a node into a RenderQueue and looking at its
 * quads and commands. The fixture resets the Director and writes tiles.png before a test, so
 * expected positions assume a window of 480 x 320. Refused or incomplete input is checked through
 * the log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "asset_test_util.h"
#include "eng/director.h"
#include "eng/render_queue.h"
#include "eng/sprite.h"
#include "eng/tile_map.h"

using namespace eng;

namespace {

// A 4 x 3 map of 10-pixel tiles with the game's three layers, over a 4 x 4
// tileset picture of 10-pixel tiles (16 tiles).
std::string levelMap(const std::string& extraTileset = {}) {
    // An extra tileset lands behind the first and ahead of the layers. Items holds 99 and Info 55,
    // both past the last number 16 of tiles.png, and several tests rely on these two cells. Rows
    // are listed top first, so the two 13s of Waterbridge lie in the bottom-left corner.
    return "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" width=\"4\" height=\"3\" tilewidth=\"10\" "
           "tileheight=\"10\">\n"
           "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"10\" tileheight=\"10\"><image source=\"tiles.png\"/></tileset>\n" +
           extraTileset +
           "<layer name=\"Waterbridge\" width=\"4\" height=\"3\"><data encoding=\"csv\">0,0,0,0, 0,0,0,0, 13,13,0,0</data></layer>\n"
           "<layer name=\"Items\" width=\"4\" height=\"3\"><data encoding=\"csv\">1,0,0,8, 0,2,0,0, 6,6,6,99</data></layer>\n"
           "<layer name=\"Info\" width=\"4\" height=\"3\"><data encoding=\"csv\">0,55,0,0, 0,0,0,0, 0,0,0,0</data></layer>\n"
           "</map>\n";
}

void expectUV(const Vertex& v, float u, float w) {
    EXPECT_FLOAT_EQ(v.u, u);
    EXPECT_FLOAT_EQ(v.v, w);
}

// Adds up quads instead of commands, because neighbouring draws with one texture merge into a
// single command.
int quadsOf(const RenderQueue& q, const Texture* t) {
    int n = 0;
    for (const DrawCommand& c : q.commands())
        if (c.texture == t) n += int(c.count);
    return n;
}

}  // namespace

class TileMapTest : public asset_test::AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        Director::reset();  // window 480 x 320
        writePicture("tiles.png", 40, 40, {255, 255, 255, 255});
    }
    void clearCaches() override {
        Director::reset();
        AssetFixture::clearCaches();
    }
    // The identity stands for the parent transform, so the map's quads come out in window
    // coordinates, while a layer drawn by itself leaves out the position and scale of its map.
    static RenderQueue drawn(Node* node) {
        RenderQueue q;
        node->visit(q, Affine::identity());
        return q;
    }
};

TEST_F(TileMapTest, SharedMapsInEveryEncodingReadTheSameThroughTheMapNode) {
    SKIP_WITHOUT_TESTDATA();
    FileUtils::shared().setAssetRoot(asset_test::sharedTestdata());
    std::vector<uint32_t> reference;
    for (const char* file : {"tmx/tiled_csv.tmx", "tmx/tiled_base64.tmx", "tmx/tiled_base64_zlib.tmx",
                             "tmx/tiled_base64_gzip.tmx", "tmx/tiled_base64_zstandard.tmx"}) {
        SCOPED_TRACE(file);
        Ptr<TileMap> map = TileMap::create(file);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->mapSize(), Size(100, 100));
        EXPECT_EQ(map->tileSize(), Size(32, 32));
        EXPECT_EQ(map->contentSize(), Size(3200, 3200));
        TileLayer* layer = map->layerNamed("Tile Layer 1");
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->tileGIDAt(0, 0), 35u);
        EXPECT_EQ(layer->tileGIDAt(Vec2(0, 1)), 17u);
        EXPECT_EQ(layer->tileGIDAt(0, 2), 0u);
        std::vector<uint32_t> cells;
        for (int r = 0; r < 100; ++r)
            for (int c = 0; c < 100; ++c) cells.push_back(layer->tileGIDAt(c, r));
        // The first file supplies the reference and so passes the comparison by itself; the fixed
        // numbers 35, 17 and 0 above are what catch a fault common to the five encodings.
        if (reference.empty()) reference = cells;
        EXPECT_EQ(cells, reference);
        ASSERT_NE(layer->texture(), nullptr);
        EXPECT_EQ(layer->texture()->pixelsWide(), 448);
    }
}

TEST_F(TileMapTest, FlipFlagsAreClearedFromTheNumberAndTurnTheDrawnTile) {
    SKIP_WITHOUT_TESTDATA();
    FileUtils::shared().setAssetRoot(asset_test::sharedTestdata());
    Ptr<TileMap> map = TileMap::create("tmx/tiled_flipped.tmx");  // its tileset is a .tsx
    ASSERT_NE(map, nullptr);
    TileLayer* layer = map->layers().at(0).get();
    const struct {
        int col, row;
        uint32_t flags;
    } cells[] = {{0, 0, kTileFlipH | kTileFlipV | kTileFlipD}, {1, 0, kTileFlipV}, {0, 1, kTileFlipH}, {1, 1, kTileFlipD}};
    // The file keeps number and flags in one value and the layer hands them out apart: 3 |
    // kTileFlipV reads as 3, with the flag given separately.
    for (const auto& c : cells) {
        EXPECT_EQ(layer->tileGIDAt(c.col, c.row), 3u);
        EXPECT_EQ(layer->tileFlagsAt(c.col, c.row), c.flags);
    }
    // Tile 3 (local id 2) of the 448 x 192 sheet spans u 64..96 and v 0..32.
    const float l = 64.f / 448, r = 96.f / 448, t = 0.f, b = 32.f / 192;
    RenderQueue q = drawn(map.get());
    ASSERT_EQ(q.commands().size(), 1u);
    ASSERT_EQ(q.quads().size(), 4u);
    // Drawn top row first: (0,0) H+V+D, (1,0) V, then (0,1) H, (1,1) D.
    const Quad& hvd = q.quads()[0];
    const Quad& v = q.quads()[1];
    const Quad& h = q.quads()[2];
    const Quad& d = q.quads()[3];
    // Texture v grows downward while vertex y grows upward, so an unturned tile has (l, t) at tl
    // and (r, b) at br. The vertical flip exchanges t and b and leaves u alone.
    expectUV(v.tl, l, b);  // upside down
    expectUV(v.br, r, t);
    expectUV(h.tl, r, t);  // mirrored
    expectUV(h.br, l, b);
    // The diagonal flip keeps tl and br and exchanges the other two corners: tr would normally
    // show (r, t) and now shows (l, b).
    expectUV(d.tr, l, b);  // x and y swapped
    expectUV(d.bl, r, t);
    expectUV(d.tl, l, t);
    // After the diagonal step br holds (r, b) and bl holds (r, t); the half turn made by H and V
    // moves these to tl and tr.
    expectUV(hvd.tl, r, b);  // swapped, then half a turn
    expectUV(hvd.tr, r, t);
    // Row 0 is the top row: its cells lie at y 32..64 of the 64-high map.
    EXPECT_FLOAT_EQ(hvd.bl.y, 32.f);
    EXPECT_FLOAT_EQ(hvd.tl.y, 64.f);
    EXPECT_FLOAT_EQ(d.bl.y, 0.f);
}

TEST_F(TileMapTest, ReadsOutsideTheGridGiveZeroAndChangesThereDoNothing) {
    writeText("Level1.tmx", levelMap());
    Ptr<TileMap> map = TileMap::create("Level1.tmx");
    ASSERT_NE(map, nullptr);
    TileLayer* items = map->layerNamed("Items");
    ASSERT_NE(items, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // (4, 0) and (0, 3) lie one past the 4 columns and 3 rows. -0.5 would become column 0 if
    // simply cut to an integer, NaN compares false with any bound, and 1e30 does not fit an int,
    // so the range has to be checked before the conversion.
    const Vec2 outside[] = {{-1, 0}, {4, 0}, {0, 3}, {0, -1}, {-0.5f, 0}, {nan, 0}, {1e30f, 1}, {-2147483648.f, 0}};
    for (Vec2 p : outside) {
        EXPECT_EQ(items->tileGIDAt(p), 0u) << p.x << "," << p.y;
        EXPECT_EQ(items->tileAt(p), nullptr);
        // Without a column check, a change at (4, 0) would land at index 0 * 4 + 4, the cell (0,
        // 1); the comparison of the whole grid after the loop would show it.
        items->setTileGID(5, p);
        items->removeTileAt(p);
    }
    EXPECT_EQ(items->tileGIDAt(-1, -1), 0u);
    EXPECT_EQ(items->tileGIDAt(1000000, 2), 0u);
    // The grid is untouched.
    const uint32_t expected[3][4] = {{1, 0, 0, 8}, {0, 2, 0, 0}, {6, 6, 6, 99}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(items->tileGIDAt(c, r), expected[r][c]);
    // The fractions are cut, not rounded: (1, 1) holds 2, while rounding would read the empty cell
    // (2, 1).
    EXPECT_EQ(items->tileGIDAt(Vec2(1.9f, 1.2f)), 2u);  // whole cells
    EXPECT_EQ(map->layerNamed("Nope"), nullptr);
}

TEST_F(TileMapTest, SetAndRemoveCellsAndTintATileInTheLayersOwnPass) {
    writeText("Level1.tmx", levelMap());
    Ptr<TileMap> map = TileMap::create("Level1.tmx");
    TileLayer* items = map->layerNamed("Items");
    Texture* tiles = items->texture();
    ASSERT_NE(tiles, nullptr);
    const int before = quadsOf(drawn(items), tiles);
    EXPECT_EQ(before, 6);  // 99 is beyond the tileset's 16 tiles: not drawn

    items->setTileGID(3 | kTileFlipH, 2, 0);
    EXPECT_EQ(items->tileGIDAt(2, 0), 3u);
    EXPECT_EQ(items->tileFlagsAt(2, 0), kTileFlipH);
    items->removeTileAt(0, 0);
    EXPECT_EQ(items->tileGIDAt(0, 0), 0u);
    EXPECT_EQ(items->tileAt(0, 0), nullptr);
    items->setTileGID(0, 1, 1);  // 0 removes too
    EXPECT_EQ(items->tileGIDAt(1, 1), 0u);
    // One tile came at (2, 0), and those at (0, 0) and (1, 1) went: 6 + 1 - 2 = 5.
    EXPECT_EQ(quadsOf(drawn(items), tiles), before + 1 - 2);

    // The tile sprite of a cell: tinted, it draws in the same command.
    TileLayer* water = map->layerNamed("Waterbridge");
    Sprite* tile = water->tileAt(0, 2);
    ASSERT_NE(tile, nullptr);
    // A repeated call must hand back the same sprite, or a tint set through one pointer would be
    // missing for the next caller.
    EXPECT_EQ(water->tileAt(0, 2), tile);
    EXPECT_EQ(tile->contentSize(), Size(10, 10));
    EXPECT_EQ(tile->position(), Vec2(0, 0));
    // 13 less firstgid 1 is 12; in 4 columns that gives 12 % 4 = 0 and 12 / 4 = 3, so the cut
    // starts 30 pixels down.
    EXPECT_EQ(tile->textureRect(), Rect(0, 30, 10, 10));  // tile 13: column 0, row 3
    tile->setColor(Color3B(150, 150, 150));
    RenderQueue q = drawn(water);
    ASSERT_EQ(q.commands().size(), 1u);
    ASSERT_EQ(q.quads().size(), 2u);
    // Colour is carried by the vertices, so a tinted tile and its plain neighbour can share a
    // command.
    EXPECT_EQ(q.quads()[0].bl.color, Color4B(150, 150, 150, 255));
    EXPECT_EQ(q.quads()[1].bl.color, Color4B(255, 255, 255, 255));
    EXPECT_FLOAT_EQ(q.quads()[0].tr.x, 10.f);
    // A removed cell takes its sprite with it.
    water->removeTileAt(0, 2);
    EXPECT_EQ(drawn(water).quads().size(), 1u);
}

TEST_F(TileMapTest, LayersAndTheGamesChildrenDrawInZOrderAndMoveWithTheMap) {
    writeText("Level1.tmx", levelMap());
    writePicture("Coins.png", 27, 27);
    Ptr<TileMap> map = TileMap::create("Level1.tmx");
    TileLayer* info = map->layerNamed("Info");
    info->setVisible(false);
    map->layerNamed("Items")->setAliasTexParameters();
    EXPECT_FALSE(map->layerNamed("Items")->texture()->isAntialiased());

    // Layers sit at z 0, 1, 2 in file order; a coin at z 1 comes after "Items".
    Ptr<Sprite> coin = Sprite::create("Coins.png");
    // The z equals that of Items; the coin was added later than the layer and so comes after it,
    // yet before Info at 2.
    map->addChild(coin, 1);
    Ptr<Sprite> below = Sprite::create("Coins.png");
    map->addChild(below, -1);
    map->setPosition(-27, 5);
    RenderQueue q = drawn(map.get());
    std::vector<const Texture*> order;
    for (const DrawCommand& c : q.commands()) order.push_back(c.texture);
    Texture* tiles = map->layerNamed("Items")->texture();
    // below, Waterbridge (tiles), Items (tiles), coin: the two tile layers merge.
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], below->texture());
    EXPECT_EQ(order[1], tiles);
    EXPECT_EQ(order[2], coin->texture());
    // Waterbridge gives 2 quads and Items 6. With the map at x -27, columns 0 and 1 span -27 to
    // -7, left of the window, and are still expected, so the skipping of unseen cells has to leave
    // this much slack.
    EXPECT_EQ(q.commands()[1].count, 2u + 6u);  // Info is hidden
    // The cell (0, 2) of "Waterbridge" is the bottom-left one: at the map's place.
    EXPECT_FLOAT_EQ(q.quads()[q.commands()[1].first].bl.x, -27.f);
    EXPECT_FLOAT_EQ(q.quads()[q.commands()[1].first].bl.y, 5.f);
}

TEST_F(TileMapTest, OnlyCellsThatReachTheWindowAreDrawn) {
    // 200 x 20 cells of 10 pixels: 2000 pixels wide, the window 480 x 320.
    std::string csv;
    for (int i = 0; i < 4000; ++i) csv += i ? ",1" : "1";
    writeText("Wide.tmx", "<map width=\"200\" height=\"20\" tilewidth=\"10\" tileheight=\"10\">"
                          "<tileset firstgid=\"1\" tilewidth=\"10\" tileheight=\"10\"><image source=\"tiles.png\"/></tileset>"
                          "<layer name=\"L\"><data encoding=\"csv\">" + csv + "</data></layer></map>");
    Ptr<TileMap> map = TileMap::create("Wide.tmx");
    ASSERT_NE(map, nullptr);
    auto spanX = [&] {
        RenderQueue q = drawn(map.get());
        // The start values are reversed on purpose: with no quads drawn, lo stays at 1e9 and the
        // first check fails.
        float lo = 1e9f, hi = -1e9f;
        for (const Quad& quad : q.quads()) lo = std::min(lo, quad.bl.x), hi = std::max(hi, quad.br.x);
        return std::pair<float, float>(lo, hi);
    };
    auto [lo, hi] = spanX();
    EXPECT_LE(lo, 0.f);
    EXPECT_GE(hi, 480.f);
    // Right edges are multiples of 10, so up to 3 columns may be drawn past the window's edge,
    // ending at 510.
    EXPECT_LT(hi, 520.f);
    map->setPosition(-1000, 0);
    std::tie(lo, hi) = spanX();
    EXPECT_LE(lo, 0.f);
    EXPECT_GT(lo, -40.f);
    EXPECT_GE(hi, 480.f);
    map->setPosition(0, 0);
    // At a tenth of the size the map takes 200 x 20 pixels, so the choice of cells has to take the
    // scale into account.
    map->setScale(0.1f);  // the whole map in view
    EXPECT_EQ(drawn(map.get()).quads().size(), 4000u);
}

TEST_F(TileMapTest, RefusedMapsAndMissingPicturesAreLoggedAndTheGameGoesOn) {
    writeText("Bad.tmx", "<map width=\"2\" height=\"2\" tilewidth=\"10\" tileheight=\"10\">"
                         "<layer name=\"L\"><data encoding=\"csv\">1,2,3</data></layer></map>");
    EXPECT_EQ(TileMap::create("Bad.tmx"), nullptr);
    EXPECT_TRUE(logged("Bad.tmx: layer \"L\": data holds 3 cells, the layer has 4"));
    EXPECT_EQ(TileMap::create("Level99.tmx"), nullptr);
    EXPECT_TRUE(logged("Level99.tmx: file not found"));

    // A picture that can't be loaded costs its own tiles, not the map. This tileset starts at 20,
    // so 55 and 99 now belong to it.
    writeText("NoPic.tmx", levelMap("<tileset firstgid=\"20\" tilewidth=\"10\" tileheight=\"10\"><image source=\"gone.png\"/></tileset>"));
    Ptr<TileMap> map = TileMap::create("NoPic.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(logged("NoPic.tmx: tileset picture failed: gone.png: file not found"));
    TileLayer* items = map->layerNamed("Items");
    items->setTileGID(21, 0, 0);  // a tile of the tileset without picture
    EXPECT_EQ(items->tileGIDAt(0, 0), 21u);
    EXPECT_EQ(items->tileAt(0, 0), nullptr);
    // Items draws 6 tiles at first; cell (0, 0) changed from a drawn 1 to 21, which leaves 5.
    EXPECT_EQ(drawn(items).quads().size(), 5u);
}

TEST(TilesetCut, TilesAlongAPictureSideCountTheMarginOnlyBeforeTheFirstTile) {
    // The counts agree with (picture - margin + spacing) / (tile + spacing), rounded down: 28
    // pixels give (28 - 2 + 1) / 9 = 3 and 27 give 26 / 9 = 2. Adding the spacing once makes up
    // for the gap that the last tile does not need. A tile size of 0 has to be caught before such
    // a division.
    const struct {
        int picture, tile, margin, spacing, tiles;
    } cases[] = {
        {448, 32, 0, 0, 14},  // the shared tilesheet
        {40, 10, 0, 0, 4},
        {39, 10, 0, 0, 3},
        {28, 8, 2, 1, 3},     // cropped right after the last tile
        {30, 8, 2, 1, 3},     // the margin after it as well
        {27, 8, 2, 1, 2},     // the last tile a pixel short
        {20, 8, 0, 4, 2},     // spacing only between tiles
        {19, 8, 0, 4, 1},
        {9, 8, 1, 0, 1},
        {8, 8, 1, 0, 0},
        {1, 8, 2, 1, 0},      // narrower than the margin
        {65536, 1, 0, 0, 65536},
        {10, 0, 0, 0, 0},     // no tile size
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.picture << " px, tile " << c.tile << ", margin " << c.margin
                                          << ", spacing " << c.spacing);
        EXPECT_EQ(tilesAlong(c.picture, c.tile, c.margin, c.spacing), c.tiles);
    }
}

TEST_F(TileMapTest, TilesAreCutAfterTheMarginAndBetweenTheSpacing) {
    // 8-pixel tiles, margin 2, spacing 1, the picture cropped after the last
    // tile: 3 columns and 2 rows, 6 tiles.
    writePicture("cut.png", 28, 19);
    writeText("Cut.tmx", "<map width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
                         "<tileset firstgid=\"1\" tilewidth=\"8\" tileheight=\"8\" margin=\"2\" spacing=\"1\">"
                         "<image source=\"cut.png\"/></tileset>"
                         "<layer name=\"L\"><data encoding=\"csv\">6,7</data></layer></map>");
    Ptr<TileMap> map = TileMap::create("Cut.tmx");
    ASSERT_NE(map, nullptr);
    TileLayer* layer = map->layerNamed("L");
    ASSERT_NE(layer->tileAt(0, 0), nullptr);
    // 6 - 1 = 5 gives column 5 % 3 = 2 and row 5 / 3 = 1; a step is 8 + 1 = 9 pixels, so the cut
    // starts at (20, 11).
    EXPECT_EQ(layer->tileAt(0, 0)->textureRect(), Rect(2 + 2 * 9, 2 + 9, 8, 8));  // tile 6: column 2, row 1
    EXPECT_EQ(layer->tileAt(1, 0), nullptr);                                    // beyond the 6 tiles
    EXPECT_TRUE(logged("Cut.tmx: layer \"L\": cells with a tile number no tileset holds: 1, the first 7 at column 1, row 0"));
}

TEST_F(TileMapTest, CellsNoTilesetHoldsAreLoggedOncePerLayerAndDrawNothing) {
    writeText("Level1.tmx", levelMap());
    Ptr<TileMap> map = TileMap::create("Level1.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(logged("Level1.tmx: layer \"Items\": cells with a tile number no tileset holds: 1, the first 99 at "
                       "column 3, row 2; they draw nothing"));
    EXPECT_TRUE(logged("Level1.tmx: layer \"Info\": cells with a tile number no tileset holds: 1, the first 55 at "
                       "column 1, row 0"));
    // Zero marks an empty cell, not an unknown number, and 13 is within the 16 tiles, so this
    // layer has nothing to report.
    EXPECT_EQ(loggedCount("Waterbridge"), 0);
    EXPECT_EQ(map->layerNamed("Items")->tileGIDAt(3, 2), 99u);  // kept as the file says
    EXPECT_EQ(map->layerNamed("Items")->tileAt(3, 2), nullptr);
    ASSERT_NE(TileMap::create("Level1.tmx"), nullptr);
    EXPECT_EQ(loggedCount("no tileset holds"), 2);

    // Below the first tileset, and in one without a picture that gives no
    // count: only the first is unknown.
    writeText("Gap.tmx", "<map width=\"3\" height=\"1\" tilewidth=\"10\" tileheight=\"10\">"
                         "<tileset firstgid=\"5\" tilewidth=\"10\" tileheight=\"10\"><image source=\"tiles.png\"/></tileset>"
                         "<tileset firstgid=\"30\" tilewidth=\"10\" tileheight=\"10\"><image source=\"gone.png\"/></tileset>"
                         "<layer name=\"L\"><data encoding=\"csv\">4,20,900</data></layer></map>");
    ASSERT_NE(TileMap::create("Gap.tmx"), nullptr);
    EXPECT_TRUE(logged("Gap.tmx: layer \"L\": cells with a tile number no tileset holds: 1, the first 4 at column 0"));
}
