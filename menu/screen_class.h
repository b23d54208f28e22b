// Where the title menu and the promotion screen put things: points of the
// 480 x 320 design space mapped to the window, and the sprite scale of the
// window's class.
#pragma once

#include "eng/director.h"
#include "eng/types.h"

namespace menu {

// Widest window of the small class; wider ones use the 54-pixel pictures.
inline constexpr float kSmallClassMaxWidth = 854.f;

inline bool isWideWindow(float width) { return width > kSmallClassMaxWidth; }

// (x * W / 480, y * H / 320), formed in double precision from the window
// size read at each call. Used for points and for moves alike.
inline eng::Vec2 designPoint(float x, float y) {
    const eng::Size win = eng::Director::instance().winSize();
    return eng::Vec2(static_cast<float>(static_cast<double>(x) * (static_cast<double>(win.width) / 480.0)),
                     static_cast<float>(static_cast<double>(y) * (static_cast<double>(win.height) / 320.0)));
}
inline eng::Vec2 designPoint(eng::Vec2 p) { return designPoint(p.x, p.y); }

// Sprite scale of the window's class: width/560, or width/1280 in a window
// wider than 854 pixels.
inline float screenScale(float width) { return isWideWindow(width) ? width / 1280.f : width / 560.f; }
inline float screenScale() { return screenScale(eng::Director::instance().winSize().width); }

}  // namespace menu
