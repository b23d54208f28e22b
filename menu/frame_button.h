// The menu's picture buttons: two sprites of one sheet frame, the normal
// and the pressed picture, calling a member of the target.
#pragma once

#include "eng/menu.h"
#include "eng/sprite.h"

namespace menu {

template <class T>
eng::Ptr<eng::MenuItemSprite> frameButton(const char* frame, T* target, void (T::*push)(eng::Ref*)) {
    return eng::MenuItemSprite::create(eng::Sprite::createWithSpriteFrameName(frame),
                                       eng::Sprite::createWithSpriteFrameName(frame), target, push);
}

}  // namespace menu
