// A world door of the world map: the door picture with the world's name
// picture above it, a lock while the world is locked, and once open a pot
// icon below it with the world's gold total. Built locked; the map opens it
// (hides the lock, shows the icon and the total) and never locks it again
// within one visit.
#pragma once

#include <string>

#include "eng/label_bmfont.h"
#include "eng/ref.h"
#include "eng/sprite.h"
#include "eng/types.h"

class WorldSprite : public eng::Sprite {
public:
    // The door's own scale, before the map's screen scale.
    static constexpr float kDoorScale = 0.8f;

    // A new door showing the frame `frameName` of the frame cache.
    static eng::Ptr<WorldSprite> create(const std::string& frameName);

    bool init() override { return true; }

    void setChildPositionsWithSize(eng::Size size);
    // The name picture, whose frame the map replaces by the world's title.
    eng::Sprite* getNameSprite() const { return nameSprite; }

    eng::Sprite* potIcon = nullptr;
    eng::LabelBMFont* goldLabel = nullptr;
    eng::Sprite* nameSprite = nullptr;
    eng::Sprite* lockSprite = nullptr;
    float windowWidth = 0.f;
    float windowHeight = 0.f;
    float iconFactor = 1.f;

protected:
    WorldSprite();
};
