/*
 * Supplies transform arithmetic: the sine and cosine of an angle in degrees, and the upright box
 * around a transformed rectangle.
 */
#include "eng/types.h"

#include <algorithm>
#include <cmath>

namespace eng {

void sinCosDegrees(float degrees, float& s, float& c) {
    const double r = std::fmod(static_cast<double>(degrees), 360.0);
    const double q = r < 0 ? r + 360.0 : r;
    // Quarter turns get exact values, as a rounded pi would leave tiny non-zero remainders. For
    // example, -90 becomes 270 above and gives s = -1, c = 0.
    if (q == 0.0) { s = 0.f; c = 1.f; return; }
    if (q == 90.0) { s = 1.f; c = 0.f; return; }
    if (q == 180.0) { s = 0.f; c = -1.f; return; }
    if (q == 270.0) { s = -1.f; c = 0.f; return; }
    const double rad = q * 3.14159265358979323846 / 180.0;
    s = static_cast<float>(std::sin(rad));
    c = static_cast<float>(std::cos(rad));
}

// Takes all four corners, since after a rotation or a flip any of them can be the outermost.
Rect Affine::applyToRect(const Rect& r) const {
    const Vec2 p[4] = {apply({r.origin.x, r.origin.y}),
                       apply({r.origin.x + r.size.width, r.origin.y}),
                       apply({r.origin.x, r.origin.y + r.size.height}),
                       apply({r.origin.x + r.size.width, r.origin.y + r.size.height})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace eng
