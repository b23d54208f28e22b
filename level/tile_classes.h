// What a cell does to the player, told by its tile number alone: the level
// maps carry no tile properties. Each class is a closed set of numbers of one
// layer; a number that is not listed is not in the class.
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

// ---- tile numbers the level build and the movement steps name ----------------
namespace tile {
// "Items"
inline constexpr int kStoneBlock = 6;
inline constexpr int kRopeRing = 8;
inline constexpr int kItemBlock = 28;
inline constexpr int kPlank = 30;  // floor from above only
// "Waterbridge"
inline constexpr int kWaterSurface = 94;
inline constexpr int kLava = 95;
inline constexpr int kDeepWater = 105;
// "Info"
inline constexpr int kIce = 109;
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
constexpr bool isItemsHazardTile(int n) { return n == 74 || n == 75; }
constexpr bool isWaterHazardTile(int n) { return n == 106; }
// "Waterbridge"
constexpr bool isWaterSurfaceTile(int n) { return n == tile::kWaterSurface; }
constexpr bool isDeepWaterTile(int n) { return n == tile::kDeepWater; }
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
    {82, 93, 0.f, 1.f, true, 12.f},     // steep, rising to the right
    {62, 73, 1.f, -1.f, false, 12.f},   // steep, rising to the left
    {69, 80, 0.f, 0.5f, true, 18.f},    // gentle, rising right, lower half
    {70, 81, 0.5f, 0.5f, true, 18.f},   // gentle, rising right, upper half
    {68, 79, 0.5f, -0.5f, false, 18.f}, // gentle, rising left, lower half
    {67, 78, 1.f, -0.5f, false, 18.f},  // gentle, rising left, upper half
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
