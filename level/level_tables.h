// The level scene's two fixed tables: which tile set, world number and
// pictures a level uses, and which costume and abilities the slot's progress
// gives the player; and the two kinds of special level. The pack generator
// builds its placeholder levels by them too.
#pragma once

namespace level {

inline constexpr int kLastLevel = 64;

// The two levels that climb a 48 x 198 tower instead of running 300 x 18.
constexpr bool isTowerLevel(int level) { return level == 15 || level == 64; }
// Every eighth level ends in a guardian's arena.
constexpr bool isGuardianLevel(int level) { return level % 8 == 0; }
// The last one's guardian is the wizard.
constexpr bool isWizardLevel(int level) { return level == kLastLevel; }

struct TileSetRow {
    int tileSet;             // 1 to 9
    int world;               // world behaviour, 1 to 8 (tile set 9 behaves as world 5)
    const char* itemBlock;   // item block picture
    const char* stone[3];    // the three stone block pictures
    const char* stoneDebris;
    const char* itemDebris;  // item block animation picture
    const char* sheet;       // backdrop, backgrounds, clouds and decorations
};

// The row of a level number. Only 1 to 64 have rows of their own: a number
// below 1 takes level 1's row, one above 64 level 64's.
const TileSetRow& tileSetRowFor(int level);

struct Costume {
    int number;  // "Pobb_costume_%d"
    bool canWallSlide;
    bool canRope;
};

// By the slot's highest level; 0 when no slot is selected.
Costume costumeFor(int highestLevel);

}  // namespace level
