/*
 * Builds a map door with its three gold pots, number labels, lock and optional flag, and switches
 * their looks. The constructor makes the children, setChildPositionsWithSize lays them out, and
 * setLevelWithFlag places the flag from the size stored there, so it has to come after. setUnlock
 * and setGold then show the door's state. Each lit pot runs a loop that calls HeadAnimation, which
 * adds a short-lived sparkle to the door; animateHead removes it when its scaling ends.
 */
#include "world_map/level_sprite.h"

#include <vector>

#include "app/display.h"
#include "app/pictures.h"
#include "eng/actions.h"
#include "eng/animation.h"
#include "eng/director.h"
#include "eng/log.h"
#include "eng/random.h"
#include "eng/settings.h"
#include "eng/sprite_frame.h"
#include "world_map/map_common.h"

namespace {

constexpr const char* kNumberFont = "Orange_font.fnt";
constexpr uint8_t kDimPot = 100;
constexpr uint8_t kBrightPot = 255;
constexpr float kPotScale = 0.8f;
constexpr float kLockScale = 0.5f;
constexpr float kFlagScale = 0.75f;
// The flag's picture strip: frames of 33.5 x 31 at a stride of 34.5 (in
// units of tileSize/27), eight of them, 0.1 s each.
constexpr float kFlagFrameWidth = 33.5f;
constexpr float kFlagFrameStride = 34.5f;
constexpr float kFlagHeight = 31.f;
constexpr float kFlagFirstWidth = 34.f;
constexpr int kFlagFrames = 8;
constexpr float kFlagFrameTime = 0.1f;

// What setGold(n) does for n = 0..3: the pots' opacities, whose sparkle
// loops stop first, whose start again.
struct GoldLook {
    uint8_t opacity[3];
    bool stop[3];
    bool sparkle[3];
};
// The row is the number of pots. A pot that starts its loop is also stopped first in the same row,
// so repeating setGold does not stack two loops on it.
constexpr GoldLook kGoldLooks[] = {
    {{kDimPot, kDimPot, kDimPot}, {true, true, true}, {false, false, false}},
    {{kBrightPot, kDimPot, kDimPot}, {true, false, false}, {true, false, false}},
    {{kBrightPot, kBrightPot, kDimPot}, {true, true, false}, {true, true, false}},
    {{kBrightPot, kBrightPot, kBrightPot}, {true, true, true}, {true, true, true}},
};

// A pot's sparkle loop: the wait before each sparkle and the pause after it.
struct SparkleLoop {
    float wait, pause;
};
// The loops repeat every 2, 3 and 5 s, so the pots drift against each other instead of sparkling
// in step.
constexpr SparkleLoop kSparkleLoops[] = {{0.5f, 1.5f}, {1.0f, 2.0f}, {1.5f, 3.5f}};

// A sparkle grows for 1.5 s and shrinks away in 1.1 s while it turns and fades.
constexpr float kSparkleTurnTime = 4.f;
constexpr float kSparkleFadeTime = 1.5f;
constexpr float kSparkleGrowTime = 1.5f;
constexpr float kSparkleShrinkTime = 1.1f;
constexpr float kSparkleScale = 0.5f;
// The sparkle is the ninth cell of the coin strip's first row.
constexpr float kSparkleCell = 8.f;

eng::Ptr<eng::LabelBMFont> numberLabel(const char* text, float rotation) {
    eng::Ptr<eng::LabelBMFont> label = eng::LabelBMFont::create(text, kNumberFont);
    label->setScale(1.f);
    label->setRotation(rotation);
    return label;
}

}  // namespace

eng::Ptr<LevelSprite> LevelSprite::create(const std::string& frameName) {
    eng::Ptr<LevelSprite> door(new LevelSprite);
    map_common::showDoorFrame(door.get(), frameName);
    return door;
}

LevelSprite::LevelSprite() {
    // A door whose picture is missing still shows its numbers and lock.
    if (!initWithTexture(nullptr, eng::Rect())) eng::log("Fail to Init Sprite!!");
    // Read once per door, with 0 when the setting is absent. The pot, flag and sparkle cells are
    // cut by this value, so it must be stored before a door is made.
    tilePixels = static_cast<float>(eng::Settings::shared().getInt("tileSize", 0));
    const eng::Size win = eng::Director::instance().winSize();
    windowWidth = win.width;
    windowHeight = win.height;

    eng::Ptr<eng::Sprite> pots[3];
    for (eng::Ptr<eng::Sprite>& pot : pots) {
        pot = pictureCell("GoldKiste.png", eng::Rect(0.f, 0.f, tilePixels, tilePixels));
        pot->setScale(kPotScale);
        pot->setOpacity(kDimPot);
    }
    eng::Ptr<eng::Sprite> lock = eng::Sprite::createWithSpriteFrameName("doorlock_world.png");
    setScale(kDoorScale);
    lock->setScale(kLockScale);
    lock->setVisible(true);

    // The middle pot lies behind its neighbours.
    const int potZ[] = {2, 1, 2};
    // The last argument is the tag, by which HeadAnimation tells the pots apart.
    for (int i = 0; i < 3; ++i) goldPots[i] = addChild(pots[i], potZ[i], i);

    worldLabel = addChild(numberLabel("1", -15.f), 0);
    doorLabel = addChild(numberLabel("1", 15.f), 0);
    dashLabel = addChild(numberLabel("-", 5.f), 0);
    lockSprite = addChild(lock, 0);
}

void LevelSprite::setChildPositionsWithSize(eng::Size size) {
    const float w = size.width, h = size.height;
    lockSprite->setPosition(w / 2.f - w / 100.f, h / 2.f + h / 16.f);
    // The pots touch in a row below the door, spaced by their unscaled width.
    goldPots[0]->setPosition(w / 8.f - w / 64.f, -h / 6.f);
    // With w = 64 and pots 32 wide, the row stands at x = 7, 39 and 71.
    for (int i = 1; i < 3; ++i)
        goldPots[i]->setPosition(goldPots[i - 1]->positionX() + goldPots[i - 1]->contentSize().width,
                                 goldPots[0]->positionY());
    // The numbers stand at 3/16 and 11/16 of the width and the dash halfway, at 7/16: x = 12, 44
    // and 28 for w = 64.
    worldLabel->setPosition(w / 4.f - w / 16.f, h + h / 8.f);
    doorLabel->setPosition(3.f * w / 4.f - w / 16.f, worldLabel->positionY() + h / 36.f);
    dashLabel->setPosition(w / 2.f - w / 16.f, worldLabel->positionY() + h / 32.f);
    childSize = size;
}

void LevelSprite::setLevelWithFlag() {
    const float w = childSize.width, h = childSize.height;
    // The strip's measures grow with the tile size: at 54, u is 2, a frame is 67 x 62 and frame 3
    // starts at x = 207.
    const float u = tilePixels / 27.f;
    eng::Ptr<eng::Sprite> stick = eng::Sprite::create("flagStick.png");
    eng::Ptr<eng::Sprite> flag = pictureCell("Flag.png", eng::Rect(0.f, 0.f, kFlagFirstWidth * u, kFlagHeight * u));

    // The stick stands more than three door widths left of the door.
    if (!display::isWide(windowWidth))
        stick->setPosition(0.1f * w - 3.25f * w - h / 16.f, 0.71875f * h);
    else
        stick->setPosition(0.1f * w - 3.7f * w - h / 16.f, (0.75f - 1.f / 48.f) * h);
    flagStick = addChild(stick, 1);
    flagSprite = addChild(flag, 0);
    placeFlag();
    // The flag stays hidden until setUnlock(kOpen), so that call has to follow this method; the
    // stick shows at once.
    flagSprite->setVisible(false);
    flagStick->setScale(kFlagScale);
    flagSprite->setScale(kFlagScale);

    eng::Ptr<eng::Animation> wave = eng::Animation::create(kFlagFrameTime);
    if (eng::Texture* texture = flagSprite->texture()) {
        for (int k = 0; k < kFlagFrames; ++k) {
            const eng::Rect rect(kFlagFrameStride * static_cast<float>(k) * u, 0.f, kFlagFrameWidth * u,
                                 kFlagHeight * u);
            wave->addSpriteFrame(eng::SpriteFrame::create(eng::Ptr<eng::Texture>(texture), rect).get());
        }
    }
    flagSprite->runAction(eng::RepeatForever::create(eng::Animate::create(wave.get())));
}

// The flag is the stick's sibling, not its child, so its place is worked out from the stick's. A
// stick of 20 x 75 at (100, 50) puts it at (123, 60).
void LevelSprite::placeFlag() {
    const eng::Size stick = flagStick->contentSize();
    flagSprite->setPosition(flagStick->positionX() + 1.15f * stick.width,
                            flagStick->positionY() + stick.height / 7.5f);
}

// Opening leaves the pots' opacity alone, while locking sets it to 0, so a door opened after being
// locked needs setGold to show its pots again. Other states are only recorded.
void LevelSprite::setUnlock(int state) {
    doorState = state;
    const bool hasFlag = flagStick && flagSprite;
    if (state == kOpen) {
        lockSprite->setVisible(false);
        if (hasFlag) {
            placeFlag();
            flagSprite->setVisible(true);
        }
    } else if (state == kLocked) {
        stopAllActions();
        setRotation(0.f);
        for (eng::Sprite* pot : goldPots) pot->setOpacity(0);
        lockSprite->setVisible(true);
        if (hasFlag) {
            placeFlag();
            flagSprite->setVisible(false);
        }
    }
}

// Counts outside 0 to 3 change nothing. For 2, the first two pots get opacity 255 and a fresh
// loop, and the third is dimmed to 100.
void LevelSprite::setGold(int pots) {
    if (pots < 0 || pots > 3) return;
    const GoldLook& look = kGoldLooks[pots];
    for (int i = 0; i < 3; ++i)
        if (look.stop[i]) goldPots[i]->stopAllActions();
    for (int i = 0; i < 3; ++i) goldPots[i]->setOpacity(look.opacity[i]);
    for (int i = 0; i < 3; ++i) {
        if (!look.sparkle[i]) continue;
        const SparkleLoop& loop = kSparkleLoops[i];
        // The first pot sparkles 0.5, 2.5 and 4.5 s after this call, the third at 1.5, 6.5 and
        // 11.5 s. CallFuncN hands the pot itself to HeadAnimation.
        goldPots[i]->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(loop.wait), eng::CallFuncN::create(this, &LevelSprite::HeadAnimation),
            eng::DelayTime::create(loop.pause))));
    }
}

void LevelSprite::HeadAnimation(eng::Node* pot) {
    const float t = tilePixels;
    eng::Ptr<eng::Sprite> sparkle = pictureCell("Coins.png", eng::Rect(kSparkleCell * t, 0.f, t, t));
    // Taken before the scale is set to 0 below; afterwards it would be 0.
    const float half = sparkle->contentSize().width / 2.f * sparkle->scale();
    const float r15 = static_cast<float>(eng::random() % 15);
    const float r10 = static_cast<float>(eng::random() % 10);
    float x = 0.f, y = 0.f;
    // The second and third pots measure x from their left neighbour; the first has none and
    // measures from 0. The random part adds 0 to 14 to x, and y falls in -15 to -6 for the second
    // pot and -20 to -11 for the others.
    switch (pot ? pot->tag() : 0) {
        case 1:
            x = goldPots[0]->positionX() + r15 + half;
            y = r10 - 15.f;
            break;
        case 2:
            x = goldPots[1]->positionX() + r15 + half;
            y = r10 - 5.f - 15.f;
            break;
        default:
            x = half + r15;
            y = r10 - 5.f - 15.f;
            break;
    }
    // The values are design units: door pixels on a 480 x 320 window.
    sparkle->setPosition(display::designPointIn(eng::Size(windowWidth, windowHeight), x, y));
    sparkle->setOpacity(0);
    sparkle->setScale(0.f);
    eng::Sprite* shown = addChild(sparkle, kSparkleZ);

    // A turn of 120 to 199 degrees in one direction, of which about 65 percent happens before the
    // sparkle is removed.
    const float turn = -(120.f + static_cast<float>(eng::random() % 80));
    shown->runAction(eng::RotateBy::create(kSparkleTurnTime, turn));
    // Fade-in and growth peak together at 1.5 s. The fade-out is cut short, but the scale has
    // reached 0 by then, so no jump is seen.
    shown->runAction(
        eng::Sequence::create(eng::FadeIn::create(kSparkleFadeTime), eng::FadeOut::create(kSparkleFadeTime)));
    // Gone after 2.6 s, before the fade-out and the turn are over.
    shown->runAction(eng::Sequence::create(eng::ScaleTo::create(kSparkleGrowTime, kSparkleScale),
                                           eng::ScaleTo::create(kSparkleShrinkTime, 0.f),
                                           eng::CallFuncN::create(this, &LevelSprite::animateHead)));
}

// The cleanup flag also ends the turn and fade still running on the sparkle.
void LevelSprite::animateHead(eng::Node* sparkle) {
    if (sparkle) removeChild(sparkle, true);
}

// Ends the loops only: sparkles already shown are children of the door and play out, and the pots
// keep their opacity. setGold starts the loops again.
void LevelSprite::stopAnimationsInstant() {
    for (eng::Sprite* pot : goldPots) pot->stopAllActions();
}
