// Plain value types shared by the whole engine: points, sizes, rectangles,
// colours, blend functions and 2D affine transforms.
#pragma once

#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
};

// Axis-aligned rectangle. A negative width or height is kept as given: the
// right (top) edge then lies left of (below) the origin.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    float minX() const { return std::fmin(origin.x, origin.x + size.width); }
    float maxX() const { return std::fmax(origin.x, origin.x + size.width); }
    float minY() const { return std::fmin(origin.y, origin.y + size.height); }
    float maxY() const { return std::fmax(origin.y, origin.y + size.height); }
    float midX() const { return origin.x + size.width * 0.5f; }
    float midY() const { return origin.y + size.height * 0.5f; }

    // Edges count as inside.
    bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Touching edges count as overlapping.
    bool intersects(const Rect& o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(Color3B o) const { return !(*this == o); }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(Color4B o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(Color4B o) const { return !(*this == o); }
};

namespace colors {
inline constexpr Color3B white{255, 255, 255};
inline constexpr Color3B black{0, 0, 0};
}  // namespace colors

// GL blend factors by their GL values, so the engine headers need no GL header.
namespace blend {
inline constexpr uint32_t kZero = 0;
inline constexpr uint32_t kOne = 1;
inline constexpr uint32_t kSrcAlpha = 0x0302;
inline constexpr uint32_t kOneMinusSrcAlpha = 0x0303;
}  // namespace blend

struct BlendFunc {
    uint32_t src = blend::kSrcAlpha;
    uint32_t dst = blend::kOneMinusSrcAlpha;
    constexpr bool operator==(BlendFunc o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(BlendFunc o) const { return !(*this == o); }
};

// Textures keep straight (not premultiplied) alpha, so this is the default.
inline constexpr BlendFunc kBlendAlpha{blend::kSrcAlpha, blend::kOneMinusSrcAlpha};
inline constexpr BlendFunc kBlendOpaque{blend::kOne, blend::kZero};

// Sine and cosine of an angle in degrees, exact at multiples of 90°, so that
// quarter turns give exact boxes and whole turns end as they started.
void sinCosDegrees(float degrees, float& sine, float& cosine);

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static constexpr Affine identity() { return {}; }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The transform that applies `inner` first, then this one.
    Affine concat(const Affine& inner) const {
        return {a * inner.a + c * inner.b,      b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,      b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    Affine inverse() const {
        const float det = a * d - b * c;
        if (det == 0.f) return {};
        const float id = 1.f / det;
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    // Axis-aligned box of a rectangle under this transform.
    Rect applyToRect(const Rect& r) const;
};

}  // namespace eng
