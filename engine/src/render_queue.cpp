/*
 * Records drawing work as an ordered list of commands. Quads and line points are copied into two
 * shared arrays, and a command refers to its part by first index and count, so the caller's arrays
 * are not needed afterwards. Commands and arrays belong together, which is why clear empties all
 * three.
 */
#include "eng/render_queue.h"

namespace eng {

void RenderQueue::clear() {
    commands_.clear();
    quads_.clear();
    linePoints_.clear();
}

void RenderQueue::addQuads(Texture* texture, ShaderKind shader, BlendFunc blend, const Quad* quads,
                           size_t n) {
    if (n == 0) return;
    // Quads that share all state with the previous command extend it: that is
    // what makes one draw call per sheet.
    if (!commands_.empty()) {
        DrawCommand& last = commands_.back();
        // Only the latest command is tried, which preserves drawing order: textures A, B, A give
        // three commands. Adding 3 quads and then 2 with equal state gives one command with count
        // 5. The index test makes sure its range ends where the new quads begin.
        if (last.type == DrawCommand::Type::Quads && last.texture == texture && last.shader == shader &&
            last.blend == blend && last.first + last.count == quads_.size()) {
            quads_.insert(quads_.end(), quads, quads + n);
            last.count += static_cast<uint32_t>(n);
            return;
        }
    }
    DrawCommand cmd;
    cmd.type = DrawCommand::Type::Quads;
    cmd.texture = texture;
    cmd.shader = shader;
    cmd.blend = blend;
    cmd.first = static_cast<uint32_t>(quads_.size());
    cmd.count = static_cast<uint32_t>(n);
    quads_.insert(quads_.end(), quads, quads + n);
    commands_.push_back(std::move(cmd));
}

void RenderQueue::addLineStrip(const Vec2* points, size_t n, float width, Color4B color, BlendFunc blend,
                               BlendFunc blendAfter) {
    // A line needs two points; fewer add no command.
    if (n < 2) return;
    DrawCommand cmd;
    cmd.type = DrawCommand::Type::LineStrip;
    cmd.shader = ShaderKind::Solid;
    cmd.blend = blend;
    cmd.blendAfter = blendAfter;
    cmd.lineWidth = width;
    cmd.lineColor = color;
    cmd.first = static_cast<uint32_t>(linePoints_.size());
    cmd.count = static_cast<uint32_t>(n);
    linePoints_.insert(linePoints_.end(), points, points + n);
    commands_.push_back(std::move(cmd));
}

void RenderQueue::addCustom(std::function<void()> fn) {
    DrawCommand cmd;
    cmd.type = DrawCommand::Type::Custom;
    cmd.custom = std::move(fn);
    commands_.push_back(std::move(cmd));
}

}  // namespace eng
