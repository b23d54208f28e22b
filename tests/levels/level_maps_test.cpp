// The 64 maps of the pack as the game's rules assume them, read back from
// the pack's files: their shapes, markers and ends, and what each world of
// eight levels holds.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "eng/file_utils.h"
#include "eng/tmx.h"
#include "level/level_tables.h"
#include "level/tile_classes.h"
#include "level_design.h"

namespace {

namespace tile = level::tile;

struct Map {
    int width = 0, height = 0;
    std::map<std::string, std::vector<uint32_t>> layers;

    int at(const std::string& layer, int col, int row) const {
        if (col < 0 || row < 0 || col >= width || row >= height) return 0;
        return int(layers.at(layer)[size_t(row) * size_t(width) + size_t(col)]);
    }
    int count(const std::string& layer, int code) const {
        int n = 0;
        for (uint32_t v : layers.at(layer)) n += int(v) == code;
        return n;
    }
    std::set<int> codes(const std::string& layer) const {
        std::set<int> s;
        for (uint32_t v : layers.at(layer))
            if (v) s.insert(int(v));
        return s;
    }
    // A marker code that sits right above an "Items" tile.
    bool above(int info, int items) const {
        for (int r = 0; r + 1 < height; ++r)
            for (int c = 0; c < width; ++c)
                if (at("Info", c, r) == info && at("Items", c, r + 1) == items) return true;
        return false;
    }
};

class LevelMaps : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::FileUtils::shared().setAssetRoot(MB_ASSET_DIR);
        eng::FileUtils::shared().setSizeFolder("27");
        for (int level = 1; level <= 64; ++level) {
            const eng::LoadResult<eng::TmxMap> tmx = eng::loadTmx("Level" + std::to_string(level) + ".tmx");
            ASSERT_TRUE(tmx.ok()) << tmx.error();
            Map& m = maps()[level];
            m.width = tmx.value().width;
            m.height = tmx.value().height;
            for (const eng::TmxLayer& l : tmx.value().layers) m.layers[l.name] = l.cells;
        }
        eng::FileUtils::shared().setAssetRoot(".");
        eng::FileUtils::shared().setSizeFolder("");
    }
    static std::map<int, Map>& maps() {
        static std::map<int, Map> m;
        return m;
    }
    static const Map& map(int level) { return maps().at(level); }
};

// The pack's maps at both sizes (and level 64's second copy) are the level
// design's, so the design's own tests speak for them; the design makes the
// same level on every call.
TEST_F(LevelMaps, ThePackHoldsTheDesignsMaps) {
    eng::FileUtils::shared().setAssetRoot(MB_ASSET_DIR);
    for (int level = 1; level <= 65; ++level) {
        const int l = std::min(level, 64);
        const design::LevelPlan plan = design::planLevel(l);
        EXPECT_EQ(design::routeScript(design::planLevel(l)), design::routeScript(plan));
        for (const char* size : {"27", "54"}) {
            eng::FileUtils::shared().setSizeFolder(size);
            const std::string name = level == 65 ? "TileMaps/Level64.tmx" : "Level" + std::to_string(l) + ".tmx";
            SCOPED_TRACE(std::string(size) + "/" + name);
            const eng::LoadResult<eng::TmxMap> tmx = eng::loadTmx(name);
            ASSERT_TRUE(tmx.ok()) << tmx.error();
            ASSERT_EQ(tmx.value().width, plan.map.width());
            ASSERT_EQ(tmx.value().height, plan.map.height());
            EXPECT_EQ(tmx.value().tileWidth, std::stoi(size));
            for (const eng::TmxLayer& layer : tmx.value().layers) {
                const pack::Layer which = layer.name == "Items"  ? pack::Layer::Items
                                          : layer.name == "Info" ? pack::Layer::Info
                                                                 : pack::Layer::Waterbridge;
                int differ = 0;
                for (int r = 0; r < plan.map.height(); ++r)
                    for (int c = 0; c < plan.map.width(); ++c)
                        differ += int(layer.cells[size_t(r) * size_t(plan.map.width()) + size_t(c)]) != plan.map.at(which, c, r);
                EXPECT_EQ(differ, 0) << layer.name;
            }
        }
    }
    eng::FileUtils::shared().setAssetRoot(".");
    eng::FileUtils::shared().setSizeFolder("");
}

TEST_F(LevelMaps, EveryLevelHasTheShapeAndMarkersItsRulesAssume) {
    for (int level = 1; level <= 64; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Map& m = map(level);
        const bool tower = level == 15 || level == 64;
        EXPECT_EQ(m.width, tower ? 48 : 300);
        EXPECT_EQ(m.height, tower ? 200 : 18);
        ASSERT_EQ(m.layers.size(), 3u);
        EXPECT_EQ(m.count("Info", tile::kStart), 1);
        EXPECT_EQ(m.count("Info", tile::kCheckpoint), 1);
        EXPECT_EQ(m.count("Info", tile::kGoldPot), 3);
        EXPECT_EQ(m.count("Info", tile::kGuardian), level % 8 == 0 ? 1 : 0);
        EXPECT_EQ(m.count("Info", tile::kCandle) > 0, level % 4 == 0);
        EXPECT_GE(m.count("Info", tile::kCoin), 10);
        EXPECT_GE(m.count("Info", tile::kCameraFollow), 1);
        if (tower) continue;
        // A walled map with the level's end on a plateau seven tiles up:
        // column 271 on ordinary levels, the hand-over column 263 on guardian
        // levels, the arena beyond it.
        for (int r = 0; r < 18; ++r) {
            EXPECT_TRUE(level::isWallTile(m.at("Items", 0, r))) << "row " << r;
            EXPECT_TRUE(level::isWallTile(m.at("Items", 299, r))) << "row " << r;
        }
        const int end = level % 8 == 0 ? 263 : 271;
        EXPECT_TRUE(level::isFloorTile(m.at("Items", end, 11)));
        EXPECT_EQ(m.at("Items", end, 10), 0);
        EXPECT_EQ(m.at("Items", end, 9), 0);
    }
}

TEST_F(LevelMaps, GuardianArenasAreWhereTheFightPutsThePlayerAndTheGuardian) {
    for (int level = 8; level < 64; level += 8) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Map& m = map(level);
        // The fight sets the player down at column 273.5, 95 pixels up: a
        // balcony with its top at 81 pixels, free above, with cones.
        EXPECT_TRUE(level::isFloorTile(m.at("Items", 273, 15)));
        EXPECT_EQ(m.at("Items", 273, 14), 0);
        EXPECT_EQ(m.at("Items", 273, 13), 0);
        EXPECT_GE(m.count("Info", tile::kPineCone), 3);
        // The guardian stands on the floor below it, right of the balcony,
        // inside the view the fight's scroll limits allow (columns 270 to 295).
        int col = -1, row = -1;
        for (int c = 0; c < 300; ++c)
            for (int r = 0; r < 18; ++r)
                if (m.at("Info", c, r) == tile::kGuardian) col = c, row = r;
        EXPECT_GT(col, 276);
        EXPECT_LT(col, 295);
        EXPECT_TRUE(level::isFloorTile(m.at("Items", col, row + 1)));
        EXPECT_EQ(m.at("Items", col, row), 0);
        // A retry in the arena first drops the player at column 253.6 from
        // 8.08 tiles up, then lets him walk to the hand-over: solid ground.
        for (int c = 253; c <= 263; ++c) {
            bool floor = false;
            for (int r = 10; r < 18; ++r) floor = floor || level::isFloorTile(m.at("Items", c, r)) || level::isSlopeTile(m.at("Items", c, r));
            EXPECT_TRUE(floor) << "column " << c;
        }
    }
    // Level 64: the wizard's arena at the tower's top, where the fight sets
    // the player down (column 15.8, on row 11) and the wizard stands.
    const Map& m = map(64);
    EXPECT_TRUE(level::isFloorTile(m.at("Items", 15, 11)));
    EXPECT_EQ(m.at("Items", 15, 10), 0);
    for (int c = 0; c < 48; ++c)
        for (int r = 0; r < 200; ++r)
            if (m.at("Info", c, r) == tile::kGuardian) {
                EXPECT_EQ(r, 10);
                EXPECT_TRUE(level::isFloorTile(m.at("Items", c, 11)));
            }
}

TEST_F(LevelMaps, TowersClimbFromWhereTheirFirstTryStandsThePlayer) {
    // Level 15's first try drops the player at column 4.7 onto row 42; level
    // 64 starts him at its start marker, whose 18-row base puts him on the
    // tower's floor when it sits in row 15.
    EXPECT_TRUE(level::isFloorTile(map(15).at("Items", 4, 42)));
    EXPECT_EQ(map(64).at("Info", 3, 15), tile::kStart);
    EXPECT_TRUE(level::isFloorTile(map(64).at("Items", 3, 198)));
    for (int level : {15, 64}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Map& m = map(level);
        // The end test passes at column 43.5 with the feet above 182.9 tiles:
        // on the walkway of row 15.
        EXPECT_TRUE(level::isFloorTile(m.at("Items", 44, 15)));
        EXPECT_EQ(m.at("Items", 44, 14), 0);
        // Restarts: at the checkpoint 1.7 tiles right of it, 77 tiles up (row
        // 122); in the arena 3.1 tiles left of it, 182.07 tiles up (row 17).
        int cp = -1;
        for (int c = 0; c < 48; ++c)
            for (int r = 0; r < 200; ++r)
                if (m.at("Info", c, r) == tile::kCheckpoint) cp = c;
        ASSERT_GE(cp, 0);
        const float x = (float(cp) + 0.5f) * 27.f;
        EXPECT_TRUE(level::isFloorTile(m.at("Items", int((x + 47.f) / 27.f), 123)));
        if (level == 64) {
            EXPECT_TRUE(level::isFloorTile(m.at("Items", int((x - 83.f) / 27.f), 18)));
        }
    }
}

// What each world of eight levels holds, by map code: its enemies grow in
// number and kind; every world has item blocks with each power-up, every
// kind of platform, both pairs of portals, water, ice and candles.
TEST_F(LevelMaps, EachWorldHoldsItsMix) {
    const std::set<int> everyWorld = {
        tile::kStart, tile::kCheckpoint, tile::kCameraFollow, tile::kGoldPot, tile::kCoin, tile::kPineCone,
        tile::kCandle, tile::kIce, tile::kHeart, tile::kClock, tile::kRunFaster, tile::kJumpHigher,
        tile::kInvulnerability, tile::kPlatformAcross, tile::kPlatformUpDown, tile::kPlatformSinking,
        tile::kPlatformBreaking, tile::kPlatformUpLeft, tile::kPlatformUpRight, tile::kRedPortal1,
        tile::kBluePortal1, tile::kRedPortal2, tile::kBluePortal2, tile::kGuardian};
    const std::set<int> decorations = {tile::kGrass1,    tile::kGrass2, tile::kGrass3, tile::kMushroom1,
                                       tile::kMushroom2, tile::kMushroom3, tile::kBush1, tile::kBush2,
                                       tile::kDecorationStack};
    const std::set<int> water = {tile::kFish, tile::kJellyfish};
    const std::set<int> w1 = {tile::kSmallFry, tile::kRedSnail, tile::kBird};
    std::set<int> w2 = w1;
    w2.insert({tile::kBlueSnail, tile::kSpiky, tile::kWasp});
    std::set<int> w3 = w2;
    w3.insert({tile::kBumblebee, tile::kPincher, tile::kFireball});
    std::set<int> w4 = w3;
    w4.insert(tile::kSniper);
    struct World {
        std::set<int> enemies;
        bool underwaterLevels;  // fish and jellyfish
        bool ropes, slideWalls, lava, hazards;
    };
    const World worlds[8] = {
        {w1, false, false, false, false, false}, {w2, false, false, false, false, true},
        {w3, false, false, false, true, true},   {w4, true, false, true, true, true},
        {w4, false, true, true, true, true},     {w4, false, true, true, true, true},
        {w4, true, true, true, true, true},      {w4, true, true, true, true, true},
    };
    for (int w = 1; w <= 8; ++w) {
        SCOPED_TRACE("world " + std::to_string(w));
        const World& want = worlds[w - 1];
        std::set<int> info, items, waterbridge;
        for (int level = 8 * w - 7; level <= 8 * w; ++level) {
            for (int c : map(level).codes("Info")) info.insert(c);
            for (int c : map(level).codes("Items")) items.insert(c);
            for (int c : map(level).codes("Waterbridge")) waterbridge.insert(c);
        }
        std::set<int> needed = everyWorld;
        needed.insert(want.enemies.begin(), want.enemies.end());
        if (want.underwaterLevels) needed.insert(water.begin(), water.end());
        std::set<int> allowed = needed;
        allowed.insert(decorations.begin(), decorations.end());
        for (int c : needed) EXPECT_TRUE(info.count(c)) << "no map code " << c;
        for (int c : info) EXPECT_TRUE(allowed.count(c)) << "map code " << c << " does not belong here";
        // Every power-up waits inside an item block somewhere in the world.
        for (int code : {tile::kHeart, tile::kClock, tile::kRunFaster, tile::kJumpHigher, tile::kInvulnerability}) {
            bool inBlock = false;
            for (int level = 8 * w - 7; level <= 8 * w; ++level) inBlock = inBlock || map(level).above(code, tile::kItemBlock);
            EXPECT_TRUE(inBlock) << "power-up " << code;
        }
        EXPECT_TRUE(items.count(tile::kStoneBlock));
        EXPECT_TRUE(items.count(tile::kPlank));
        EXPECT_TRUE(items.count(tile::kSteepUpRight) && items.count(tile::kGentleUpRightLow));
        EXPECT_TRUE(items.count(tile::kSteepUpLeft) && items.count(tile::kGentleUpLeftLow));
        EXPECT_TRUE(waterbridge.count(tile::kWaterSurface) && waterbridge.count(tile::kDeepWater));
        EXPECT_EQ(items.count(tile::kRopeRing) > 0, want.ropes);
        EXPECT_EQ(items.count(5) > 0 && items.count(2) > 0, want.slideWalls);
        EXPECT_EQ(waterbridge.count(tile::kLava) > 0, want.lava);
        const bool hazards = items.count(74) || items.count(75) || waterbridge.count(106);
        EXPECT_EQ(hazards, want.hazards);
    }
}

// Each level plays like its world's table row: fish and jellyfish only
// under water, ropes only where the costume can rope, slide walls only
// where it can wall-slide.
TEST_F(LevelMaps, WhatALevelAsksOfThePlayerItsCostumeCanDo) {
    for (int level = 1; level <= 64; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Map& m = map(level);
        const bool underwater = level::tileSetRowFor(level).world == 6;
        const level::Costume costume = level::costumeFor(level);
        if (!underwater) {
            EXPECT_EQ(m.count("Info", tile::kFish) + m.count("Info", tile::kJellyfish), 0);
        }
        if (!costume.canRope) {
            EXPECT_EQ(m.count("Items", tile::kRopeRing), 0);
        }
        if (!costume.canWallSlide) {
            EXPECT_EQ(m.count("Items", 5) + m.count("Items", 2), 0);
        }
    }
}

}  // namespace
