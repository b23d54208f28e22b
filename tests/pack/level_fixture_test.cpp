// The level-fixture builder: maps it writes are read back by the engine's
// TMX loader cell for cell, with a tile set that covers every tile used.
#include <functional>
#include <stdexcept>

#include "eng/texture_cache.h"
#include "eng/tmx.h"
#include "level_fixture.h"
#include "pack_test_util.h"

namespace {

using pack::Layer;
using pack::LevelFixture;

// Layers are found by name, so their order in the file doesn't matter. The result points into the
// map and is valid only as long as the map is; a name that isn't there gives null.
const eng::TmxLayer* findLayer(const eng::TmxMap& map, const std::string& name) {
    for (const auto& l : map.layers)
        if (l.name == name) return &l;
    return nullptr;
}

class LevelFixtureTest : public pack_test::LogFixture {
protected:
    void SetUp() override {
        LogFixture::SetUp();
        ASSERT_FALSE(dir_.path().empty());
        // The engine is pointed at the scratch folder, which lets loadTmx find by its bare name a
        // map that was written under the full path.
        useAssets(dir_.path(), 0);
    }

    // Writes the map, loads it through the engine and compares every cell
    // of the three layers, and the tile set's picture and size.
    void expectReadBack(const LevelFixture& level, const std::string& name) {
        std::string error;
        ASSERT_TRUE(level.write(dir_.path() + "/" + name, &error)) << error;
        auto loaded = eng::loadTmx(name);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        const eng::TmxMap& map = loaded.value();
        EXPECT_EQ(map.width, level.width());
        EXPECT_EQ(map.height, level.height());
        EXPECT_EQ(map.tileWidth, level.tileSize());
        EXPECT_EQ(map.tileHeight, level.tileSize());
        ASSERT_EQ(map.layers.size(), 3u);
        for (Layer layer : pack::kLayers) {
            const eng::TmxLayer* l = findLayer(map, pack::layerName(layer));
            ASSERT_NE(l, nullptr) << pack::layerName(layer);
            // The size has to be right before the cells are compared, because the loop below
            // indexes up to width times height without a check of its own.
            ASSERT_EQ(l->cells.size(), size_t(level.width()) * size_t(level.height()));
            int mismatches = 0;
            // Cells lie row by row, so column c of row r is at r * width + c. Every mismatch
            // raises the counter, but only the first five are printed; a map of 300 by 18 could
            // otherwise report 5400 lines. The total is checked after the loop.
            for (int r = 0; r < level.height(); ++r)
                for (int c = 0; c < level.width(); ++c)
                    if (l->cells[size_t(r) * size_t(level.width()) + size_t(c)] != uint32_t(level.at(layer, c, r)) &&
                        ++mismatches <= 5)
                        ADD_FAILURE() << l->name << " (" << c << ", " << r << "): "
                                      << l->cells[size_t(r) * size_t(level.width()) + size_t(c)] << " != "
                                      << level.at(layer, c, r);
            EXPECT_EQ(mismatches, 0) << l->name;
        }
        ASSERT_EQ(map.tilesets.size(), 1u);
        const eng::TmxTileset& ts = map.tilesets[0];
        // Cells can be compared with the builder's tile numbers directly only because the set
        // starts at 1 and 0 means empty.
        EXPECT_EQ(ts.firstGid, 1u);
        EXPECT_GE(ts.tileCount, level.largestTile());
        eng::Texture* tex = eng::TextureCache::shared().addImage(ts.image);
        ASSERT_NE(tex, nullptr) << logText();
        EXPECT_EQ(tex->pixelsWide(), ts.columns * level.tileSize());
        // The picture must hold the tiles that the set declares: whole rows times columns have to
        // reach the largest number used.
        EXPECT_GE(tex->pixelsHigh() / level.tileSize() * ts.columns, level.largestTile());
        EXPECT_TRUE(lines_.empty()) << logText();
    }

    pack_test::ScratchDir dir_;
};

TEST_F(LevelFixtureTest, PictureWithLegendReadsBackCellForCell) {
    pack::Legend legend;
    legend.set('#', Layer::Items, 3)
        .set('=', Layer::Items, 30)
        .set('S', Layer::Info, 55)
        .set('c', Layer::Info, 35)
        .set('K', Layer::Info, 66)
        .set('~', Layer::Waterbridge, 94)
        .set('w', Layer::Waterbridge, 105)
        // One character, tiles on two layers: a coin over deep water.
        .set('o', {{Layer::Waterbridge, 105}, {Layer::Info, 35}});
    // Coordinates are column first, then row, counted from the top left. The 'S' is the second
    // character of the third row, so it is read at (1, 2), and the 'o' is at (10, 3).
    const LevelFixture level({
        "..........c.",
        "....===.....",
        ".S.....K~~~.",
        "#######.#wo#",
        "############",
    }, legend);
    EXPECT_EQ(level.width(), 12);
    EXPECT_EQ(level.height(), 5);
    EXPECT_EQ(level.at(Layer::Info, 1, 2), 55);
    EXPECT_EQ(level.at(Layer::Items, 7, 3), 0);
    EXPECT_EQ(level.at(Layer::Waterbridge, 10, 3), 105);
    EXPECT_EQ(level.at(Layer::Info, 10, 3), 35);
    EXPECT_EQ(level.at(Layer::Items, 10, 3), 0);  // 'o' leaves Items empty
    expectReadBack(level, "Level1.tmx");
}

// Maps of any size, at both tile sizes, including the game's two shapes.
TEST_F(LevelFixtureTest, AnySizeAtBothTileSizes) {
    struct Case {
        int w, h, tile;
    };
    for (const Case& k : {Case{1, 1, 27}, Case{7, 3, 54}, Case{300, 18, 27}, Case{48, 200, 54}}) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h) + " at " + std::to_string(k.tile));
        LevelFixture level(k.w, k.h);
        level.setTileSize(k.tile);
        // A pattern that uses the largest tile numbers the game reads.
        for (int c = 0; c < k.w; ++c) {
            level.set(Layer::Items, c, k.h - 1, 3 + c % 3);
            level.set(Layer::Info, c, 0, c % 2 ? 121 : 0);
            level.set(Layer::Waterbridge, c, k.h / 2, c % 5 == 0 ? 106 : 0);
        }
        expectReadBack(level, "map_" + std::to_string(k.w) + "x" + std::to_string(k.h) + ".tmx");
    }
}

TEST_F(LevelFixtureTest, PaintStampsIntoABigMapAndLeavesEmptyCharactersAlone) {
    pack::Legend legend;
    legend.set('#', Layer::Items, 4).set('S', Layer::Info, 55);
    LevelFixture level(300, 18);
    // The ground covers rows 16 and 17 over the full width. The picture stamped at row 14 is three
    // rows high, so its last row falls on row 16 and meets that ground.
    level.fill(Layer::Items, 0, 16, 300, 2, 3);
    level.paint(10, 14, {"S..", "###", "..."}, legend);
    EXPECT_EQ(level.at(Layer::Info, 10, 14), 55);
    EXPECT_EQ(level.at(Layer::Items, 11, 15), 4);
    EXPECT_EQ(level.at(Layer::Items, 11, 16), 3);  // the '.' row kept the ground
    EXPECT_EQ(level.at(Layer::Items, -1, 16), 0);  // outside the grid reads 0
    EXPECT_EQ(level.at(Layer::Items, 300, 16), 0);
    // The folder has to exist first, since write() fails when it is missing.
    std::filesystem::create_directories(dir_.path() + "/sub");
    expectReadBack(level, "sub/Level2.tmx");
}

TEST(LevelFixtureErrors, BadPicturesAreRefusedWithTheirFault) {
    pack::Legend legend;
    legend.set('#', Layer::Items, 3);
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // Each picture or call breaks one rule. Painting "##" at column 3 of a map 4 wide would need
    // column 4, one past the last. The typed empty vector makes clear that the picture constructor
    // is meant.
    const Case cases[] = {
        {"row 1 is 2 wide", [&] { LevelFixture({"###", "##"}, legend); }},
        {"character 'x'", [&] { LevelFixture({"#x#"}, legend); }},
        {"does not fit", [&] { LevelFixture(4, 4).paint(3, 0, {"##"}, legend); }},
        {"outside the map", [&] { LevelFixture(4, 4).set(Layer::Info, 4, 0, 55); }},
        {"bad size", [&] { LevelFixture(0, 4); }},
        {"at least one row", [&] { LevelFixture(std::vector<std::string>{}, legend); }},
    };
    for (const Case& c : cases) {
        // The maps are built inside the closures so that the error is thrown here, where it can be
        // caught. Only invalid_argument counts, and its text has to contain the row's fault.
        try {
            c.make();
            ADD_FAILURE() << "no error for: " << c.what;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
    }
}

// A failed write is reported by the return value and the error text, unlike a bad picture, which
// throws.
TEST_F(LevelFixtureTest, WritingIntoAMissingFolderFailsWithItsPath) {
    LevelFixture level(2, 2);
    std::string error;
    EXPECT_FALSE(level.write(dir_.path() + "/no/such/dir/Level1.tmx", &error));
    EXPECT_NE(error.find("no/such/dir"), std::string::npos) << error;
}

}  // namespace
