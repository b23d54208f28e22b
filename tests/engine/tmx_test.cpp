/*
 * Checks the TMX reader, which turns map text into plain data: layers with raw cell numbers and
 * tilesets with resolved picture names. Two ways lead in: loadTmx reads the shared maps through
 * FileUtils, and parseText hands text built here to parseTmx together with a reader function for
 * external tilesets. The text is put together by mapXml and layerXml, with cells encoded by
 * pack::tmxLayerData. A refusal comes back as an error text in the LoadResult, while content that
 * is merely passed over is logged once per map.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "asset_test_util.h"
#include "eng/tmx.h"
#include "tmx_data.h"

using namespace eng;

namespace {

// Tilesets go ahead of the layers, whatever the order of the arguments. Text is pasted in without
// escaping, and extraAttrs has to start with its own space.
std::string mapXml(int w, int h, const std::string& layers, const std::string& tilesets = {},
                   const std::string& extraAttrs = {}) {
    return "<?xml version=\"1.0\"?>\n<map version=\"1.4\" orientation=\"orthogonal\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\" tilewidth=\"27\" tileheight=\"27\" infinite=\"0\"" + extraAttrs +
           ">\n" + tilesets + layers + "</map>\n";
}

// The size written here is independent of the number of cells in data, so a test can make the two
// disagree. A leading space is needed in extra.
std::string layerXml(const std::string& name, int w, int h, const std::string& data, const std::string& extra = {}) {
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"" +
           extra + ">" + data + "</layer>\n";
}

LoadResult<TmxMap> parseText(const std::string& text, const TmxFileReader& reader = {}) {
    // An empty reader is replaced by one that fails for any name, so maps without an external
    // tileset need none. The map's name matters: its folder maps/ is the base for relative names,
    // so ../pics/a.png becomes pics/a.png.
    TmxFileReader r = reader ? reader : [](const std::string& n) { return LoadResult<Bytes>::failure(n + ": file not found"); };
    return parseTmx(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "maps/test.tmx", r);
}

}  // namespace

// Serves the tests that load maps by file name; the plain Tmx tests work on text in memory.
class TmxFiles : public asset_test::AssetFixture {};

TEST_F(TmxFiles, AllFiveEncodingsOfTheSharedMapGiveTheSameKnownCells) {
    SKIP_WITHOUT_TESTDATA();
    FileUtils::shared().setAssetRoot(asset_test::sharedTestdata());
    std::vector<uint32_t> reference;
    for (const char* file : {"tmx/tiled_csv.tmx", "tmx/tiled_base64.tmx", "tmx/tiled_base64_zlib.tmx",
                             "tmx/tiled_base64_gzip.tmx", "tmx/tiled_base64_zstandard.tmx"}) {
        SCOPED_TRACE(file);
        LoadResult<TmxMap> map = loadTmx(file);
        ASSERT_TRUE(map.ok()) << map.error();
        const TmxMap& m = map.value();
        EXPECT_EQ(m.width, 100);
        EXPECT_EQ(m.height, 100);
        EXPECT_EQ(m.tileWidth, 32);
        ASSERT_EQ(m.tilesets.size(), 1u);
        EXPECT_EQ(m.tilesets[0].firstGid, 1u);
        EXPECT_EQ(m.tilesets[0].image, "tmx/tilesheet.png");
        ASSERT_EQ(m.layers.size(), 1u);
        const std::vector<uint32_t>& cells = m.layers[0].cells;
        ASSERT_EQ(cells.size(), 10000u);
        // Cells are stored row after row, so column c of row r is at r * width + c, and row 1
        // starts at index 100.
        EXPECT_EQ(cells[0 * 100 + 0], 35u);  // column 0, row 0
        EXPECT_EQ(cells[1 * 100 + 0], 17u);  // column 0, row 1
        EXPECT_EQ(cells[2 * 100 + 0], 0u);
        // These totals cover the cells not named one by one: 161 filled ones and a highest number
        // of 47, which also shows that no flip bit is set.
        EXPECT_EQ(std::count_if(cells.begin(), cells.end(), [](uint32_t c) { return c != 0; }), 161);
        EXPECT_EQ(*std::max_element(cells.begin(), cells.end()), 47u);
        if (reference.empty()) reference = cells;
        EXPECT_EQ(cells, reference);
    }
}

TEST_F(TmxFiles, FlippedMapKeepsFlagsAndReadsItsExternalTileset) {
    SKIP_WITHOUT_TESTDATA();
    FileUtils::shared().setAssetRoot(asset_test::sharedTestdata());
    LoadResult<TmxMap> map = loadTmx("tmx/tiled_flipped.tmx");
    ASSERT_TRUE(map.ok()) << map.error();
    // The reader leaves the flags in the cell, in contrast to the layer node, which splits them
    // off. 3758096387 is 3758096384 + 3, the three flip bits with tile 3; the others carry V, H
    // and D alone.
    const std::vector<uint32_t> raw = {3758096387u, 1073741827u, 2147483651u, 536870915u};
    EXPECT_EQ(map.value().layers[0].cells, raw);
    for (uint32_t v : raw) EXPECT_EQ(v & kTileGidMask, 3u);
    EXPECT_EQ(raw[0] & kTileFlagMask, kTileFlipH | kTileFlipV | kTileFlipD);
    const TmxTileset& ts = map.value().tilesets.at(0);
    EXPECT_EQ(ts.name, "tilesheet");
    EXPECT_EQ(ts.tileWidth, 32);
    EXPECT_EQ(ts.columns, 14);
    EXPECT_EQ(ts.image, "tmx/tilesheet.png");  // relative to the .tsx

    LoadResult<TmxMap> xml = loadTmx("tmx/tiled_xml.tmx");
    ASSERT_TRUE(xml.ok()) << xml.error();
    EXPECT_EQ(xml.value().layers[0].cells.size(), 10000u);
    // This map differs from the five above, whose first cell is 35, so it can't be compared with
    // their cells.
    EXPECT_EQ(xml.value().layers[0].cells[0], 30u);
}

TEST(Tmx, OwnMapsInEveryEncodingWithSeveralLayersAndTilesets) {
    // 300 needs more than a byte, and 4000000000 is above 2147483647, so a signed 32-bit read
    // would spoil it. The flip flag on 2 has to come through each encoding unchanged.
    const std::vector<uint32_t> cells = {1, 0, 7, kTileFlipH | 2, 0, 300, 0, 0, 4000000000u, 5, 6, 0};
    const std::string tilesets =
        "<tileset firstgid=\"1\" name=\"a\" tilewidth=\"27\" tileheight=\"27\"><image source=\"../pics/a.png\"/></tileset>"
        "<tileset firstgid=\"200\" name=\"b\" tilewidth=\"54\" tileheight=\"54\" spacing=\"2\" margin=\"1\">"
        "<image source=\"b.png\" width=\"110\" height=\"56\"/></tileset>";
    for (const char* enc : pack::kTmxEncodings) {
        SCOPED_TRACE(enc);
        // The object group stands between the layers to show that skipping it neither ends the
        // reading nor adds a layer. Items leaves visible out, which has to mean true.
        const std::string text = mapXml(4, 3,
                                        layerXml("Items", 4, 3, pack::tmxLayerData(cells, enc)) +
                                            "<objectgroup name=\"skip\"><object id=\"1\"/></objectgroup>" +
                                            layerXml("Info", 4, 3, pack::tmxLayerData(cells, enc), " visible=\"0\" opacity=\"0.5\""),
                                        tilesets);
        LoadResult<TmxMap> map = parseText(text);
        ASSERT_TRUE(map.ok()) << map.error();
        ASSERT_EQ(map.value().layers.size(), 2u);
        EXPECT_EQ(map.value().layers[0].name, "Items");
        EXPECT_TRUE(map.value().layers[0].visible);
        EXPECT_EQ(map.value().layers[1].name, "Info");
        EXPECT_FALSE(map.value().layers[1].visible);
        EXPECT_FLOAT_EQ(map.value().layers[1].opacity, 0.5f);
        EXPECT_EQ(map.value().layers[0].cells, cells);
        EXPECT_EQ(map.value().layers[1].cells, cells);
        ASSERT_EQ(map.value().tilesets.size(), 2u);
        EXPECT_EQ(map.value().tilesets[0].image, "pics/a.png");
        EXPECT_EQ(map.value().tilesets[1].image, "maps/b.png");
        EXPECT_EQ(map.value().tilesets[1].firstGid, 200u);
        EXPECT_EQ(map.value().tilesets[1].spacing, 2);
    }
}

TEST(Tmx, BadMapsAreRefusedWithTheFileAndTheFault) {
    const std::vector<uint32_t> four = {1, 2, 3, 4};
    const std::vector<uint32_t> three = {1, 2, 3};
    const std::vector<uint32_t> five = {1, 2, 3, 4, 5};
    const std::string ts = "<tileset firstgid=\"1\" tilewidth=\"27\" tileheight=\"27\"><image source=\"a.png\"/></tileset>";
    // Wraps data in a layer of 2 x 2, so 4 cells or 16 bytes are the right amount, and three or
    // five entries make it short or long.
    auto layer = [&](const std::string& data) { return layerXml("Items", 2, 2, data); };
    std::string isometric = mapXml(2, 2, layer(pack::tmxLayerData(four, "csv")), ts);
    // 10 is the length of "orthogonal"; the rest of the map is kept, so the orientation is what
    // gets it refused.
    isometric.replace(isometric.find("orthogonal"), 10, "isometric");
    // A fragment of the message is enough for fault, so the wording around it may change.
    // 4294967296 is 2^32, one more than a cell can hold. 4096 x 2048 passes the check of the
    // single sides but makes 8388608 cells, twice the number allowed. ../../set.tsx climbs above
    // the asset root, as maps/ is one folder deep.
    const struct {
        const char* what;
        std::string text;
        const char* fault;
    } cases[] = {
        {"not XML", "this is no map", "bad XML"},
        {"no map", "<?xml version=\"1.0\"?><plist/>", "not a TMX map"},
        {"isometric", isometric, "orientation \"isometric\" is not supported"},
        {"infinite", "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"27\" tileheight=\"27\" infinite=\"1\"/>", "infinite maps are not supported"},
        {"chunks", mapXml(2, 2, layer("<data encoding=\"csv\"><chunk x=\"0\" y=\"0\" width=\"2\" height=\"2\">1,2,3,4</chunk></data>")), "chunked data"},
        {"csv short", mapXml(2, 2, layer(pack::tmxLayerData(three, "csv"))), "data holds 3 cells, the layer has 4"},
        {"csv long", mapXml(2, 2, layer(pack::tmxLayerData(five, "csv"))), "more than the layer's 4 cells"},
        {"xml long", mapXml(2, 2, layer(pack::tmxLayerData(five, "xml"))), "more than the layer's 4 cells"},
        {"base64 short", mapXml(2, 2, layer(pack::tmxLayerData(three, "base64"))), "base64 data holds 12 bytes, the layer needs 16"},
        {"zlib long", mapXml(2, 2, layer(pack::tmxLayerData(five, "zlib"))), "zlib data holds more than the layer's 4 cells"},
        {"gzip short", mapXml(2, 2, layer(pack::tmxLayerData(three, "gzip"))), "gzip data holds 3 cells, the layer has 4"},
        {"zstd long", mapXml(2, 2, layer(pack::tmxLayerData(five, "zstd"))), "zstd data holds more than"},
        {"zstd short", mapXml(2, 2, layer(pack::tmxLayerData(three, "zstd"))), "zstd data holds 3 cells"},
        {"zlib garbage", mapXml(2, 2, layer("<data encoding=\"base64\" compression=\"zlib\">AAAAAAAAAAAA</data>")), "bad zlib data"},
        {"bad base64", mapXml(2, 2, layer("<data encoding=\"base64\">!!!!</data>")), "bad base64 data"},
        {"lzma", mapXml(2, 2, layer("<data encoding=\"base64\" compression=\"lzma\">AAAA</data>")), "unsupported compression \"lzma\""},
        {"bad gid", mapXml(2, 2, layer("<data encoding=\"csv\">1,2,x,4</data>")), "bad tile value \"x\""},
        {"gid too big", mapXml(2, 2, layer("<data encoding=\"csv\">1,2,3,4294967296</data>")), "out of range"},
        {"layer size", mapXml(2, 2, layerXml("Items", 3, 2, pack::tmxLayerData({1, 2, 3, 4, 5, 6}, "csv"))), "size 3x2 differs from the map's 2x2"},
        {"too many cells", mapXml(100000, 100000, ""), "bad width"},
        {"too many cells per layer", mapXml(4096, 2048, ""), "more than the 4194304 allowed"},
        {"no data", mapXml(2, 2, "<layer name=\"Items\"/>"), "layer \"Items\": no data"},
        {"tile size", "<map width=\"2\" height=\"2\" tilewidth=\"0\" tileheight=\"27\"/>", "bad tilewidth"},
        {"missing tsx", mapXml(2, 2, "", "<tileset firstgid=\"1\" source=\"set.tsx\"/>"), "maps/set.tsx: file not found"},
        {"tsx outside", mapXml(2, 2, "", "<tileset firstgid=\"1\" source=\"../../set.tsx\"/>"), "lies outside the asset folder"},
        {"image outside", mapXml(2, 2, "", "<tileset firstgid=\"1\" tilewidth=\"2\" tileheight=\"2\"><image source=\"/etc/a.png\"/></tileset>"), "lies outside the asset folder"},
        {"firstgid 0", mapXml(2, 2, "", "<tileset firstgid=\"0\" tilewidth=\"2\" tileheight=\"2\"/>"), "bad firstgid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadResult<TmxMap> map = parseText(c.text);
        ASSERT_FALSE(map.ok());
        // The map's name has to be in the message even when the fault lies in another file, as
        // with maps/set.tsx.
        EXPECT_NE(map.error().find("test.tmx"), std::string::npos) << map.error();
        EXPECT_NE(map.error().find(c.fault), std::string::npos) << map.error();
    }
}

TEST(Tmx, ExternalTilesetNamesResolveAgainstTheMapAndTheTsx) {
    std::vector<std::string> asked;
    TmxFileReader reader = [&](const std::string& n) {
        // Noting the requested names shows what the parser asks for once it has resolved them.
        asked.push_back(n);
        const std::string tsx =
            "<tileset name=\"ext\" tilewidth=\"16\" tileheight=\"8\" tilecount=\"4\" columns=\"2\">"
            "<image source=\"../pics/ext.png\" width=\"32\" height=\"16\"/></tileset>";
        return LoadResult<Bytes>::success(Bytes(tsx.begin(), tsx.end()));
    };
    LoadResult<TmxMap> map = parseText(
        mapXml(1, 1, layerXml("L", 1, 1, pack::tmxLayerData({9}, "csv")), "<tileset firstgid=\"9\" source=\"sets/ext.tsx\"/>"), reader);
    ASSERT_TRUE(map.ok()) << map.error();
    EXPECT_EQ(asked, std::vector<std::string>{"maps/sets/ext.tsx"});
    const TmxTileset& ts = map.value().tilesets[0];
    // The first number comes from the map, as the .tsx text holds none; the tile size is the 16 x
    // 8 of the .tsx, not the map's 27.
    EXPECT_EQ(ts.firstGid, 9u);
    EXPECT_EQ(ts.tileWidth, 16);
    EXPECT_EQ(ts.tileHeight, 8);
    EXPECT_EQ(ts.tileCount, 4);
    // The picture is resolved against the folder of the .tsx: maps/sets/ with ../pics/ext.png
    // gives maps/pics/ext.png. Against the map's folder it would be pics/ext.png.
    EXPECT_EQ(ts.image, "maps/pics/ext.png");
}

TEST_F(TmxFiles, SkippedKindsAreLoggedOncePerMapAndTheMapLoads) {
    SKIP_WITHOUT_TESTDATA();
    FileUtils::shared().setAssetRoot(asset_test::sharedTestdata());
    ASSERT_TRUE(loadTmx("tmx/tiled_csv.tmx").ok());
    // The second load is there for the count below, which must stay at 1.
    ASSERT_TRUE(loadTmx("tmx/tiled_csv.tmx").ok());
    EXPECT_EQ(loggedCount("tmx/tiled_csv.tmx: not used by the game, skipped: object groups, properties"), 1);
    ASSERT_TRUE(loadTmx("tmx/tiled_xml.tmx").ok());  // tiles and nothing else
    EXPECT_EQ(loggedCount("tiled_xml.tmx"), 0);
    ASSERT_TRUE(loadTmx("tmx/tiled_flipped.tmx").ok());  // its .tsx has properties
    // The note names the map, although the properties stand in its .tsx.
    EXPECT_TRUE(logged("tmx/tiled_flipped.tmx: not used by the game, skipped: properties"));
}

TEST(Tmx, ImageLayersCollectionTilesAndColourKeysAreReadPastOrKept) {
    LogCapture log;
    // The record of messages already given outlasts a single test, and other tests parse under the
    // same name maps/test.tmx; without the reset an earlier one could hold back a line expected
    // here.
    resetLogOnce();
    const std::string tilesets =
        "<tileset firstgid=\"1\" tilewidth=\"27\" tileheight=\"27\"><image source=\"a.png\" trans=\"ff00ff\"/></tileset>"
        "<tileset firstgid=\"5\" tilewidth=\"27\" tileheight=\"27\"><image source=\"b.png\" trans=\"#00A0fF\"/></tileset>"
        "<tileset firstgid=\"9\" tilewidth=\"27\" tileheight=\"27\"><image source=\"c.png\" trans=\"pink\"/></tileset>"
        "<tileset firstgid=\"20\" tilewidth=\"27\" tileheight=\"27\" tilecount=\"1\" columns=\"0\">"
        "<tile id=\"0\"><image source=\"tree.png\" width=\"27\" height=\"54\"/></tile></tileset>";
    // The layer sits inside a group and still has to appear as an ordinary layer; the group's
    // properties are counted among the skipped kinds.
    const std::string layers = "<imagelayer name=\"sky\"><image source=\"sky.png\"/></imagelayer>"
                               "<group name=\"g\"><properties><property name=\"p\" value=\"1\"/></properties>" +
                               layerXml("Items", 2, 1, pack::tmxLayerData({1, 20}, "csv")) + "</group>";
    LoadResult<TmxMap> map = parseText(mapXml(2, 1, layers, tilesets));
    ASSERT_TRUE(map.ok()) << map.error();
    EXPECT_EQ(map.value().name, "maps/test.tmx");
    ASSERT_EQ(map.value().layers.size(), 1u);
    EXPECT_EQ(map.value().layers[0].cells, (std::vector<uint32_t>{1, 20}));
    const std::vector<TmxTileset>& ts = map.value().tilesets;
    ASSERT_EQ(ts.size(), 4u);
    EXPECT_EQ(ts[0].transparentColor, Color3B(255, 0, 255));
    // The # is optional and hex digits may be of either case: 00A0fF is 0, 160, 255. An unreadable
    // colour leaves the field without a value and doesn't refuse the map.
    EXPECT_EQ(ts[1].transparentColor, Color3B(0, 160, 255));
    EXPECT_EQ(ts[2].transparentColor, std::nullopt);
    EXPECT_FALSE(ts[0].imageCollection);
    // The collection has its picture on the tile, not on the tileset, so image stays empty and the
    // flag is what marks it.
    EXPECT_TRUE(ts[3].imageCollection);
    EXPECT_TRUE(ts[3].image.empty());
    EXPECT_EQ(log.count("maps/test.tmx: not used by the game, skipped: image layers, properties, tiles of "
                        "image-collection tilesets"),
              1u)
        << log.joined();
    // The message counts tilesets from 1, so its tileset 3 is ts[2].
    EXPECT_EQ(log.count("maps/test.tmx: tileset 3: transparent colour \"pink\" is not a colour, ignored"), 1u);
    EXPECT_EQ(log.lines().size(), 2u) << log.joined();
    // Reset again, so that messages recorded here can't silence a later test.
    resetLogOnce();
}
