#include <gtest/gtest.h>

#include "platform/pad_keys.h"

using mb::PadKey;

namespace {

// The level's own sorting of a new touch, as its touch handler does it,
// with pine cones held (so the throw corner throws).
PadKey regionOf(eng::Vec2 p, float w, float h) {
    const bool wide = w > 854.f;
    const float k = wide ? 2.f : 1.f;
    const float s = wide ? h / 640.f : h / 320.f;
    if (p.y > h - 50.f * s * k) return PadKey::Pause;
    if (p.x > w / 2.f) {
        if (p.x > w - 80.f * s * k && p.y > 100.f * s * k) return PadKey::Throw;
        return PadKey::Jump;
    }
    const float split = wide ? 165.f * s : 105.f * s;
    return p.x < split ? PadKey::SteerLeft : PadKey::SteerRight;
}

TEST(PadKeys, EveryKeyLandsInItsRegionForEveryWindowClass) {
    const float sizes[][2] = {{480, 320}, {854, 480}, {800, 600}, {960, 640}, {1280, 720}, {2560, 1440}, {1024, 768}};
    const PadKey keys[] = {PadKey::SteerLeft, PadKey::SteerRight, PadKey::Jump, PadKey::Throw, PadKey::Pause};
    for (const auto& sz : sizes) {
        for (PadKey key : keys) {
            const eng::Vec2 p = mb::padKeyPoint(key, sz[0], sz[1]);
            EXPECT_EQ(regionOf(p, sz[0], sz[1]), key) << sz[0] << "x" << sz[1] << " key " << int(key);
            EXPECT_GE(p.x, 0.f);
            EXPECT_LT(p.x, sz[0]);
            EXPECT_GE(p.y, 0.f);
            EXPECT_LT(p.y, sz[1]);
        }
    }
}

TEST(PadKeys, PointsInTheSmallWindow) {
    // 480 x 320: split at 105, throw corner from x 400 and y 100, strip above 270.
    EXPECT_FLOAT_EQ(mb::padKeyPoint(PadKey::SteerLeft, 480, 320).x, 52.5f);
    EXPECT_FLOAT_EQ(mb::padKeyPoint(PadKey::SteerRight, 480, 320).x, 172.5f);
    EXPECT_FLOAT_EQ(mb::padKeyPoint(PadKey::Throw, 480, 320).x, 440.f);
    EXPECT_FLOAT_EQ(mb::padKeyPoint(PadKey::Throw, 480, 320).y, 185.f);
    EXPECT_FLOAT_EQ(mb::padKeyPoint(PadKey::Pause, 480, 320).y, 295.f);
}

}  // namespace
