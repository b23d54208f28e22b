/*
 * Maps design-space points to window pixels with a separate factor for each axis, so places
 * stretch with the window: in 960 x 480 the point (240, 160) becomes (480, 240).
 */
#include "app/display.h"

#include "eng/director.h"

namespace display {

eng::Vec2 designPointIn(eng::Size win, float x, float y) {
    const double sx = static_cast<double>(win.width) / kDesignWidth;
    const double sy = static_cast<double>(win.height) / kDesignHeight;
    return eng::Vec2(static_cast<float>(static_cast<double>(x) * sx),
                     static_cast<float>(static_cast<double>(y) * sy));
}

eng::Vec2 designPoint(float x, float y) { return designPointIn(eng::Director::instance().winSize(), x, y); }

}  // namespace display
