#include "platform/pad_keys.h"

namespace mb {

eng::Vec2 padKeyPoint(PadKey key, float w, float h) {
    const bool wide = w > 854.f;
    const float s = wide ? h / 640.f : h / 320.f;  // the level layer's scale
    const float sk = h / 320.f;                    // s times the size factor
    const float split = wide ? 165.f * s : 105.f * s;
    // Steering and jumping fingers sit low, in the band below the throw
    // corner, so that they never throw whatever the window's shape.
    const float low = 50.f * sk;
    switch (key) {
        case PadKey::SteerLeft: return {split * 0.5f, low};
        case PadKey::SteerRight: return {(split + w * 0.5f) * 0.5f, low};
        case PadKey::Jump: return {w * 0.75f, low};
        case PadKey::Throw: return {w - 40.f * sk, (100.f * sk + (h - 50.f * sk)) * 0.5f};
        case PadKey::Pause: return {w * 0.5f, h - 25.f * sk};
    }
    return {};
}

}  // namespace mb
