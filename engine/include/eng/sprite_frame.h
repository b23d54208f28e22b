// A rectangle of a texture that a sprite can show: from a sheet, possibly
// rotated (stored turned 90° clockwise in the sheet) and trimmed (transparent
// borders cut away; `originalSize` is the untrimmed size, `offset` the
// trimmed centre's distance from the untrimmed centre, y up).
#pragma once

#include <string>

#include "eng/ref.h"
#include "eng/texture.h"
#include "eng/types.h"

namespace eng {

class SpriteFrame : public Ref {
public:
    // `rect` is in texture pixels with its origin at the texture's top-left;
    // for a rotated frame it is the unrotated size (width and height as shown).
    static Ptr<SpriteFrame> create(const Ptr<Texture>& texture, Rect rect, bool rotated = false,
                                   Vec2 offset = {}, Size originalSize = {});

    Texture* texture() const { return texture_.get(); }
    const Ptr<Texture>& texturePtr() const { return texture_; }
    Rect rect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }
    // The frame's name in the cache, when it came from a sheet.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    SpriteFrame() = default;
    Ptr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace eng
