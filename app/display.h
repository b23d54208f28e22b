// The window classes every scene lays itself out by, and the 480 x 320
// design space their places are given in. A window up to 854 pixels wide is
// of the small class (27-pixel pictures, sprite scale width/560, size factor
// 1); a wider one of the large class (54-pixel pictures, width/1280, size
// factor 2).
#pragma once

#include "eng/types.h"

namespace display {

inline constexpr float kDesignWidth = 480.f;
inline constexpr float kDesignHeight = 320.f;
// Widest window of the small class.
inline constexpr float kSmallClassMaxWidth = 854.f;

inline bool isWide(float width) { return width > kSmallClassMaxWidth; }

// The side of a tile, in pixels, and so the size folder of the pictures.
inline int tilePixels(float width) { return isWide(width) ? 54 : 27; }
// 1 in the small class, 2 in the large one.
inline float sizeFactor(float width) { return isWide(width) ? 2.f : 1.f; }

// The window widths a class's pictures are drawn for: the sprite scale is
// the window width over the one of its class.
struct ClassWidths {
    float small;
    float wide;
};
inline constexpr ClassWidths kSceneWidths{560.f, 1280.f};
// The promotion screen's picture is made for 568 and 1136 pixels.
inline constexpr ClassWidths kPromoWidths{568.f, 1136.f};

inline float referenceWidth(float width, ClassWidths widths = kSceneWidths) {
    return isWide(width) ? widths.wide : widths.small;
}
inline float screenScale(float width, ClassWidths widths = kSceneWidths) {
    return width / referenceWidth(width, widths);
}

// Full-window pictures are drawn for the design space: 480 x 320 in the
// small set, 960 x 640 in the large one.
inline eng::Vec2 backdropScale(eng::Size win) {
    if (!isWide(win.width)) return eng::Vec2(win.width / kDesignWidth, win.height / kDesignHeight);
    return eng::Vec2(win.width / (2.f * kDesignWidth), win.height / (2.f * kDesignHeight));
}

// The level draws its whole layer scaled to the window's height: its maps
// are made 320 pixels high in the small set, 640 in the large one.
inline float levelScale(eng::Size win) {
    return win.height / (isWide(win.width) ? 2.f * kDesignHeight : kDesignHeight);
}

// A point of the design space in a window of `win`: (x * W / 480, y * H /
// 320), formed in double precision. Used for points and for moves alike.
eng::Vec2 designPointIn(eng::Size win, float x, float y);
// The same in the window as it is at the call.
eng::Vec2 designPoint(float x, float y);
inline eng::Vec2 designPoint(eng::Vec2 p) { return designPoint(p.x, p.y); }

}  // namespace display
