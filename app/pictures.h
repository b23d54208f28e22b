// Sprites and buttons cut from pictures as every scene makes them.
#pragma once

#include <string>

#include "eng/menu.h"
#include "eng/sprite.h"
#include "eng/texture_cache.h"
#include "eng/types.h"

// A sprite of `rect` cut from a picture file; a missing file is logged and
// gives an empty sprite.
inline eng::Ptr<eng::Sprite> pictureCell(const std::string& file, eng::Rect rect) {
    eng::Texture* texture = eng::TextureCache::shared().addImage(file);
    if (!texture) return eng::Sprite::create(file);
    return eng::Sprite::createWithTexture(texture, rect);
}

// A picture button: two sprites of one picture, the normal and the pressed
// one, calling a member of the target.

// From a frame of the frame cache.
template <class T, class Method>
eng::Ptr<eng::MenuItemSprite> frameButton(const std::string& frame, T* target, Method push) {
    return eng::MenuItemSprite::create(eng::Sprite::createWithSpriteFrameName(frame),
                                       eng::Sprite::createWithSpriteFrameName(frame), target, push);
}

// From a picture file.
template <class T, class Method>
eng::Ptr<eng::MenuItemSprite> pictureButton(const std::string& file, T* target, Method push) {
    return eng::MenuItemSprite::create(eng::Sprite::create(file), eng::Sprite::create(file), target, push);
}
