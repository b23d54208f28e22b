/*
 * Checks how a window's width picks a layout class, a tile size and several scale factors. The
 * table brackets the switch: 854 is still narrow, with 27-pixel tiles and 560 as divisor, while
 * 855 is wide, with 54-pixel tiles and 1280.
 */
#include <gtest/gtest.h>

#include "app/display.h"

namespace {

TEST(Display, WindowClassByWidth) {
    struct Case {
        float width;
        bool wide;
        int tile;
        float scale, factor, promoScale;
        float backdropX;  // for a window 320 high
    };
    const Case cases[] = {
        {480, false, 27, 480.f / 560, 1, 480.f / 568, 1},
        {854, false, 27, 854.f / 560, 1, 854.f / 568, 854.f / 480},
        {855, true, 54, 855.f / 1280, 2, 855.f / 1136, 855.f / 960},
        {1280, true, 54, 1, 2, 1280.f / 1136, 1280.f / 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(display::isWide(c.width), c.wide);
        EXPECT_EQ(display::tilePixels(c.width), c.tile);
        EXPECT_FLOAT_EQ(display::screenScale(c.width), c.scale);
        EXPECT_FLOAT_EQ(display::sizeFactor(c.width), c.factor);
        EXPECT_FLOAT_EQ(display::screenScale(c.width, display::kPromoWidths), c.promoScale);
        EXPECT_FLOAT_EQ(display::backdropScale(eng::Size(c.width, 320)).x, c.backdropX);
    }
    // The table looks at the horizontal factor alone, so the vertical one is checked here.
    EXPECT_FLOAT_EQ(display::backdropScale(eng::Size(1280, 800)).y, 1.25f);
}

}  // namespace
