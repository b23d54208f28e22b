/*
 * Draws render queues through the GL renderer in an off-screen 96 x 64 context and checks the
 * pixels that come back, along with the counters kept for each frame. Most tests fill a queue,
 * call draw() and probe single pixels counted from the bottom-left, over a black background.
 * Others read GL state directly, or destroy the context and restore the renderer, to check that
 * what it remembers still matches what GL holds.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "eng/file_utils.h"
#include "eng/png.h"
#include "gl_fixture.h"

using namespace eng;
using namespace gltest;

namespace {

constexpr Color4B kWhite{255, 255, 255, 255};

class Renderer : public GlTest {};

// The quad covers x 10 to 29 and y 20 to 29. Two opposite corners are probed inside, then one
// pixel beyond each of the four sides.
TEST_F(Renderer, TexturedQuadCoversExactlyItsPixels) {
    Ptr<Texture> red = solidTexture(5, 3, {255, 0, 0, 255});  // not a power of two
    RenderQueue q;
    q.addQuad(red.get(), ShaderKind::Textured, kBlendAlpha, rectQuad(10, 20, 20, 10));
    draw(q);
    EXPECT_TRUE(near(pixel(10, 20), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(29, 29), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(9, 25), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(30, 25), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(20, 19), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(20, 30), {0, 0, 0, 255}));
    EXPECT_EQ(renderer.stats().drawCalls, 1u);
    EXPECT_EQ(renderer.stats().textureUploads, 1u);
}

TEST_F(Renderer, TopRowOfTheTextureIsAtVZero) {
    // Two rows: blue on top, green below.
    std::vector<uint8_t> px = {0, 0, 255, 255, 0, 255, 0, 255};
    Ptr<Texture> t = Texture::createWithPixels(1, 2, px);
    // Nearest sampling keeps the two rows apart; with smoothing they would mix around the middle
    // of the quad.
    t->setAliasTexParameters();
    RenderQueue q;
    q.addQuad(t.get(), ShaderKind::Textured, kBlendAlpha, rectQuad(0, 0, 10, 20));
    draw(q);
    EXPECT_TRUE(near(pixel(5, 15), {0, 0, 255, 255}));
    EXPECT_TRUE(near(pixel(5, 4), {0, 255, 0, 255}));
}

TEST_F(Renderer, VertexColourTintsAndAlphaBlends) {
    Ptr<Texture> white = solidTexture(4, 4, kWhite);
    RenderQueue q;
    q.addQuad(nullptr, ShaderKind::Solid, kBlendAlpha, rectQuad(0, 0, 40, 40, {0, 0, 255, 255}));
    q.addQuad(white.get(), ShaderKind::Textured, kBlendAlpha, rectQuad(0, 0, 20, 20, {255, 128, 0, 255}));
    // Red at alpha 128 over the blue quad gives about 128 red and 127 blue.
    q.addQuad(white.get(), ShaderKind::Textured, kBlendAlpha, rectQuad(20, 0, 20, 20, {255, 0, 0, 128}));
    // Opaque blend writes a half-transparent source as it is (backdrops).
    q.addQuad(white.get(), ShaderKind::Textured, kBlendOpaque, rectQuad(0, 20, 20, 20, {0, 255, 0, 128}));
    draw(q);
    EXPECT_TRUE(near(pixel(5, 5), {255, 128, 0, 255}));
    EXPECT_TRUE(near(pixel(25, 5), {128, 0, 127, 255}));
    // The one probe here that compares alpha too, since an opaque blend has to store the 128 and
    // not mix it.
    EXPECT_TRUE(near(pixel(5, 25), {0, 255, 0, 128}, 2, true));
    EXPECT_TRUE(near(pixel(25, 25), {0, 0, 255, 255}));
}

// Both a null texture and one of size 0 x 0 must act as plain white, so that the quad shows its
// vertex colour.
TEST_F(Renderer, MissingTextureDrawsTheVertexColour) {
    RenderQueue q;
    q.addQuad(nullptr, ShaderKind::Textured, kBlendAlpha, rectQuad(0, 0, 10, 10, {10, 200, 30, 255}));
    Ptr<Texture> empty = Texture::createWithPixels(0, 0, {});
    q.addQuad(empty.get(), ShaderKind::Textured, kBlendAlpha, rectQuad(10, 0, 10, 10, {10, 200, 30, 255}));
    draw(q);
    EXPECT_TRUE(near(pixel(5, 5), {10, 200, 30, 255}));
    EXPECT_TRUE(near(pixel(15, 5), {10, 200, 30, 255}));
}

TEST_F(Renderer, SamplingFollowsTheTextureAndChangesUploadAgain) {
    // Red | green | blue, stretched over 30 pixels.
    std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
    Ptr<Texture> t = Texture::createWithPixels(3, 1, px);
    RenderQueue q;
    q.addQuad(t.get(), ShaderKind::Textured, kBlendOpaque, rectQuad(0, 0, 30, 4));

    t->setAliasTexParameters();
    draw(q);
    // Each texel spans ten pixels, so 9 is the last red pixel and 10 the first green one.
    EXPECT_TRUE(near(pixel(9, 1), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(10, 1), {0, 255, 0, 255}));
    EXPECT_EQ(renderer.stats().textureUploads, 1u);

    t->setAntiAliasTexParameters();
    draw(q);
    // The centre of pixel 9 lies at 0.95 texels, between the red centre at 0.5 and the green one
    // at 1.5. Smoothing gives about 55 % red and 45 % green, roughly 140 and 115.
    const Rgba mixed = pixel(9, 1);
    EXPECT_GT(mixed.r, 100);
    EXPECT_GT(mixed.g, 100);
    EXPECT_EQ(renderer.stats().textureUploads, 1u);

    // Nothing has changed since the last frame, so nothing is uploaded; the counter starts afresh
    // with each frame.
    draw(q);
    EXPECT_EQ(renderer.stats().textureUploads, 0u);

    // The size changes as well, from 3 x 1 to 1 x 1, and the queue filled earlier picks that up
    // because it refers to the texture, not to its pixels.
    t->setPixels(1, 1, {255, 255, 0, 255});
    draw(q);
    EXPECT_TRUE(near(pixel(25, 1), {255, 255, 0, 255}));
    EXPECT_EQ(renderer.stats().textureUploads, 1u);
}

TEST_F(Renderer, OneDrawCallPerCommandAndCountedStateChanges) {
    Ptr<Texture> a = solidTexture(8, 8, {255, 0, 0, 255});
    Ptr<Texture> b = solidTexture(8, 8, {0, 255, 0, 255});
    RenderQueue q;
    for (int i = 0; i < 30; ++i) {
        // Quads 10 to 19 use b and the rest a. The last run of a cannot join the first without
        // changing the drawing order, so these make three commands and the solid quad a fourth.
        Texture* t = (i / 10 == 1) ? b.get() : a.get();
        q.addQuad(t, ShaderKind::Textured, kBlendAlpha, rectQuad(float(i * 3), 0, 3, 10));
    }
    q.addQuad(nullptr, ShaderKind::Solid, kBlendAlpha, rectQuad(0, 40, 10, 10, {0, 0, 255, 255}));
    ASSERT_EQ(q.commands().size(), 4u);
    draw(q);
    const RenderStats& s = renderer.stats();
    EXPECT_EQ(s.drawCalls, 4u);
    EXPECT_EQ(s.quads, 31u);
    EXPECT_EQ(s.shaderChanges, 2u);
    EXPECT_EQ(s.blendChanges, 1u);
    EXPECT_EQ(s.stateChanges, s.shaderChanges + s.textureBinds + s.blendChanges);
    EXPECT_TRUE(near(pixel(1, 5), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(31, 5), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixel(61, 5), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(5, 45), {0, 0, 255, 255}));
}

// 20,000 quads have 80,000 vertices, more than the 65,536 a 16-bit index can reach, so one command
// takes two draw calls. The blue quad falls into the second, which shows that this part is drawn,
// and drawn last.
TEST_F(Renderer, CommandPastTheIndexRangeIsSplitAndStillComplete) {
    // 20,000 one-pixel quads stacked on one pixel, the last one blue.
    std::vector<Quad> quads(20000, rectQuad(50, 30, 1, 1, {255, 0, 0, 255}));
    quads.back() = rectQuad(50, 30, 1, 1, {0, 0, 255, 255});
    RenderQueue q;
    q.addQuads(nullptr, ShaderKind::Solid, kBlendAlpha, quads.data(), quads.size());
    draw(q);
    EXPECT_EQ(renderer.stats().drawCalls, 2u);
    EXPECT_TRUE(near(pixel(50, 30), {0, 0, 255, 255}));
}

TEST_F(Renderer, LineStripUsesItsWidthAndBlendThenLeavesTheAfterBlendSet) {
    const Vec2 pts[] = {{0, 30.5f}, {40, 30.5f}, {90, 30.5f}};  // centred on row 30
    const BlendFunc after{blend::kOne, blend::kOneMinusSrcAlpha};
    RenderQueue q;
    // The first blend is used for drawing the strip, the second is what GL is left with
    // afterwards.
    q.addLineStrip(pts, 3, 3.f, {255, 255, 255, 128}, kBlendAlpha, after);
    draw(q);
    // Half-transparent white over black; three pixels thick.
    EXPECT_TRUE(near(pixel(60, 30), {128, 128, 128, 255}));
    EXPECT_TRUE(near(pixel(60, 29), {128, 128, 128, 255}));
    EXPECT_TRUE(near(pixel(60, 31), {128, 128, 128, 255}));
    EXPECT_TRUE(near(pixel(60, 33), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(60, 27), {0, 0, 0, 255}));
    // Asks GL itself, since the renderer's own record could differ from the real state.
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    EXPECT_EQ(GLenum(src), GLenum(GL_ONE));
    EXPECT_EQ(GLenum(dst), GLenum(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));

    // A quad after the strip gets its own blend again: with (ONE, ...) left
    // in place half-transparent red would come out at full strength.
    q.addQuad(nullptr, ShaderKind::Solid, kBlendAlpha, rectQuad(0, 0, 10, 10, {255, 0, 0, 128}));
    // The strip is still in the queue, so this frame has two draw calls.
    draw(q);
    EXPECT_TRUE(near(pixel(5, 5), {128, 0, 0, 255}));
    EXPECT_EQ(renderer.stats().drawCalls, 2u);
}

TEST_F(Renderer, FramesReuseOneVertexBufferThatGrowsOnlyWhenTooSmall) {
    // Quads and a strip share the buffer: the strip's points lie after the quads.
    auto frameOf = [](size_t quads) {
        RenderQueue q;
        std::vector<Quad> run(quads, rectQuad(0, 0, 10, 10, {255, 0, 0, 255}));
        q.addQuads(nullptr, ShaderKind::Solid, kBlendAlpha, run.data(), run.size());
        const Vec2 pts[] = {{20, 5.5f}, {60, 5.5f}};
        q.addLineStrip(pts, 2, 1.f, {0, 255, 0, 255}, kBlendAlpha, kBlendAlpha);
        return q;
    };
    const RenderQueue small = frameOf(3), large = frameOf(20000);
    struct Step {
        const RenderQueue* frame;
        uint32_t allocations;
    };
    // The first frame creates the buffer and the large one enlarges it. Going back to the small
    // frame keeps the large buffer, so that costs no allocation either.
    const Step steps[] = {{&small, 1}, {&small, 0}, {&small, 0}, {&large, 1}, {&large, 0}, {&small, 0}};
    for (const Step& step : steps) {
        draw(*step.frame);
        EXPECT_EQ(renderer.stats().bufferAllocations, step.allocations);
        EXPECT_TRUE(near(pixel(5, 5), {255, 0, 0, 255}));
        // The strip would be missing or misplaced here if its offset behind the quads were wrong.
        EXPECT_TRUE(near(pixel(40, 5), {0, 255, 0, 255}));
    }
}

TEST_F(Renderer, CustomCommandRunsInOrderAndCacheRecovers) {
    Ptr<Texture> green = solidTexture(2, 2, {0, 255, 0, 255});
    RenderQueue q;
    q.addQuad(green.get(), ShaderKind::Textured, kBlendAlpha, rectQuad(0, 0, 20, 20));
    q.addCustom([] {
        // Foreign drawing that leaves state behind.
        glEnable(GL_SCISSOR_TEST);
        // The scissor limits the clear to x 40 to 49 and y 0 to 9, so the quad drawn before it
        // stays intact.
        glScissor(40, 0, 10, 10);
        glClearColor(1, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        glBlendFunc(GL_ONE, GL_ONE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glUseProgram(0);
    });
    // Needs the same texture, shader and blend as the first quad. A renderer that still believed
    // its record from before the custom command would skip setting them and draw with what was
    // left behind.
    q.addQuad(green.get(), ShaderKind::Textured, kBlendAlpha, rectQuad(20, 0, 20, 20, {255, 255, 255, 128}));
    draw(q);
    EXPECT_TRUE(near(pixel(45, 5), {255, 255, 0, 255}));
    EXPECT_TRUE(near(pixel(5, 5), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixel(25, 5), {0, 128, 0, 255}));
}

TEST_F(Renderer, ReadPixelsGivesTopDownRows) {
    RenderQueue q;
    q.addQuad(nullptr, ShaderKind::Solid, kBlendAlpha, rectQuad(0, kH - 1, 1, 1, {255, 0, 0, 255}));
    renderer.render(q);
    const std::vector<uint8_t> rows = renderer.readFrame();
    ASSERT_EQ(rows.size(), size_t(kW * kH * 4));
    EXPECT_EQ(rows[0], 255);  // first row in memory is the top of the window
    EXPECT_EQ(rows[size_t((kH - 1) * kW) * 4], 0);
    // The rectangle is given from the bottom, but its rows come back top first: the red pixel at
    // kH - 1 comes before the empty one at kH - 2.
    const std::vector<uint8_t> corner = renderer.readPixels(0, kH - 2, 1, 2);
    ASSERT_EQ(corner.size(), 8u);
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[4], 0);
}

// The queue mixes a solid quad, a translucent textured one and a line strip, so shaders, texture
// and buffers all have to be rebuilt for the frames to match byte for byte.
TEST_F(Renderer, ContextLossRestoresTheSamePixels) {
    Ptr<Texture> t = solidTexture(7, 5, {200, 40, 90, 255});
    RenderQueue q;
    q.addQuad(nullptr, ShaderKind::Solid, kBlendAlpha, rectQuad(0, 0, kW, kH, {0, 0, 80, 255}));
    q.addQuad(t.get(), ShaderKind::Textured, kBlendAlpha, rectQuad(10, 10, 30, 20, {255, 255, 255, 160}));
    const Vec2 pts[] = {{0, 50}, {kW, 55}};
    q.addLineStrip(pts, 2, 2.f, {255, 255, 255, 255}, kBlendAlpha, kBlendAlpha);
    draw(q);
    // A copy, because the next draw() overwrites frame.
    const std::vector<uint8_t> before = frame;

    gl.destroy();
    ASSERT_TRUE(gl.create(kW, kH)) << gl.error();
    // The new context has none of the renderer's objects, so restore() must come before the next
    // draw.
    ASSERT_TRUE(renderer.restore()) << renderer.lastError();
    draw(q);
    // The texture is uploaded again from the pixels it keeps in memory, with no help from the
    // test.
    EXPECT_EQ(renderer.stats().textureUploads, 1u);
    EXPECT_EQ(frame, before);
}

TEST_F(Renderer, TextureOfALostContextNeverDeletesANewName) {
    Ptr<Texture> old = solidTexture(2, 2, {255, 0, 0, 255});
    RenderQueue q1;
    q1.addQuad(old.get(), ShaderKind::Textured, kBlendAlpha, rectQuad(0, 0, 10, 10));
    draw(q1);

    gl.destroy();
    ASSERT_TRUE(gl.create(kW, kH)) << gl.error();
    ASSERT_TRUE(renderer.restore());
    Ptr<Texture> fresh = solidTexture(2, 2, {0, 0, 255, 255});
    RenderQueue q2;
    q2.addQuad(fresh.get(), ShaderKind::Textured, kBlendAlpha, rectQuad(0, 0, 10, 10));
    draw(q2);
    // The old name may well equal the new one; dropping it must not touch GL.
    old = nullptr;
    // If dropping the old texture had deleted the shared name, this frame would lose its blue.
    draw(q2);
    EXPECT_TRUE(near(pixel(5, 5), {0, 0, 255, 255}));
}

TEST_F(Renderer, DroppedTextureFreesItsName) {
    Ptr<Texture> t = solidTexture(2, 2, kWhite);
    RenderQueue q;
    q.addQuad(t.get(), ShaderKind::Textured, kBlendAlpha, rectQuad(0, 0, 4, 4));
    draw(q);
    // GL gives the texture its name when it is first drawn, and the number must be copied before
    // the texture goes away.
    const GLuint name = t->glName;
    ASSERT_NE(name, 0u);
    EXPECT_TRUE(glIsTexture(name));
    // This was the last reference, so the texture dies here and its name goes with it. The queue
    // still has the bare pointer and must not be drawn again.
    t = nullptr;
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(Renderer, ScreenshotWritesAPng) {
    RenderQueue q;
    q.addQuad(nullptr, ShaderKind::Solid, kBlendAlpha, rectQuad(0, 0, 10, 10, {255, 0, 0, 255}));
    renderer.render(q);
    const std::string path = ::testing::TempDir() + "renderer_shot.png";
    ASSERT_TRUE(renderer.saveScreenshot(path));
    const LoadResult<Bytes> file = FileUtils::readPath(path);
    ASSERT_TRUE(file.ok()) << file.error();
    const LoadResult<Image> img = decodePng(file.value().data(), file.value().size(), path);
    ASSERT_TRUE(img.ok()) << img.error();
    ASSERT_EQ(img.value().width, kW);
    ASSERT_EQ(img.value().height, kH);
    // PNG rows run from the top, so the window's bottom-left pixel starts the last row.
    const uint8_t* bottomLeft = &img.value().rgba[size_t((kH - 1) * kW) * 4];
    EXPECT_EQ(bottomLeft[0], 255);
    EXPECT_EQ(bottomLeft[1], 0);
    EXPECT_EQ(bottomLeft[3], 255);
    // A file that cannot be created is reported through the return value.
    EXPECT_FALSE(renderer.saveScreenshot("/nonexistent-dir/x.png"));
}

}  // namespace
