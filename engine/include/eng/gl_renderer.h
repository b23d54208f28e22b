// Plays a RenderQueue back with OpenGL ES 2.0 (GLSL ES 1.00 only).
//
// Coordinates: vertices are window pixels, origin bottom-left; the projection
// maps [0, width] x [0, height] onto the viewport. Texture coordinates have
// v = 0 at the texture's top row (Texture keeps rows top to bottom and they
// are uploaded as they are).
//
// Line widths are window pixels (as glLineWidth), not scaled by any node.
//
// One Quads command is one draw call (a very long one is split only past the
// 16-bit index range). A frame's vertices go into one vertex buffer that is
// reused from frame to frame; its storage is made again only to grow, so the
// driver holds one buffer, not one per frame drawn since the last swap.
// Blend, texture and shader go through a state cache; what it really changes
// is counted per frame in stats().
//
// Everything GL lives in the context that was current at init(). After the
// context is lost and a new one is made current, restore() forgets the old
// names (without deleting: they died with the context), makes the shaders and
// buffers again and moves every texture to a new upload generation, so each
// uploads again from the pixels it keeps the next time it is drawn.
//
// No GL header is needed to use this class.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "eng/render_queue.h"
#include "eng/types.h"

namespace eng {

class Texture;

struct RenderStats {
    uint32_t drawCalls = 0;
    // Sum of the three below: what the state cache really changed.
    uint32_t stateChanges = 0;
    uint32_t shaderChanges = 0;
    uint32_t textureBinds = 0;
    uint32_t blendChanges = 0;
    uint32_t textureUploads = 0;
    uint32_t quads = 0;
    // Vertex-buffer storage made this frame: 0 once it is large enough.
    uint32_t bufferAllocations = 0;
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();  // calls shutdown()
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and makes the buffers in the current context.
    // False (with the reason logged and in lastError()) when that fails.
    bool init();
    // The GL context was lost and a new one is current: drop every old
    // name, make everything again. Textures upload again on their next draw.
    bool restore();
    // Deletes what this renderer made (its context must still be current) and
    // detaches it from the textures. Safe to call twice.
    void shutdown();
    bool isReady() const { return ready_; }
    const std::string& lastError() const { return lastError_; }

    // The drawing surface in pixels: viewport and projection.
    void setFrameSize(int width, int height);
    int frameWidth() const { return width_; }
    int frameHeight() const { return height_; }

    // Colour the frame is cleared to (straight RGBA, 0..1); black by default.
    void setClearColor(float r, float g, float b, float a);

    // Clears (when asked), then draws every command in order. Stats start
    // again at every call.
    void render(const RenderQueue& queue, bool clear = true);
    const RenderStats& stats() const { return stats_; }

    // Forget what the cache believes about GL state (after foreign GL code).
    void invalidateStateCache();

    // Uploads the texture now if its GL copy is missing or stale.
    void prepareTexture(Texture* texture);

    // Pixels of the bound framebuffer as RGBA rows from top to bottom; x, y
    // are the rectangle's bottom-left corner in window pixels.
    std::vector<uint8_t> readPixels(int x, int y, int width, int height) const;
    std::vector<uint8_t> readFrame() const { return readPixels(0, 0, width_, height_); }
    // The whole frame as a PNG file; false with a logged reason on failure.
    bool saveScreenshot(const std::string& path) const;

    // The renderer of the live context, or null (one at a time).
    static GlRenderer* current();

private:
    struct Program {
        uint32_t id = 0;
        int projection = -1;
        int sampler = -1;
        int projectionFor[2] = {-1, -1};  // frame size the uniform holds
    };
    static void releaseTextureName(uint32_t name);
    bool createObjects();
    void forgetObjects();
    bool buildProgram(Program& p, const char* vs, const char* fs);
    void useProgram(ShaderKind kind);
    void bindTexture(uint32_t name);
    void setBlend(BlendFunc blend);
    void bindArrayBuffer(uint32_t buffer);
    // The frame's vertices into the vertex buffer, whose storage grows (by
    // doubling) only when a frame needs more.
    void uploadVertices(const RenderQueue& queue);
    void setVertexLayout(bool quads, size_t byteOffset);
    uint32_t textureName(Texture* texture);
    void drawQuads(const RenderQueue& queue, const DrawCommand& cmd);
    void drawLineStrip(const RenderQueue& queue, const DrawCommand& cmd);

    bool ready_ = false;
    std::string lastError_;
    int width_ = 0, height_ = 0;
    float clear_[4] = {0.f, 0.f, 0.f, 1.f};

    Program textured_, solid_;
    uint32_t vertexBuffer_ = 0, indexBuffer_ = 0, whiteTexture_ = 0;
    size_t vertexBufferBytes_ = 0;
    size_t lineOffset_ = 0;  // where this frame's line points start in the vertex buffer
    float lineWidthMax_ = 1.f;
    int maxTextureSize_ = 0;

    // State cache; ~0u means unknown.
    uint32_t curProgram_ = ~0u;
    uint32_t curTexture_ = ~0u;
    uint32_t curArrayBuffer_ = ~0u;
    BlendFunc curBlend_{~0u, ~0u};
    int curLayout_ = -1;  // 0 quads, 1 lines
    size_t curLayoutOffset_ = ~size_t(0);

    RenderStats stats_;
};

}  // namespace eng
