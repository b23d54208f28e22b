// Drawing 2,000 sprites from three sheets on Mesa's software GL: frame time
// and draw calls per frame (the goal is one draw per sheet).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "eng/director.h"
#include "eng/gl_renderer.h"
#include "eng/render_queue.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/sprite_batch.h"
#include "eng/texture.h"
#include "platform/headless_gl.h"

using namespace eng;

namespace {

constexpr int kW = 960, kH = 640;
constexpr int kSprites = 2000;

// Builds one opaque colour sheet whose cells are told apart by alpha alone. The first two columns
// and rows of each 32-texel cell get alpha 0: x = 33 gives 33 % 32 = 1 and is transparent, x = 34
// gives 2 and is opaque.
Ptr<Texture> makeSheet(uint8_t r, uint8_t g, uint8_t b) {
    // 256 x 256 of 32 x 32 cells with a transparent border, like a sheet.
    std::vector<uint8_t> px(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = &px[size_t(y * 256 + x) * 4];
            const bool border = x % 32 < 2 || y % 32 < 2;
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = border ? 0 : 255;
        }
    return Texture::createWithPixels(256, 256, std::move(px));
}

struct SpriteField {
    Ptr<Texture> sheets[3];
    struct Sprite {
        int sheet;
        Quad quad;
    };
    std::vector<Sprite> sprites;

    SpriteField() {
        sheets[0] = makeSheet(255, 80, 80);
        sheets[1] = makeSheet(80, 255, 80);
        sheets[2] = makeSheet(80, 80, 255);
        // The fixed seed gives every SpriteField the same layout, so the grouped and interleaved
        // runs draw identical sprites and differ only in order.
        std::mt19937 rng(7);
        for (int i = 0; i < kSprites; ++i) {
            Sprite s;
            // Round-robin gives the sheets 667, 667 and 666 sprites and makes neighbours in the
            // vector differ in sheet, which the interleaved fill relies on.
            s.sheet = i % 3;
            // The remainders stop at 927 and 607, so a 32-pixel sprite ends at 959 by 639 at most
            // and is never clipped by the 960 x 640 frame.
            const float x = float(rng() % (kW - 32)), y = float(rng() % (kH - 32));
            // Picks one of 8 x 8 cells: a remainder of 3 gives u = 0.375, and the cell ends at 0.5
            // because 32 / 256 = 0.125.
            const float u = float(rng() % 8) / 8.f, v = float(rng() % 8) / 8.f;
            const Color4B c{255, 255, 255, 255};
            // The sheet's first row sits at v = 0, so the bottom corners take the larger v to keep
            // the cell upright.
            s.quad.bl = {x, y, c, u, v + 0.125f};
            s.quad.br = {x + 32, y, c, u + 0.125f, v + 0.125f};
            s.quad.tl = {x, y + 32, c, u, v};
            s.quad.tr = {x + 32, y + 32, c, u + 0.125f, v};
            sprites.push_back(s);
        }
    }

    // Grouped: each sheet's sprites drawn together (a batch per sheet).
    // Interleaved: drawing order alternates sheets, so nothing merges.
    void fill(RenderQueue& q, bool grouped) const {
        // The same queue is filled again for each frame, and without this the quads of earlier
        // frames would pile up.
        q.clear();
        if (grouped) {
            // Three passes over the whole vector, so the grouped fill makes 6,000 comparisons per
            // frame, and they count towards its measured time.
            for (int sheet = 0; sheet < 3; ++sheet)
                for (const Sprite& s : sprites)
                    if (s.sheet == sheet) q.addQuad(sheets[sheet].get(), ShaderKind::Textured, kBlendAlpha, s.quad);
        } else {
            for (const Sprite& s : sprites) q.addQuad(sheets[s.sheet].get(), ShaderKind::Textured, kBlendAlpha, s.quad);
        }
    }
};

void renderSprites(benchmark::State& state, bool grouped) {
    // Locals are destroyed in reverse order, so the sheets and then the renderer go while this
    // context object still exists. The renderer's destructor makes GL calls, so keep this
    // declaration first.
    mb::HeadlessGl gl;
    GlRenderer renderer;
    if (!gl.create(kW, kH) || !renderer.init()) {
        state.SkipWithError("no GL context");
        return;
    }
    renderer.setFrameSize(kW, kH);
    SpriteField scene;
    RenderQueue q;
    // One frame is drawn outside the timing, so that the texture uploads and the first vertex
    // buffer allocation do not land in the first measured iteration.
    scene.fill(q, grouped);
    renderer.render(q);  // uploads
    glFinish();
    for (auto _ : state) {
        scene.fill(q, grouped);
        renderer.render(q);
        glFinish();  // the frame is only done when the rasteriser is
    }
    // The renderer resets its statistics at the start of each render, so these are the figures of
    // the last frame and not a sum over the iterations.
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["state_changes"] = renderer.stats().stateChanges;
    state.counters["sprites"] = kSprites;
    state.SetLabel(gl.description());
}

void BM_TwoThousandSpritesThreeSheets(benchmark::State& state) { renderSprites(state, true); }

// The same through the engine: 2,000 sprite nodes in three batches, the
// scene visited by the director into the queue every frame.
void BM_TwoThousandSpriteNodesThreeSheets(benchmark::State& state) {
    mb::HeadlessGl gl;
    GlRenderer renderer;
    if (!gl.create(kW, kH) || !renderer.init()) {
        state.SkipWithError("no GL context");
        return;
    }
    renderer.setFrameSize(kW, kH);
    // The director is shared by the whole process, so it is reset before the reference is taken
    // and again at the end, while the renderer and context still exist.
    Director::reset();
    Director& d = Director::instance();
    d.setWinSize(Size(kW, kH));
    const SpriteField data;  // its sheets
    Ptr<Scene> scene = Scene::create();
    Ptr<SpriteBatch> batches[3];
    for (int i = 0; i < 3; ++i) {
        batches[i] = SpriteBatch::createWithTexture(data.sheets[i].get(), kSprites);
        scene->addChild(batches[i]);
    }
    std::mt19937 rng(7);
    for (int i = 0; i < kSprites; ++i) {
        const int sheet = i % 3;
        Ptr<Sprite> s = Sprite::createWithTexture(data.sheets[sheet].get(),
                                                  Rect(float(rng() % 8) * 32, float(rng() % 8) * 32, 32, 32));
        // The shift by half a sprite gives x from 16 to 943 and y from 16 to 623, so a sprite
        // centred there stays inside the frame.
        s->setPosition(float(rng() % (kW - 32) + 16), float(rng() % (kH - 32) + 16));
        batches[sheet]->addChild(s);
    }
    d.runWithScene(scene.get());
    RenderQueue q;
    d.visit(q);
    renderer.render(q);
    glFinish();
    for (auto _ : state) {
        d.visit(q);
        renderer.render(q);
        glFinish();
    }
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["state_changes"] = renderer.stats().stateChanges;
    state.counters["sprites"] = kSprites;
    Director::reset();
}
// With no merging, the 2,000 quads cost 2,000 draws against three when grouped.
void BM_TwoThousandSpritesInterleaved(benchmark::State& state) { renderSprites(state, false); }

}  // namespace

// Wall time is reported because a software rasteriser can do its work on other threads, which the
// calling thread's CPU time would miss.
BENCHMARK(BM_TwoThousandSpritesThreeSheets)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwoThousandSpriteNodesThreeSheets)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwoThousandSpritesInterleaved)->Unit(benchmark::kMillisecond)->UseRealTime();
