// What a frame draws, as a list of commands in drawing order. Nodes append
// to it while the tree is visited; the GL renderer plays it back. Vertices
// are already in window pixels (origin bottom-left), so consecutive quads
// that share texture, shader and blend state merge into one command, which
// the renderer draws with one call.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "eng/types.h"

namespace eng {

class Texture;

struct Vertex {
    float x = 0.f, y = 0.f;
    Color4B color;
    float u = 0.f, v = 0.f;
};

// Corners of one textured or coloured rectangle.
struct Quad {
    Vertex bl, br, tl, tr;
};

// The rectangle (x0, y0)-(x1, y1) of a node's space, y up, mapped to the
// window in one colour; (u0, v0) is the texture point of its top-left corner
// and (u1, v1) that of its bottom-right.
inline Quad makeQuad(const Affine& nodeToWorld, float x0, float y0, float x1, float y1, Color4B color,
                     float u0 = 0.f, float v0 = 0.f, float u1 = 0.f, float v1 = 0.f) {
    const Vec2 bl = nodeToWorld.apply({x0, y0}), br = nodeToWorld.apply({x1, y0});
    const Vec2 tl = nodeToWorld.apply({x0, y1}), tr = nodeToWorld.apply({x1, y1});
    return {{bl.x, bl.y, color, u0, v1}, {br.x, br.y, color, u1, v1}, {tl.x, tl.y, color, u0, v0},
            {tr.x, tr.y, color, u1, v0}};
}

enum class ShaderKind : uint8_t {
    Textured,  // texture times vertex colour
    Solid,     // vertex colour only (colour and gradient layers)
};

struct DrawCommand {
    enum class Type : uint8_t { Quads, LineStrip, Custom };
    Type type = Type::Quads;
    Texture* texture = nullptr;  // kept alive by its node for the frame
    ShaderKind shader = ShaderKind::Textured;
    BlendFunc blend = kBlendAlpha;
    // Quads: range in quads(); LineStrip: range in linePoints().
    uint32_t first = 0;
    uint32_t count = 0;
    // LineStrip only.
    float lineWidth = 1.f;
    Color4B lineColor;
    BlendFunc blendAfter = kBlendAlpha;  // blend function left set after the strip
    std::function<void()> custom;        // Custom only: runs with GL current
};

class RenderQueue {
public:
    void clear();

    void addQuads(Texture* texture, ShaderKind shader, BlendFunc blend, const Quad* quads, size_t n);
    void addQuad(Texture* texture, ShaderKind shader, BlendFunc blend, const Quad& quad) {
        addQuads(texture, shader, blend, &quad, 1);
    }
    // A line strip through points already transformed to window pixels.
    void addLineStrip(const Vec2* points, size_t n, float width, Color4B color, BlendFunc blend,
                      BlendFunc blendAfter);
    void addCustom(std::function<void()> fn);

    const std::vector<DrawCommand>& commands() const { return commands_; }
    const std::vector<Quad>& quads() const { return quads_; }
    const std::vector<Vec2>& linePoints() const { return linePoints_; }

private:
    std::vector<DrawCommand> commands_;
    std::vector<Quad> quads_;
    std::vector<Vec2> linePoints_;
};

}  // namespace eng
