// Tile maps loaded from files, drawn by the renderer and read back: tiles cut
// from pictures with a margin and spacing, and a tileset's colour key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/headless.h"
#include "eng/layer.h"
#include "eng/log.h"
#include "eng/png.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/texture_cache.h"
#include "eng/tile_map.h"
#include "gl_fixture.h"

using namespace eng;
using namespace gltest;

namespace {

// A picture whose every pixel is `colour(x, y)`.
std::vector<uint8_t> paint(int w, int h, const std::function<Rgba(int, int)>& colour) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = colour(x, y);
            px.insert(px.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(c.a)});
        }
    return px;
}

class TileMapPixels : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        char tmpl[] = "/tmp/mb_gl_maps_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        FileUtils::shared().setAssetRoot(dir);
        TextureCache::shared().removeAllTextures();
        resetLogOnce();
        Director::reset();
        Director::instance().setWinSize(Size(kW, kH));
        scene = Scene::create();
        Director::instance().runWithScene(scene.get());
    }
    void TearDown() override {
        Director::reset();
        scene = nullptr;
        TextureCache::shared().removeAllTextures();
        FileUtils::shared().setAssetRoot(".");
        resetLogOnce();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        GlTest::TearDown();
    }
    void writePicture(const std::string& name, int w, int h, const std::vector<uint8_t>& px) const {
        std::string error;
        ASSERT_TRUE(writePng(dir + "/" + name, w, h, px.data(), &error)) << error;
    }
    void writeText(const std::string& name, const std::string& text) const {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
    }
    // Loads the map into the scene with nearest sampling, at the bottom-left.
    TileMap* addMap(const std::string& name) {
        Ptr<TileMap> map = TileMap::create(name);
        if (!map) return nullptr;
        for (const Ptr<TileLayer>& layer : map->layers()) layer->setAliasTexParameters();
        scene->addChild(map);
        return map.get();
    }
    void step() {
        driver.step();
        draw(driver.frame());
    }

    std::string dir;
    Ptr<Scene> scene;
    HeadlessDriver driver;
};

TEST_F(TileMapPixels, TilesAreCutAsTiledCutsThemFromAPictureWithMarginAndSpacing) {
    // 8-pixel tiles after a margin of 2, 1 pixel apart, the picture cropped
    // right after the last tile: 3 x 2 tiles in 28 x 19 pixels. Every pixel
    // has its own colour, so a tile cut from the wrong place shows.
    constexpr int kTile = 8, kMargin = 2, kSpacing = 1, kColumns = 3;
    auto texel = [](int x, int y) { return Rgba{x * 9, y * 13, 200, 255}; };
    writePicture("cut.png", 28, 19, paint(28, 19, texel));
    writeText("Cut.tmx", "<map orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"8\" tileheight=\"8\">"
                         "<tileset firstgid=\"1\" name=\"cut\" tilewidth=\"8\" tileheight=\"8\" spacing=\"1\" margin=\"2\" "
                         "tilecount=\"6\" columns=\"3\"><image source=\"cut.png\" width=\"28\" height=\"19\"/></tileset>"
                         "<layer name=\"L\" width=\"3\" height=\"2\"><data encoding=\"csv\">6,5,4,3,2,1</data></layer>"
                         "</map>");
    ASSERT_NE(addMap("Cut.tmx"), nullptr);
    step();

    const uint32_t cells[2][3] = {{6, 5, 4}, {3, 2, 1}};
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The tile cut by hand: its top-left in the picture.
            const int id = int(cells[row][col]) - 1;
            const int left = kMargin + id % kColumns * (kTile + kSpacing);
            const int top = kMargin + id / kColumns * (kTile + kSpacing);
            const int cellX = col * kTile, cellTop = (2 - row) * kTile - 1;  // row 0 is the top row
            for (int y = 0; y < kTile; ++y)
                for (int x = 0; x < kTile; ++x)
                    ASSERT_TRUE(near(pixel(cellX + x, cellTop - y), texel(left + x, top + y)))
                        << "tile " << id + 1 << " pixel " << x << "," << y;
        }
    }
    EXPECT_TRUE(near(pixel(3 * kTile, 0), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(0, 2 * kTile), {0, 0, 0, 255}));
}

TEST_F(TileMapPixels, ColourKeyedTilesetShowsWhatIsBelowWhereTheKeyWas) {
    // Two 4-pixel tiles: red with magenta in a checker, green with a
    // magenta border. The same picture as a sprite keeps its magenta.
    const Rgba magenta{255, 0, 255, 255}, red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    auto texel = [&](int x, int y) {
        if (x < 4) return (x + y) % 2 == 0 ? magenta : red;
        return (x == 4 || x == 7 || y == 0 || y == 3) ? magenta : green;
    };
    writePicture("keyed.png", 8, 4, paint(8, 4, texel));
    writeText("Keyed.tmx", "<map width=\"2\" height=\"1\" tilewidth=\"4\" tileheight=\"4\">"
                           "<tileset firstgid=\"1\" tilewidth=\"4\" tileheight=\"4\">"
                           "<image source=\"keyed.png\" trans=\"ff00ff\" width=\"8\" height=\"4\"/></tileset>"
                           "<layer name=\"L\"><data encoding=\"csv\">1,2</data></layer></map>");
    scene->addChild(LayerColor::create({0, 0, 255, 255}), -1);
    TileMap* map = addMap("Keyed.tmx");
    ASSERT_NE(map, nullptr);
    map->setScale(4);  // each picture pixel a 4 x 4 block
    Ptr<Sprite> plain = Sprite::create("keyed.png");
    plain->setAnchorPoint({0, 0});
    plain->setPosition(0, 40);
    plain->setScale(4);
    plain->texture()->setAliasTexParameters();
    scene->addChild(plain, 1);
    step();

    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Block centres; picture row 0 is at the top.
            const int sx = x * 4 + 2, sy = (3 - y) * 4 + 2;
            const Rgba want = texel(x, y);
            const bool keyed = want.r == magenta.r && want.g == magenta.g && want.b == magenta.b;
            EXPECT_TRUE(near(pixel(sx, sy), keyed ? blue : want)) << "map pixel " << x << "," << y;
            EXPECT_TRUE(near(pixel(sx, 40 + sy), want)) << "sprite pixel " << x << "," << y;
        }
    }
}

}  // namespace
