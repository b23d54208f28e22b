// The tile numbers of the level maps: the map codes the level build and play
// name, and what a cell does to the player, told by its tile number alone
// (the level maps carry no tile properties). Each class is a closed set of
// numbers of one layer; a number that is not listed is not in the class.
//
// Cells: column from the left, row from the top. A point (x, y) of the level
// layer lies in column floor((x - mapX) / T) and row floor(H - (y - mapY) / T),
// with (mapX, mapY) the tile map's position and H its height in cells. A
// lookup outside the grid reads as an empty cell (0).
#pragma once

#include <cmath>

#include "eng/tile_map.h"
#include "eng/types.h"

namespace level {

// ---- map codes: every tile number the game reads by name --------------------
namespace tile {
// "Items": terrain the build makes objects of, and the slopes.
inline constexpr int kStoneBlock = 6;
inline constexpr int kRopeRing = 8;
inline constexpr int kItemBlock = 28;
inline constexpr int kPlank = 30;  // floor from above only
// Each slope tile and the filler tile the maps put directly below it.
inline constexpr int kSteepUpRight = 82, kSteepUpRightFiller = 93;
inline constexpr int kSteepUpLeft = 62, kSteepUpLeftFiller = 73;
inline constexpr int kGentleUpRightLow = 69, kGentleUpRightLowFiller = 80;
inline constexpr int kGentleUpRightHigh = 70, kGentleUpRightHighFiller = 81;
inline constexpr int kGentleUpLeftLow = 68, kGentleUpLeftLowFiller = 79;
inline constexpr int kGentleUpLeftHigh = 67, kGentleUpLeftHighFiller = 78;

// "Waterbridge"
inline constexpr int kWaterSurface = 94;
inline constexpr int kLava = 95;
inline constexpr int kDeepWater = 105;

// "Info": the markers. Each asks for an object or a position; the layer is
// never shown.
// The player's way through the level.
inline constexpr int kStart = 55;
inline constexpr int kCheckpoint = 66;
inline constexpr int kCameraEase = 89;    // the view eases its bottom to the marker
inline constexpr int kCameraFollow = 90;  // the view follows the player down to the marker
// Terrain objects.
inline constexpr int kCandle = 12;
inline constexpr int kIce = 109;
// Portals: a pair is the red and the blue portal of one number.
inline constexpr int kRedPortal1 = 41, kBluePortal1 = 42;
inline constexpr int kRedPortal2 = 107, kBluePortal2 = 108;
// Platforms.
inline constexpr int kPlatformAcross = 87;
inline constexpr int kPlatformUpDown = 88;
inline constexpr int kPlatformSinking = 99;
inline constexpr int kPlatformBreaking = 110;
inline constexpr int kPlatformUpLeft = 120;
inline constexpr int kPlatformUpRight = 121;
// Power-ups.
inline constexpr int kHeart = 21;
inline constexpr int kClock = 100;
inline constexpr int kRunFaster = 101;
inline constexpr int kJumpHigher = 102;
inline constexpr int kInvulnerability = 103;
// Enemies.
inline constexpr int kSmallFry = 10;
inline constexpr int kPincher = 22;
inline constexpr int kRedSnail = 32;
inline constexpr int kSpiky = 33;
inline constexpr int kWasp = 43;
inline constexpr int kFireball = 44;
inline constexpr int kBlueSnail = 54;
inline constexpr int kSniper = 57;
inline constexpr int kFish = 58;
inline constexpr int kGuardian = 59;
inline constexpr int kJellyfish = 117;
inline constexpr int kBird = 118;
inline constexpr int kBumblebee = 119;
// Collectables.
inline constexpr int kGoldPot = 17;
inline constexpr int kPineCone = 24;
inline constexpr int kCoin = 35;
// Decorations.
inline constexpr int kGrass1 = 34, kGrass2 = 45, kGrass3 = 56;
inline constexpr int kMushroom1 = 111, kMushroom2 = 112, kMushroom3 = 116;
inline constexpr int kBush1 = 114, kBush2 = 115;
inline constexpr int kDecorationStack = 113;
}  // namespace tile

namespace detail {
template <size_t N>
constexpr bool listed(const int (&set)[N], int n) {
    for (int v : set)
        if (v == n) return true;
    return false;
}
inline constexpr int kFloor[] = {2,  3,  4,  5,  6,  13, 16, 19, 20, 23, 28, 30, 31,
                                 36, 37, 39, 50, 52, 53, 63, 64, 85, 86, 96, 97};
inline constexpr int kHead[] = {2,  3,  4,  5,  6,  13, 14, 15, 16, 19, 20, 23, 25, 28, 31, 36, 37,
                                39, 50, 52, 53, 63, 64, 73, 78, 79, 80, 81, 85, 86, 93, 96, 97};
inline constexpr int kLeftSlide[] = {5, 16, 50, 53, 64, 86, 97};
inline constexpr int kRightSlide[] = {2, 13, 23, 52, 63, 85, 96};
inline constexpr int kSlope[] = {62, 67, 68, 69, 70, 82};
inline constexpr int kSlopeFiller[] = {73, 78, 79, 80, 81, 93};
inline constexpr int kItemsHazard[] = {74, 75};
inline constexpr int kTintedWater[] = {13, 14, 15, 16, 25};
}  // namespace detail

// ---- the classes ------------------------------------------------------------------
// "Items": carries a standing or falling player.
constexpr bool isFloorTile(int n) { return detail::listed(detail::kFloor, n); }
// "Items": blocks running sideways (the floor tiles without the plank 30).
constexpr bool isWallTile(int n) { return n != tile::kPlank && isFloorTile(n); }
// "Items": stops a rising head.
constexpr bool isHeadTile(int n) { return detail::listed(detail::kHead, n); }
// "Items": walls the player slides down with the wall on his left / right.
constexpr bool isLeftSlideTile(int n) { return detail::listed(detail::kLeftSlide, n); }
constexpr bool isRightSlideTile(int n) { return detail::listed(detail::kRightSlide, n); }
// "Items": slope surfaces and the filler tile placed under each.
constexpr bool isSlopeTile(int n) { return detail::listed(detail::kSlope, n); }
constexpr bool isSlopeFillerTile(int n) { return detail::listed(detail::kSlopeFiller, n); }
// Hazards hurt on "Items" (74, 75) and on "Waterbridge" (106).
constexpr bool isItemsHazardTile(int n) { return detail::listed(detail::kItemsHazard, n); }
constexpr bool isWaterHazardTile(int n) { return n == 106; }
// "Waterbridge"
constexpr bool isWaterSurfaceTile(int n) { return n == tile::kWaterSurface; }
constexpr bool isDeepWaterTile(int n) { return n == tile::kDeepWater; }
// "Waterbridge": drawn darker by the level build.
constexpr bool isTintedWaterTile(int n) { return detail::listed(detail::kTintedWater, n); }
// "Info"
constexpr bool isIceTile(int n) { return n == tile::kIce; }

// ---- slopes -----------------------------------------------------------------------
// X is the feet's offset inside the cell from its left edge (0 <= X < T);
// height(X) the walking surface above the cell's bottom edge. Standing on the
// slope caps the run speed that goes uphill on it.
struct SlopeShape {
    int tile;
    int filler;          // the tile the level places directly below it
    float base;          // height at X = 0, in tiles
    float rise;          // height gained per pixel of X
    bool capsRightRun;   // runSpeedRight is capped, else runSpeedLeft
    float cap;
    float height(float X, float T) const { return base * T + rise * X; }
};

inline constexpr SlopeShape kSlopeShapes[] = {
    {tile::kSteepUpRight, tile::kSteepUpRightFiller, 0.f, 1.f, true, 12.f},
    {tile::kSteepUpLeft, tile::kSteepUpLeftFiller, 1.f, -1.f, false, 12.f},
    {tile::kGentleUpRightLow, tile::kGentleUpRightLowFiller, 0.f, 0.5f, true, 18.f},
    {tile::kGentleUpRightHigh, tile::kGentleUpRightHighFiller, 0.5f, 0.5f, true, 18.f},
    {tile::kGentleUpLeftLow, tile::kGentleUpLeftLowFiller, 0.5f, -0.5f, false, 18.f},
    {tile::kGentleUpLeftHigh, tile::kGentleUpLeftHighFiller, 1.f, -0.5f, false, 18.f},
};

// The shape of a slope tile, or of the slope above a filler tile; null for
// any other number.
const SlopeShape* slopeShapeOf(int n);

// ---- cells ------------------------------------------------------------------------
struct Cell {
    int col = 0;
    int row = 0;
    constexpr bool operator==(Cell o) const { return col == o.col && row == o.row; }
};

inline Cell cellOf(eng::Vec2 p, eng::Vec2 mapPosition, float T, float mapHeight) {
    return {static_cast<int>(std::floor((p.x - mapPosition.x) / T)),
            static_cast<int>(std::floor(mapHeight - (p.y - mapPosition.y) / T))};
}

// A layer's tile number at a cell; 0 outside the grid or without the layer.
// (The engine's layer itself reads 0 outside its grid.)
inline int tileAt(const eng::TileLayer* layer, int col, int row) {
    return layer ? static_cast<int>(layer->tileGIDAt(col, row)) : 0;
}
inline int tileAt(const eng::TileLayer* layer, Cell c) { return tileAt(layer, c.col, c.row); }

// ---- probes around the player -----------------------------------------------------
// The seven cells the head-collision step stores each frame in `tileProbes`:
// probe i takes tileProbes[2i] (column) and tileProbes[2i + 1] (row).
enum Probe {
    kRightFoot = 0,
    kLeftFoot,
    kHeadRight,
    kHeadLeft,
    kHeadCentre,
    kLeftSide,
    kRightSide,
    kProbeCount
};

// The probe's point for the player's feet at (x, y), each coordinate floored
// to whole pixels.
eng::Vec2 probePoint(Probe probe, eng::Vec2 feet, float T, float u);

// The four points of the horizontal movement step.
enum MoveProbe { kLeftLow = 0, kRightLow, kLeftHigh, kRightHigh, kMoveProbeCount };
eng::Vec2 moveProbePoint(MoveProbe probe, eng::Vec2 feet, float T, float u);

}  // namespace level
