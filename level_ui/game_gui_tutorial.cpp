// The two teaching screens that stop a level shortly after its start: the
// controls tutorial (once per install: the screen darkens around one control
// at a time, each tap moves on) and the hint picture of a new feature (a tap
// closes it). The overlay's touch handling is on only for these.
#include <string>

#include "app/language.h"
#include "eng/actions.h"
#include "eng/layer.h"
#include "eng/log.h"
#include "level_ui/game_gui.h"

using eng::CallFuncN;
using eng::FadeIn;
using eng::FadeOut;
using eng::FadeTo;
using eng::MoveTo;
using eng::ScaleTo;
using eng::Sequence;
using eng::Spawn;

namespace {

constexpr uint8_t kTutorialShadeOpacity = 180;
constexpr float kShadeMoveSeconds = 0.5f;
// A shade's content is 10 x 10 design units, scaled about its centre.
constexpr float kShadeDesignSide = 10.f;
constexpr float kTutorialEndDelay = 0.5f;

constexpr uint8_t kHintShadeOpacity = 150;
constexpr float kHintFadeSeconds = 0.6f;
constexpr float kHintCloseSeconds = 0.5f;

// The hint picture of each hint level; any other level shows the last.
struct HintPicture {
    int level;
    const char* frame;
};
constexpr HintPicture kHintPictures[] = {
    {17, "Tutorial_1.png"}, {25, "Tutorial_2.png"}, {33, "Tutorial_3.png"}, {41, "Tutorial_4.png"},
};
constexpr const char* kLastHintPicture = "Tutorial_5.png";

const char* hintPictureFor(int level) {
    for (const HintPicture& h : kHintPictures)
        if (h.level == level) return h.frame;
    return kLastHintPicture;
}

// A black shade at design (x, y), a box of a x b shade sides.
eng::Ptr<eng::LayerColor> shadeLayer(float x, float y, float a, float b) {
    const eng::Vec2 side = gameGUI::designPoint(kShadeDesignSide, kShadeDesignSide);
    eng::Ptr<eng::LayerColor> shade = eng::LayerColor::create(eng::Color4B(0, 0, 0, 255), side.x, side.y);
    shade->setOpacity(0);
    shade->setPosition(gameGUI::designPoint(x, y));
    shade->setScale(a, b);
    return shade;
}

// Moves and stretches a shade to its next box.
void reshade(eng::Node* shade, float x, float y, float a, float b) {
    shade->runAction(MoveTo::create(kShadeMoveSeconds, gameGUI::designPoint(x, y)));
    shade->runAction(ScaleTo::create(kShadeMoveSeconds, a, b));
}

}  // namespace

eng::Sprite* gameGUI::showTutorialText(int n, eng::Vec2 at) {
    const std::string name = localizedFrame(eng::format("TutorialText_%d", n));
    eng::Sprite* text = addChild(eng::Sprite::createWithSpriteFrameName(name), 1);
    text->setPosition(at);
    text->setOpacity(0);
    text->setScale(0.7f * hudScale);
    text->runAction(Sequence::create(ScaleTo::create(0.5f, 1.1f), ScaleTo::create(0.3f, 0.9f)));
    text->runAction(FadeIn::create(0.5f));
    return text;
}

void gameGUI::dismissTutorialText(eng::Sprite*& text, float seconds) {
    if (!text) return;
    text->runAction(Sequence::create(Spawn::create(FadeOut::create(seconds), ScaleTo::create(seconds, 0.65f)),
                                     CallFuncN::create(this, &gameGUI::forgetChild)));
}

// Takes a teaching node off the overlay and forgets the field that names it.
void gameGUI::forgetChild(eng::Node* node) {
    if (!node) return;
    auto forget = [node](auto*& field) {
        if (field == node) field = nullptr;
    };
    forget(tutorialText1);
    forget(tutorialText2);
    forget(tutorialText3);
    forget(tutorialShade1);
    forget(tutorialShade2);
    forget(tutorialShade3);
    forget(hintShade);
    forget(hintBackground);
    forget(hintPicture);
    removeChild(node, true);
}

void gameGUI::Tutorial1() {
    unschedule(&gameGUI::Tutorial1);
    inputBlocked = true;
    // The steering buttons stay clear: x 0-150, y 0-75.
    tutorialShade1 = addChild(shadeLayer(235.f, 192.5f, 48.f, 24.5f), 1);
    tutorialShade2 = addChild(shadeLayer(310.f, 32.5f, 33.f, 7.5f), 2);
    tutorialShade1->runAction(FadeTo::create(kShadeMoveSeconds, kTutorialShadeOpacity));
    tutorialShade2->runAction(FadeTo::create(kShadeMoveSeconds, kTutorialShadeOpacity));
    tutorialText1 = showTutorialText(1, designPoint(240.f, 180.f));
    tutorialStep = 1;
}

void gameGUI::Tutorial2() {
    unschedule(&gameGUI::Tutorial2);
    inputBlocked = true;
    hintShade = addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, kHintShadeOpacity), winWidth, winHeight), 10);
    hintShade->setOpacity(0);
    hintShade->runAction(FadeTo::create(kHintFadeSeconds, kHintShadeOpacity));
    hintBackground = addChild(eng::Sprite::createWithSpriteFrameName("Tutorial_Background.png"), 10);
    hintBackground->setPosition(designPoint(240.f, 160.f));
    hintBackground->setScale(hudScale);
    hintBackground->setOpacity(0);
    hintBackground->runAction(FadeIn::create(kHintFadeSeconds));
    hintPicture = addChild(eng::Sprite::createWithSpriteFrameName(hintPictureFor(levelNumber)), 10);
    hintPicture->setPosition(designPoint(246.f, 195.f));
    hintPicture->setOpacity(0);
    hintPicture->runAction(FadeIn::create(kHintFadeSeconds));
    tutorialStep = 10;
}

void gameGUI::finishTutorial() {
    unschedule(&gameGUI::finishTutorial);
    inputBlocked = false;
}

void gameGUI::touchesBegan(const eng::TouchSet& touches) {
    // A hint closes once, however many fingers touch it.
    if (hintPicture) {
        if (hintPicture->opacity() == 255 && tutorialStep == 10) closeHint();
        return;
    }
    for (size_t i = 0; i < touches.size(); ++i) advanceTutorial();
}

void gameGUI::closeHint() {
    for (eng::Node* n : {static_cast<eng::Node*>(hintBackground), static_cast<eng::Node*>(hintPicture),
                         static_cast<eng::Node*>(hintShade)})
        if (n)
            n->runAction(Sequence::create(FadeTo::create(kHintCloseSeconds, 0),
                                          CallFuncN::create(this, &gameGUI::forgetChild)));
    setTouchEnabled(false);
    inputBlocked = false;
    tutorialStep = 0;
    // The HUD's first slide-in on a hint level.
    startEffectIn();
}

void gameGUI::advanceTutorial() {
    switch (tutorialStep) {
        case 1:
            // The jump button: x 380-480, y 0-100.
            reshade(tutorialShade1, 235.f, 205.f, 48.f, 22.f);
            reshade(tutorialShade2, 185.f, 45.f, 38.f, 10.f);
            dismissTutorialText(tutorialText1, 0.3f);
            tutorialText2 = showTutorialText(2, designPoint(240.f, 190.f));
            tutorialStep = 2;
            break;
        case 2: {
            // The throw button: x 390-480, y 80-190.
            reshade(tutorialShade1, 190.f, 195.f, 39.f, 24.f);
            reshade(tutorialShade2, 235.f, 35.f, 48.f, 8.f);
            const eng::Vec2 box = designPoint(100.f, 130.f);
            tutorialShade3 = addChild(
                eng::LayerColor::create(eng::Color4B(0, 0, 0, kTutorialShadeOpacity), box.x, box.y), 1);
            tutorialShade3->setPosition(designPoint(495.f, 170.f));
            tutorialShade3->runAction(MoveTo::create(kShadeMoveSeconds, designPoint(390.f, 190.f)));
            dismissTutorialText(tutorialText2, 0.3f);
            tutorialText3 = showTutorialText(3, designPoint(195.f, 160.f));
            tutorialStep = 3;
            break;
        }
        case 3:
            for (eng::LayerColor* shade : {tutorialShade1, tutorialShade2, tutorialShade3})
                if (shade)
                    shade->runAction(Sequence::create(FadeTo::create(kShadeMoveSeconds, 0),
                                                      CallFuncN::create(this, &gameGUI::forgetChild)));
            dismissTutorialText(tutorialText3, 0.5f);
            tutorialStep = 0;
            setTouchEnabled(false);
            scheduleOnce(&gameGUI::finishTutorial, kTutorialEndDelay);
            break;
        default:
            break;
    }
}
