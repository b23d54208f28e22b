/*
 * Builds a world door out of a sprite and four children, which start in the locked look. The
 * constructor makes the children without a picture for the door itself, and create then adds that
 * picture. Layout is a separate step because it depends on a size passed in by the caller.
 */
#include "world_map/world_sprite.h"

#include "eng/director.h"
#include "eng/log.h"
#include "world_map/map_common.h"

namespace {

constexpr float kNameScale = 1.1f;
constexpr float kIconScale = 0.95f;

}  // namespace

eng::Ptr<WorldSprite> WorldSprite::create(const std::string& frameName) {
    eng::Ptr<WorldSprite> door(new WorldSprite);
    map_common::showDoorFrame(door.get(), frameName);
    return door;
}

WorldSprite::WorldSprite() {
    if (!initWithTexture(nullptr, eng::Rect())) eng::log("Fail to Init Sprite!!");
    setScale(kDoorScale);
    const eng::Size win = eng::Director::instance().winSize();
    windowWidth = win.width;
    windowHeight = win.height;

    eng::Ptr<eng::Sprite> pot = eng::Sprite::create("worldTopf.png");
    eng::Ptr<eng::LabelBMFont> gold = eng::LabelBMFont::create("0", "Gold_font.fnt");
    eng::Ptr<eng::Sprite> name = eng::Sprite::createWithSpriteFrameName("Button_Back.png");
    eng::Ptr<eng::Sprite> lock = eng::Sprite::createWithSpriteFrameName("doorlock_world.png");
    iconFactor = 1.f;

    // The local handles end with the constructor, so these plain pointers rely on the door keeping
    // its children attached.
    goldLabel = addChild(gold, 0);
    potIcon = addChild(pot, 0);
    nameSprite = addChild(name, 0);
    lockSprite = addChild(lock, 0);

    // Built locked.
    lockSprite->setVisible(true);
    potIcon->setVisible(false);
    goldLabel->setVisible(false);
}

// Offsets are fractions of the given size: for 100 by 240, the name goes to (50, 264), the lock to
// (49, 140) and the pot to (50, -5).
void WorldSprite::setChildPositionsWithSize(eng::Size size) {
    const float w = size.width, h = size.height;
    nameSprite->setScale(kNameScale);
    nameSprite->setPosition(w / 2.f, h + h / 10.f);
    lockSprite->setPosition(w / 2.f - w / 100.f, h / 2.f + h / 12.f);
    potIcon->setScale(kIconScale * iconFactor);
    potIcon->setPosition(w / 2.f, -h / 48.f);
    // The total ends just right of the icon's middle, over the icon.
    goldLabel->setScale(kIconScale * iconFactor);
    // Anchored at its right edge, a longer total grows leftwards and its end stays put.
    goldLabel->setAnchorPoint(eng::Vec2(1.f, 0.5f));
    goldLabel->setPosition(potIcon->positionX() + potIcon->contentSize().width / 12.f, potIcon->positionY());
}
