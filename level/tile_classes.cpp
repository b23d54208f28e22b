/*
 * Maps a tile number to its slope data, and the player's feet to the points tested around them.
 * The points come out floored but are still positions; cellOf has yet to turn them into a column
 * and row.
 */
#include "level/tile_classes.h"

namespace level {

const SlopeShape* slopeShapeOf(int n) {
    for (const SlopeShape& s : kSlopeShapes)
        if (s.tile == n || s.filler == n) return &s;
    return nullptr;
}

// The five-unit inset keeps foot and head probes inside the tile-wide span, while the side probes
// sit on its edges. With T = 32, u = 1 and feet at x = 100.5, kRightFoot gives 111.5, floored to
// 111.
eng::Vec2 probePoint(Probe probe, eng::Vec2 feet, float T, float u) {
    eng::Vec2 p = feet;
    switch (probe) {
        case kRightFoot: p = {feet.x + T / 2 - 5 * u, feet.y}; break;
        case kLeftFoot: p = {feet.x - T / 2 + 5 * u, feet.y}; break;
        case kHeadRight: p = {feet.x + T / 2 - 5 * u, feet.y + 2 * T}; break;
        case kHeadLeft: p = {feet.x - T / 2 + 5 * u, feet.y + 2 * T}; break;
        case kHeadCentre: p = {feet.x, feet.y + 2 * T}; break;
        case kLeftSide: p = {feet.x - T / 2, feet.y + T - 4 * u}; break;
        case kRightSide: p = {feet.x + T / 2, feet.y + T - 4 * u}; break;
        case kProbeCount: break;
    }
    return {std::floor(p.x), std::floor(p.y)};
}

eng::Vec2 moveProbePoint(MoveProbe probe, eng::Vec2 feet, float T, float u) {
    eng::Vec2 p = feet;
    switch (probe) {
        case kLeftLow: p = {feet.x - T / 2 + 3 * u, feet.y + 5 * u}; break;
        case kRightLow: p = {feet.x + T / 2 - 3 * u, feet.y + 5 * u}; break;
        case kLeftHigh: p = {feet.x - T / 2 + 3 * u, feet.y + 38 * u}; break;
        case kRightHigh: p = {feet.x + T / 2 - 3 * u, feet.y + 38 * u}; break;
        case kMoveProbeCount: break;
    }
    return {std::floor(p.x), std::floor(p.y)};
}

}  // namespace level
