// A level door of the map: the door picture with its world and door number
// above it, the three gold pots of the level below it (bright for the pots
// won, each won pot twinkling), a lock while the level is locked, and on
// door 5 a waving flag on a stick.
//
// The map makes it with create(frame), lays the children out once for the
// picture's size (setChildPositionsWithSize), and then fills it every time
// it shows a world: setUnlock(0), setUnlock(2) for a reached level, setGold.
// Children are placed in door-local pixels (origin bottom left, before the
// door's own scale).
#pragma once

#include <string>

#include "eng/label_bmfont.h"
#include "eng/ref.h"
#include "eng/sprite.h"
#include "eng/types.h"

class LevelSprite : public eng::Sprite {
public:
    // setUnlock's two looks; any other value is only stored.
    static constexpr int kLocked = 0;
    static constexpr int kOpen = 2;
    // The door's own scale, before the map's screen scale.
    static constexpr float kDoorScale = 1.1f;
    // Sparkles are children of the door at this z.
    static constexpr int kSparkleZ = 5;

    // A new door showing the frame `frameName` of the frame cache.
    static eng::Ptr<LevelSprite> create(const std::string& frameName);

    bool init() override { return true; }

    void setChildPositionsWithSize(eng::Size size);
    // Gives the door the stick and the waving flag (door 5), after the layout.
    void setLevelWithFlag();
    void setUnlock(int state);
    // The level's best gold pots, 0 to 3; other values change nothing.
    void setGold(int pots);
    // One sparkle over `pot` (a gold pot of this door).
    void HeadAnimation(eng::Node* pot);
    // The end of a sparkle: removed with its actions.
    void animateHead(eng::Node* sparkle);
    // Stops the sparkle loops of the three pots; sparkles shown run out.
    void stopAnimationsInstant();

    eng::Sprite* goldPots[3] = {};
    int doorState = 0;
    eng::LabelBMFont* worldLabel = nullptr;
    eng::LabelBMFont* doorLabel = nullptr;
    eng::LabelBMFont* dashLabel = nullptr;
    eng::Sprite* lockSprite = nullptr;
    eng::Sprite* flagStick = nullptr;
    eng::Sprite* flagSprite = nullptr;
    float windowWidth = 0.f;
    float windowHeight = 0.f;
    float tilePixels = 0.f;
    eng::Size childSize;

protected:
    LevelSprite();

private:
    // The flag beside the top of its stick.
    void placeFlag();
};
