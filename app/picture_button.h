// Picture buttons as every scene makes them: two sprites of one picture, the
// normal and the pressed one, calling a member of the target.
#pragma once

#include <string>

#include "eng/menu.h"
#include "eng/sprite.h"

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
