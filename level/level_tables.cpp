/*
 * Answers two lookups from constant data, with no state kept between calls. A level number leads
 * through one table to a tile set number and through a second to the row of pictures and world
 * behaviour, so levels share rows. The costume lookup uses no table, only thresholds on the
 * highest level.
 */
#include "level/level_tables.h"

namespace level {
namespace {

// Rows are found by position, so tile set n must stay at index n - 1; the tileSet field is not
// searched.
const TileSetRow kTileSets[9] = {
    {1, 1, "Item.png", {"Stone_1_1.png", "Stone_1_2.png", "Stone_1_3.png"}, "stoneAni_1.png", "itemAni_1.png",
     "World_1.plist"},
    {2, 2, "Item_2.png", {"Stone_2_1.png", "Stone_2_2.png", "Stone_2_3.png"}, "stoneAni_2.png", "itemAni_2.png",
     "World_2.plist"},
    {3, 3, "Item_3.png", {"Stone_3_1.png", "Stone_3_1.png", "Stone_3_1.png"}, "stoneAni_3.png", "itemAni_3.png",
     "World_3.plist"},
    {4, 4, "Item_4.png", {"Stone_4_1.png", "Stone_4_1.png", "Stone_4_1.png"}, "stoneAni_4.png", "itemAni_4.png",
     "World_4.plist"},
    {5, 5, "Item_2.png", {"Stone_5_1.png", "Stone_5_1.png", "Stone_5_1.png"}, "stoneAni_5.png", "itemAni_2.png",
     "World_5.plist"},
    {6, 6, "Item_6.png", {"Stone_6_1.png", "Stone_6_2.png", "Stone_6_3.png"}, "stoneAni_6.png", "itemAni_6.png",
     "World_6.plist"},
    {7, 7, "Item_7.png", {"Stone_7_1.png", "Stone_7_1.png", "Stone_7_1.png"}, "stoneAni_7.png", "itemAni_7.png",
     "World_7.plist"},
    {8, 8, "Item_8.png", {"Stone_8_1.png", "Stone_8_1.png", "Stone_8_1.png"}, "stoneAni_8.png", "itemAni_8.png",
     "World_8.plist"},
    // Its own pictures, but the levels play like world 5's.
    {9, 5, "Item_9.png", {"Stone_9_1.png", "Stone_9_1.png", "Stone_9_1.png"}, "stoneAni_9.png", "itemAni_9.png",
     "World_9.plist"},
};

// Tile set of each level, 1 to 64.
const int kTileSetOfLevel[kLastLevel] = {
    1, 1, 5, 4, 1, 5, 1, 1,  // 1-8
    2, 2, 9, 4, 2, 9, 2, 2,  // 9-16
    3, 3, 5, 4, 3, 5, 3, 3,  // 17-24
    1, 5, 5, 4, 5, 6, 1, 5,  // 25-32
    8, 8, 5, 4, 8, 5, 8, 8,  // 33-40
    2, 9, 9, 4, 9, 9, 2, 9,  // 41-48
    6, 6, 5, 4, 6, 5, 6, 6,  // 49-56
    1, 2, 5, 4, 3, 8, 6, 7,  // 57-64
};

}  // namespace

const TileSetRow& tileSetRowFor(int level) {
    if (level < 1) level = 1;
    if (level > kLastLevel) level = kLastLevel;
    // Both tables count from 0, hence the two subtractions: level 11 reads entry 10, tile set 9,
    // then row 8, which plays as world 5.
    return kTileSets[kTileSetOfLevel[level - 1] - 1];
}

// The first match wins, so the thresholds must run from high to low: 40 fails 49 and 41 and gets
// costume 4, while 0 falls through to costume 1.
Costume costumeFor(int highestLevel) {
    if (highestLevel >= 49) return {6, true, true};
    if (highestLevel >= 41) return {5, true, true};
    if (highestLevel >= 33) return {4, true, true};
    if (highestLevel >= 25) return {3, true, false};
    if (highestLevel >= 17) return {2, false, false};
    return {1, false, false};
}

}  // namespace level
