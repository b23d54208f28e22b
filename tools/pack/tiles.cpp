/*
 * Draws one numbered tile as simple shapes, picking the look from the terrain class that the level
 * code reports for the number. drawTile walks a chain of tests in which the first match wins:
 * single numbers and level predicates come mixed, then the marker list, then a grey box for
 * whatever is left. Whichever branch ran, the number is written on top at the end.
 */
#include "pack/tiles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/tile_classes.h"

namespace pack {
namespace {

bool in(int n, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), n) != set.end(); }

// Markers of the "Info" layer (the layer is hidden in play).
bool isMarker(int n) {
    return in(n, {10, 12, 17, 21, 22, 24, 32, 33, 34, 35, 41, 42, 43, 44, 45, 54, 55, 56, 57, 58, 59, 66,
                  87, 88, 89, 90, 99, 100, 101, 102, 103, 107, 108, 109, 110, 111, 112, 113, 114, 115,
                  116, 117, 118, 119, 120, 121});
}

}  // namespace

void drawTile(Image& img, int x, int y, int t, int n, int set) {
    // Line thickness grows with the tile: 1 pixel at 27, 2 at 54, and never 0 for smaller tiles.
    const int k = std::max(1, t / 27);
    // Set 1 keeps the base hues and set 9 turns them by 320 degrees, so the nine sets stay
    // distinct.
    const double setHue = (set - 1) * 40.0;
    const Rgba earth = hsv(30 + setHue, 0.55, 0.55);
    const Rgba grass = hsv(100 + setHue, 0.6, 0.7);
    const std::string label = std::to_string(n);

    if (n == 6) {  // stone block
        img.shape(Shape::Box, x, y, t, t, hsv(220 + setHue, 0.1, 0.65), k);
        img.fillRect(x + k, y + t / 2, t - 2 * k, k, shade(hsv(220, 0.1, 0.65), 0.5));
    } else if (n == 28) {  // item block
        img.shape(Shape::Box, x, y, t, t, hsv(48, 0.85, 0.95), k);
    } else if (level::isWallTile(n)) {
        img.shape(Shape::Box, x, y, t, t, earth, k);
        img.fillRect(x, y, t, std::max(k, t / 6), grass);
        // The face a player can slide down.
        if (level::isLeftSlideTile(n)) img.fillRect(x + t - 2 * k, y, 2 * k, t, hsv(190, 0.7, 0.9));
        if (level::isRightSlideTile(n)) img.fillRect(x, y, 2 * k, t, hsv(190, 0.7, 0.9));
    } else if (level::isFloorTile(n)) {  // the plank: floor from above only
        img.shape(Shape::Box, x, y, t, std::max(3 * k, t / 3), shade(earth, 1.3), k);
    } else if (level::isSlopeFillerTile(n)) {
        img.shape(Shape::Box, x, y, t, t, shade(earth, 0.75), k);
    } else if (level::isHeadTile(n)) {  // stops a head only
        img.shape(Shape::Box, x, y, t, t / 2, shade(earth, 0.8), k);
    } else if (level::isSlopeTile(n)) {
        // The dereference relies on isSlopeTile and slopeShapeOf agreeing on which numbers are
        // slopes.
        const level::SlopeShape& slope = *level::slopeShapeOf(n);
        img.fillWhere(x, y, t, t, earth, [&](double px, double py) {
            return t - py <= double(slope.base) * t + double(slope.rise) * px;  // the surface's height
        });
    } else if (level::isItemsHazardTile(n) || level::isWaterHazardTile(n)) {  // spikes
        const Rgba red = hsv(0, 0.8, 0.85);
        // Three spikes, each a third of the tile wide. At t = 27, px = 4.5 gives f = 0.5 and tip =
        // 1, so filling starts at py = 8.1; at px = 0 the tip is 0 and nothing rises.
        img.fillWhere(x, y, t, t, red, [&](double px, double py) {
            const double w = t / 3.0;
            const double f = std::fmod(px, w) / w;
            const double tip = 1 - std::abs(f - 0.5) * 2;  // 1 at the spike's middle
            return py >= t - tip * t * 0.7;
        });
    } else if (n == 8) {  // rope ring
        img.shape(Shape::Ring, x + t / 4, y + t / 4, t / 2, t / 2, hsv(40, 0.5, 0.8), k);
    } else if (n == 94) {  // water surface
        img.fillRect(x, y + t / 3, t, t - t / 3, hsv(205, 0.8, 0.85, 150));
        img.fillRect(x, y + t / 3, t, k, hsv(195, 0.3, 1.0, 220));
    } else if (n == 105) {  // deep water
        img.fillRect(x, y, t, t, hsv(215, 0.85, 0.7, 160));
    } else if (n == 95) {  // lava
        img.fillRect(x, y + t / 4, t, t - t / 4, hsv(20, 0.95, 1.0));
    } else if (isMarker(n)) {
        img.strokeRect(x, y, t, t, hsv(300, 0.8, 0.9, 200), k);
        // Inset by the frame's thickness so the translucent fill does not blend over the outline.
        img.fillRect(x + k, y + k, t - 2 * k, t - 2 * k, hsv(300, 0.8, 0.9, 70));
    } else {
        img.shape(Shape::Box, x, y, t, t, hsv(0, 0, 0.5), k);
    }
    drawLabel(img, x, y, t, t, label, k);
}

}  // namespace pack
