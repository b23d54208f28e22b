// A live ES 2.0 context with a renderer, and helpers to read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "eng/gl_renderer.h"
#include "eng/render_queue.h"
#include "eng/texture.h"
#include "platform/headless_gl.h"

namespace gltest {

struct Rgba {
    int r, g, b, a;
};

inline ::testing::AssertionResult near(Rgba got, Rgba want, int tol = 2, bool withAlpha = false) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tol; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || (withAlpha && off(got.a, want.a)))
        return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ", "
                                             << got.a << "), want (" << want.r << ", " << want.g << ", "
                                             << want.b << ", " << want.a << ")";
    return ::testing::AssertionSuccess();
}

// A quad covering [x, x + w) x [y, y + h) in window pixels with full texture.
inline eng::Quad rectQuad(float x, float y, float w, float h, eng::Color4B c = {}) {
    eng::Quad q;
    q.bl = {x, y, c, 0.f, 1.f};
    q.br = {x + w, y, c, 1.f, 1.f};
    q.tl = {x, y + h, c, 0.f, 0.f};
    q.tr = {x + w, y + h, c, 1.f, 0.f};
    return q;
}

inline eng::Ptr<eng::Texture> solidTexture(int w, int h, eng::Color4B c) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return eng::Texture::createWithPixels(w, h, std::move(px));
}

class GlTest : public ::testing::Test {
protected:
    static constexpr int kW = 96, kH = 64;

    void SetUp() override {
        ASSERT_TRUE(gl.create(kW, kH)) << gl.error();
        // A true ES 2.0 context (MESA_GLES_VERSION_OVERRIDE), so newer calls fail here.
        ASSERT_NE(gl.description().find("OpenGL ES 2.0"), std::string::npos) << gl.description();
        ASSERT_TRUE(renderer.init()) << renderer.lastError();
        renderer.setFrameSize(kW, kH);
    }
    void TearDown() override {
        renderer.shutdown();
        gl.destroy();
    }

    // Renders the queue and keeps the frame for pixel().
    void draw(const eng::RenderQueue& q) {
        renderer.render(q);
        frame = renderer.readFrame();
    }
    // x, y from the bottom-left, like the vertices.
    Rgba pixel(int x, int y) const {
        const size_t i = (size_t(kH - 1 - y) * kW + size_t(x)) * 4;
        return {frame[i], frame[i + 1], frame[i + 2], frame[i + 3]};
    }

    mb::HeadlessGl gl;
    eng::GlRenderer renderer;
    std::vector<uint8_t> frame;
};

}  // namespace gltest
