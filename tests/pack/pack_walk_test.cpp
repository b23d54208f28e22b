// Walks the manifest and loads every entry of the generated pack through
// the engine at both tile sizes: pictures and strips, sheets and each of
// their frames, fonts with their pages, tile sets, maps with their tile
// sets; sounds are checked for their place and their format's magic bytes.
// Nothing may be logged on the way: no missing or broken file.
#include <algorithm>
#include <cstring>
#include <fstream>

#include "eng/bmfont.h"
#include "eng/tmx.h"
#include "eng/utf8.h"
#include "pack/manifest.h"
#include "pack/pixel_font.h"
#include "pack_test_util.h"

namespace {

using pack::Entry;
using pack::Kind;

std::vector<uint8_t> head(const std::string& path, size_t n) {
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> b(n);
    f.read(reinterpret_cast<char*>(b.data()), std::streamsize(n));
    b.resize(size_t(f.gcount()));
    return b;
}

bool startsWith(const std::vector<uint8_t>& b, const char* magic, size_t at = 0) {
    const size_t n = std::strlen(magic);
    return b.size() >= at + n && std::memcmp(b.data() + at, magic, n) == 0;
}

class PackWalk : public pack_test::PackFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        PackFixture::SetUp();
        useAssets(pack_test::assetDir(), GetParam());
    }

    int tile() const { return GetParam(); }
    std::string sizeFolder() const { return "/" + std::to_string(tile()) + "/"; }

    void checkPicture(const Entry& e) {
        const std::string path = eng::FileUtils::shared().fullPathForName(e.name);
        EXPECT_NE(path.find(sizeFolder()), std::string::npos) << e.name << " found at " << path;
        auto tex = eng::TextureCache::shared().load(e.name);
        ASSERT_TRUE(tex.ok()) << tex.error();
        pack::Size2 want = e.pictureSize(tile());
        if (e.kind == Kind::TileSet) want = {16 * tile(), 8 * tile()};
        EXPECT_EQ(tex.value()->pixelsWide(), want.w) << e.name;
        EXPECT_EQ(tex.value()->pixelsHigh(), want.h) << e.name;
    }

    void checkSheet(const Entry& e) {
        auto loaded = eng::FrameCache::shared().loadSheet(e.name);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        EXPECT_EQ(loaded.value(), int(e.frames.size())) << e.name;
        for (const pack::FrameSpec& f : e.frames) {
            eng::SpriteFrame* frame = eng::FrameCache::shared().spriteFrameByName(f.name);
            ASSERT_NE(frame, nullptr) << e.name << ": " << f.name;
            const pack::Size2 s = f.size.at(tile());
            EXPECT_EQ(frame->rect().size.width, float(s.w)) << f.name;
            EXPECT_EQ(frame->rect().size.height, float(s.h)) << f.name;
            EXPECT_EQ(frame->originalSize().width, float(s.w)) << f.name;
            EXPECT_FALSE(frame->isRotated()) << f.name;
            ASSERT_NE(frame->texture(), nullptr) << f.name;
            // The frame lies inside its picture.
            EXPECT_LE(frame->rect().origin.x + frame->rect().size.width, float(frame->texture()->pixelsWide()));
            EXPECT_LE(frame->rect().origin.y + frame->rect().size.height, float(frame->texture()->pixelsHigh()));
        }
        // Sheets of the level scene are removed when it leaves; so here.
        eng::FrameCache::shared().removeSpriteFramesFromFile(e.name);
    }

    void checkFont(const Entry& e) {
        auto bytes = eng::FileUtils::shared().readFile(e.name);
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        auto font = eng::parseBMFont(bytes.value().data(), bytes.value().size(), e.name);
        ASSERT_TRUE(font.ok()) << font.error();
        const eng::BMFontData& f = font.value();
        ASSERT_EQ(f.pages.size(), 1u);
        const std::string page = eng::FileUtils::resolveRelative(e.name, f.pages[0]);
        auto tex = eng::TextureCache::shared().load(page);
        ASSERT_TRUE(tex.ok()) << tex.error();
        EXPECT_EQ(tex.value()->pixelsWide(), f.scaleW);
        EXPECT_EQ(tex.value()->pixelsHigh(), f.scaleH);
        EXPECT_EQ(f.lineHeight % (tile() / pack::kBaseTile), 0);
        // Digits, letters, punctuation and the German and French letters.
        const std::string required =
            "0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.,:;!?-+'\"()/%"
            "äöüÄÖÜßéèêàâçôîûëïùœÉÈÀÇŒ…";
        for (uint32_t cp : eng::decodeUtf8(required)) {
            const eng::BMGlyph* g = f.glyph(cp);
            ASSERT_NE(g, nullptr) << e.name << " lacks U+" << std::hex << cp;
            EXPECT_GT(g->xadvance, 0);
            EXPECT_LE(g->x + g->width, f.scaleW);
            EXPECT_LE(g->y + g->height, f.scaleH);
            if (cp != ' ') {
                EXPECT_GT(g->width * g->height, 0) << "U+" << std::hex << cp;
            }
        }
        EXPECT_EQ(f.glyphs.size(), pack::pixelFont().size());
    }

    void checkMap(const Entry& e) {
        auto loaded = eng::loadTmx(e.name);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        const eng::TmxMap& map = loaded.value();
        const bool tower = e.level == 15 || e.level == 64;
        EXPECT_EQ(map.width, tower ? 48 : 300) << e.name;
        EXPECT_EQ(map.height, tower ? 200 : 18) << e.name;
        EXPECT_EQ(map.tileWidth, tile());
        ASSERT_EQ(map.tilesets.size(), 1u);
        const eng::TmxTileset& ts = map.tilesets[0];
        auto tex = eng::TextureCache::shared().load(ts.image);
        ASSERT_TRUE(tex.ok()) << tex.error();
        EXPECT_EQ(tex.value()->pixelsWide(), ts.columns * tile());
        std::map<std::string, std::map<uint32_t, int>> counts;
        uint32_t largest = 0;
        for (const eng::TmxLayer& l : map.layers)
            for (uint32_t v : l.cells) {
                ++counts[l.name][v];
                largest = std::max(largest, v);
            }
        ASSERT_EQ(counts.size(), 3u);
        for (const char* name : {"Items", "Info", "Waterbridge"}) EXPECT_TRUE(counts.count(name)) << name;
        EXPECT_LE(int(largest), ts.tileCount);
        // One player start and one checkpoint on every level, the guardian
        // on every eighth.
        auto& info = counts["Info"];
        EXPECT_EQ(info[55], 1) << e.name;
        EXPECT_EQ(info[66], 1) << e.name;
        EXPECT_EQ(info[59], e.level % 8 == 0 ? 1 : 0) << e.name;
        EXPECT_GE(info[35], 10) << e.name << ": coins";
        EXPECT_GE(info[17], 3) << e.name << ": gold pots";
    }

    // A route is a text file of the asset root, the same at both sizes; its
    // lines are played and checked by the level tests.
    void checkRoute(const Entry& e) {
        const std::string path = eng::FileUtils::shared().fullPathForName(e.name);
        ASSERT_FALSE(path.empty()) << e.name;
        EXPECT_EQ(path.find(sizeFolder()), std::string::npos) << e.name << " should be common: " << path;
        auto bytes = eng::FileUtils::shared().readFile(e.name);
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        const std::string text(bytes.value().begin(), bytes.value().end());
        EXPECT_EQ(text.rfind("# Level " + std::to_string(e.level) + ":", 0), 0u) << e.name;
        EXPECT_NE(text.find("\nat "), std::string::npos) << e.name;
    }

    void checkSound(const Entry& e) {
        const std::string path = eng::FileUtils::shared().fullPathForName(e.name);
        ASSERT_FALSE(path.empty()) << e.name;
        EXPECT_EQ(path.find(sizeFolder()), std::string::npos) << e.name << " should be common: " << path;
        const auto b = head(path, 64);
        const std::string ext = e.name.substr(e.name.size() - 4);
        if (ext == ".wav") {
            EXPECT_TRUE(startsWith(b, "RIFF") && startsWith(b, "WAVE", 8) && startsWith(b, "fmt ", 12)) << e.name;
        } else if (ext == ".ogg") {
            EXPECT_TRUE(startsWith(b, "OggS") && startsWith(b, "vorbis", 29)) << e.name;
        } else {
            // An MPEG audio frame header (11 sync bits), layer III.
            ASSERT_GE(b.size(), 2u);
            EXPECT_TRUE(b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && (b[1] & 0x06) == 0x02) << e.name;
        }
    }

};

TEST_P(PackWalk, EveryEntryLoadsThroughTheEngineWithoutALogLine) {
    int checked = 0;
    for (const Entry& e : manifest_.entries) {
        SCOPED_TRACE(std::string(pack::kindName(e.kind)) + " " + e.name + " (manifest line " +
                     std::to_string(e.line) + ")");
        switch (e.kind) {
            case Kind::Picture:
            case Kind::Strip:
            case Kind::TileSet: checkPicture(e); break;
            case Kind::Sheet: checkSheet(e); break;
            case Kind::Font: checkFont(e); break;
            case Kind::Map: checkMap(e); break;
            case Kind::Sound:
            case Kind::Music: checkSound(e); break;
            case Kind::Route: checkRoute(e); break;
        }
        ++checked;
    }
    EXPECT_EQ(checked, int(manifest_.entries.size()));
    EXPECT_TRUE(lines_.empty()) << "the engine logged:\n" << logText();
}

// The cell layouts the game's code cuts from these pictures.
TEST_P(PackWalk, PicturesHaveTheCellLayoutsTheGameCuts) {
    const int T = tile();
    auto size = [&](const std::string& name) -> std::pair<int, int> {
        eng::Texture* t = eng::TextureCache::shared().addImage(name);
        if (!t) return {0, 0};
        return {t->pixelsWide(), t->pixelsHigh()};
    };
    // Strips of T x T cells: at least this many cells across, exactly one
    // row (two for the coins: one row per animation cycle and the sparkle).
    struct Strip {
        const char* name;
        int cells, rows;
    };
    const Strip strips[] = {
        {"Coins.png", 9, 2},        {"Tannenzapfen.png", 15, 1}, {"fog.png", 7, 1},
        {"Lava.png", 7, 1},         {"GoldKiste.png", 8, 1},     {"Pilz.png", 5, 1},
        {"Clock.png", 5, 1},        {"Item_jumpHigher.png", 5, 1}, {"Item_runFaster.png", 5, 1},
        {"Item_unverwundbar.png", 5, 1}, {"Item.png", 5, 1},     {"Item_9.png", 5, 1},
        {"Eis-1.png", 1, 1},        {"ArmourPreview.png", 1, 1},
    };
    for (const Strip& s : strips) {
        const auto [w, h] = size(s.name);
        EXPECT_GE(w, s.cells * T) << s.name;
        EXPECT_EQ(w % T, 0) << s.name;
        EXPECT_EQ(h, s.rows * T) << s.name;
    }
    // Stone blocks: at least T high, the three of a tile set alike.
    for (int set = 1; set <= 9; ++set) {
        const auto first = size("Stone_" + std::to_string(set) + "_1.png");
        EXPECT_GE(first.second, T) << set;
        EXPECT_GE(first.first, 5 * T) << set;
        if (set == 1 || set == 2 || set == 6) {
            for (int k = 2; k <= 3; ++k)
                EXPECT_EQ(size("Stone_" + std::to_string(set) + "_" + std::to_string(k) + ".png"), first);
        }
        // Debris: four square pieces whose side is the item debris picture's height.
        const int set2 = set == 5 ? 2 : set;  // tile set 5 borrows tile set 2's item pictures
        const auto item = size("itemAni_" + std::to_string(set2) + ".png");
        const auto stone = size("stoneAni_" + std::to_string(set) + ".png");
        EXPECT_GE(item.first, 4 * item.second) << set;
        EXPECT_GE(stone.first, 4 * item.second) << set;
        EXPECT_GE(stone.second, item.second) << set;
    }
    // The flag: eight cells side by side.
    EXPECT_EQ(size("Flag.png").first % 8, 0);
    // Counter icons: a cell is A = 0.75 x width high and B = height / 12 wide,
    // and the strip holds 16 whole cells of B x A.
    for (const char* n : {"CoinLeiste.png", "TimeLeiste.png", "ZapfenLeiste.png"}) {
        const auto [w, h] = size(n);
        EXPECT_EQ(h % 12, 0) << n;
        EXPECT_EQ(h / 12, w) << n;
        EXPECT_EQ(w * 3 % 4, 0) << n;
        EXPECT_EQ(16 * (w * 3 / 4), h) << n;
    }
    // The breaking platform is cut into two halves T high.
    EXPECT_GE(size("FlyingPlatform_break.png").second, T);
    EXPECT_TRUE(lines_.empty()) << logText();
}

TEST_P(PackWalk, TheLevelSceneFindsItsFramesAndMaps) {
    for (int set = 1; set <= 9; ++set) {
        const Entry* sheet = manifest_.find("World_" + std::to_string(set) + ".plist");
        ASSERT_NE(sheet, nullptr) << set;
        std::vector<std::string> need = {"Background_2.png", "Background_1_1a.png", "Background_1_1b.png"};
        if (set <= 2) need.insert(need.end(), {"Cloud_1.png", "Cloud_2.png", "Cloud_3.png"});
        for (const std::string& f : need)
            EXPECT_TRUE(std::any_of(sheet->frames.begin(), sheet->frames.end(),
                                    [&](const pack::FrameSpec& s) { return s.name == f; }))
                << sheet->name << " lacks " << f;
    }
    for (int level = 1; level <= 64; ++level)
        EXPECT_NE(manifest_.find("Level" + std::to_string(level) + ".tmx"), nullptr) << level;
    EXPECT_NE(manifest_.find("TileMaps/Level64.tmx"), nullptr);
    for (int costume = 1; costume <= 6; ++costume)
        EXPECT_NE(manifest_.find("Pobb_costume_" + std::to_string(costume) + ".plist"), nullptr);
    for (int g = 1; g <= 8; ++g) EXPECT_NE(manifest_.find("Guardian" + std::to_string(g) + ".plist"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(TileSizes, PackWalk, ::testing::Values(27, 54),
                         [](const ::testing::TestParamInfo<int>& i) { return "T" + std::to_string(i.param); });

}  // namespace
