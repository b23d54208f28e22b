#include "eng/types.h"

#include <algorithm>

namespace eng {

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
