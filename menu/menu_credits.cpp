// The About credits: a tall column of pictures that drifts up by itself,
// follows a finger, keeps a fling and wraps around at both ends, between
// black bands over a dimmed title. Also the layer's touch handlers: the
// first tap of a first launch starts the title.
#include <string>
#include <vector>

#include "app/bridge.h"
#include "app/display.h"
#include "app/language.h"
#include "eng/actions.h"
#include "eng/animation.h"
#include "eng/audio_player.h"
#include "eng/frame_cache.h"
#include "menu/menu_scene.h"

using display::designPoint;
using eng::Animate;
using eng::Animation;
using eng::DelayTime;
using eng::FadeIn;
using eng::FadeTo;
using eng::MoveBy;
using eng::RepeatForever;
using eng::Sequence;

namespace {

using Picture = eng::Sprite* MenuScene::*;

// The column's nodes in the order they are added and fade in, with their
// scale and place: x in runner widths from the centre, y in credits units.
struct CreditsNode {
    Picture field;
    float scale;
    float xInRunners;
    float yInUnits;
};
const CreditsNode kCreditsNodes[] = {
    {&MenuScene::creditsTitle, 1.2f, 0.f, 260.f},    {&MenuScene::creditsPicture, 1.2f, 0.f, -330.f},
    {&MenuScene::creditsRunner, 1.2f, -0.7f, 145.f}, {&MenuScene::creditsIdle, 1.f, -0.4f, -817.5f},
    {&MenuScene::creditsEnemy, 1.f, 0.7f, 123.f},    {&MenuScene::creditsDecor, 1.f, 0.f, -840.f},
    {&MenuScene::engineLogo, 0.7f, 0.4f, -675.f},    {&MenuScene::appIcon, 0.7f, -0.4f, -675.f},
};

// The animated three: frames and time per frame.
struct CreditsAnimation {
    Picture field;
    std::vector<std::string> frames;
    float delay;
};
const std::vector<CreditsAnimation>& creditsAnimations() {
    static const std::vector<CreditsAnimation> kAnimations = {
        {&MenuScene::creditsRunner,
         {"Pobb_Run_0001.png", "Pobb_Run_0002.png", "Pobb_Run_0003.png", "Pobb_Run_0004.png", "Pobb_Run_0005.png",
          "Pobb_Run_0006.png", "Pobb_Run_0007.png", "Pobb_Run_0008.png"},
         0.1f},
        {&MenuScene::creditsIdle, {"Pobb_Idle_0001.png", "Pobb_Idle_0002.png", "Pobb_Idle_0003.png", "Pobb_Idle_0002.png"}, 0.2f},
        {&MenuScene::creditsEnemy,
         {"SmallFry_0001.png", "SmallFry_0002.png", "SmallFry_0003.png", "SmallFry_0004.png", "SmallFry_0005.png",
          "SmallFry_0006.png", "SmallFry_0007.png", "SmallFry_0008.png"},
         0.1f},
    };
    return kAnimations;
}

// The credits unit is the title picture's height over this.
constexpr float kTitleUnits = 86.f;
// Where the column starts and wraps, in wrap lengths.
constexpr double kColumnStart = -2.1;
constexpr double kColumnTop = 9.0;
constexpr double kDrift = 0.3;  // design units per frame
constexpr double kFlingDecay = 0.88;
constexpr float kBandHeight = 100.f;  // design units
constexpr uint8_t kDimmed = 120;

}  // namespace

void MenuScene::pushAbout(eng::Ref*) {
    if (!touchAllowed) return;
    // 1.-2. The title's menus stop taking touches; the finger is the credits'.
    screen = kAboutScreen;
    eng::AudioPlayer::shared().playEffect("Button.ogg");
    if (titleMenu) titleMenu->setTouchEnabled(false);
    if (promoHangMenu) promoHangMenu->setTouchEnabled(false);
    postAchievementJNI("8");
    if (!creditsLayer) buildCredits();

    // 3.-4. The options and the sign go.
    slideOptionButtons(480.f, 0.f, 0.05f, 0.1f);
    signPicture->runAction(FadeTo::create(0.5f, 0));
    promoHangItem->runAction(FadeTo::create(0.5f, 0));
    hideFollowUs();

    // 5.-7. Header down, column up, bands over the edges, the title dimmed.
    aboutHeader->runAction(Sequence::create(DelayTime::create(0.4f), MoveBy::create(0.45f, designPoint(0.f, -90.f))));
    for (const CreditsNode& c : kCreditsNodes)
        (this->*c.field)->runAction(Sequence::create(DelayTime::create(0.7f), FadeIn::create(0.8f)));
    topBand->runAction(Sequence::create(DelayTime::create(0.25f), MoveBy::create(0.45f, designPoint(0.f, -90.f))));
    bottomBand->runAction(Sequence::create(DelayTime::create(0.25f), MoveBy::create(0.45f, designPoint(0.f, 90.f))));
    dimLayer->runAction(Sequence::create(DelayTime::create(0.25f), FadeTo::create(0.45f, kDimmed)));
    closeGateFor(0.8f);

    // 9.
    for (const CreditsAnimation& a : creditsAnimations())
        (this->*a.field)
            ->runAction(RepeatForever::create(Animate::create(Animation::createWithFrameNames(a.frames, a.delay).get())));

    // 10.-11. Scales and places, every opening anew.
    const float scale = display::screenScale(winWidth);
    aboutHeader->setScale(scale);
    creditsLayer->setScale(scale);
    aboutHeader->setPosition(designPoint(240.f, 375.f));
    const float wrap = aboutHeader->contentSize().width * creditsLayer->scale();
    creditsLayer->setPosition(0.f, static_cast<float>(kColumnStart * wrap));
    const float unit = creditsTitle->contentSize().height / kTitleUnits;
    const float runner = creditsRunner->contentSize().width;
    for (const CreditsNode& c : kCreditsNodes) {
        eng::Sprite* node = this->*c.field;
        node->setScale(c.scale);
        node->setPosition(winWidth / 2.f + c.xInRunners * runner, c.yInUnits * unit);
        // 12. The fade-in brings them up.
        node->setOpacity(0);
    }
    aboutOpen = true;
    scheduleUpdate();
    scrollDragging = false;
}

void MenuScene::buildCredits() {
    // 1.-2. Header, bands and the dimming layer.
    aboutHeader = addChild(eng::Sprite::createWithSpriteFrameName(localizedFrame("Head_About")), 5);
    const float bandHeight = designPoint(0.f, kBandHeight).y;
    topBand = addChild(eng::LayerColor::create({0, 0, 0, 255}, winWidth, bandHeight), 4);
    bottomBand = addChild(eng::LayerColor::create({0, 0, 0, 255}, winWidth, bandHeight), 4);
    dimLayer = addChild(eng::LayerColor::create({0, 0, 0, 255}, winWidth, winHeight), 2);
    topBand->setPosition(designPoint(0.f, 340.f));
    bottomBand->setPosition(designPoint(0.f, -130.f));
    dimLayer->setPosition(0.f, 0.f);
    dimLayer->setOpacity(0);

    // 3.-4. The column and its pictures.
    eng::FrameCache::shared().addSpriteFramesWithFile("Pobb_costume_1.plist");
    eng::FrameCache::shared().addSpriteFramesWithFile("Enemies.plist");
    creditsLayer = addChild(eng::LayerColor::create({0, 0, 0, 0}, winWidth, winHeight), 3);
    creditsLayer->setAnchorPoint(eng::Vec2(0.5f, 0.f));
    creditsTitle = creditsLayer->addChild(eng::Sprite::createWithSpriteFrameName("About_HeadAll.png"));
    creditsPicture = creditsLayer->addChild(eng::Sprite::createWithSpriteFrameName(localizedFrame("About")));
    creditsRunner = creditsLayer->addChild(eng::Sprite::createWithSpriteFrameName("Pobb_Run_0001.png"));
    creditsIdle = creditsLayer->addChild(eng::Sprite::createWithSpriteFrameName("Pobb_Idle_0001.png"));
    creditsEnemy = creditsLayer->addChild(eng::Sprite::createWithSpriteFrameName("SmallFry_0001.png"));
    creditsDecor = creditsLayer->addChild(eng::Sprite::create("scrollDeko.png"));
    engineLogo = creditsLayer->addChild(eng::Sprite::create("EngineLogo.png"));
    appIcon = creditsLayer->addChild(eng::Sprite::create("Icon.png"));
}

void MenuScene::pushBack3(eng::Ref*) {
    if (!touchAllowed) return;
    // 1.
    screen = kOptionsScreen;
    eng::AudioPlayer::shared().playEffect("BackButtonClick.ogg");
    aboutOpen = false;
    unscheduleUpdate();
    if (promoHangMenu) promoHangMenu->setTouchEnabled(true);
    if (titleMenu) titleMenu->setTouchEnabled(true);

    // 2.-6.
    slideOptionButtons(-480.f, 0.4f, 0.45f, 0.5f);
    for (eng::Node* n : {static_cast<eng::Node*>(signPicture), static_cast<eng::Node*>(promoHangItem)})
        n->runAction(Sequence::create(DelayTime::create(0.8f), FadeTo::create(0.5f, 255)));
    aboutHeader->runAction(Sequence::create(DelayTime::create(0.3f), MoveBy::create(0.45f, designPoint(0.f, 90.f))));
    for (const CreditsNode& c : kCreditsNodes) {
        eng::Sprite* node = this->*c.field;
        node->stopAllActions();
        node->runAction(FadeTo::create(0.4f, 0));
    }
    topBand->runAction(Sequence::create(DelayTime::create(0.45f), MoveBy::create(0.45f, designPoint(0.f, 90.f))));
    bottomBand->runAction(Sequence::create(DelayTime::create(0.45f), MoveBy::create(0.45f, designPoint(0.f, -90.f))));
    dimLayer->runAction(Sequence::create(DelayTime::create(0.45f), FadeTo::create(0.45f, 0)));
    // 7.
    closeGateFor(1.f);
}

// ---- scroll ---------------------------------------------------------------------------

void MenuScene::update(float) {
    if (!aboutOpen || !creditsPicture || scrollDragging) return;
    // The first frame after a finger lifts takes its last step as the fling.
    if (scrollVelocity == kFlingPending)
        scrollVelocity = scrollLastY - scrollPrevY;
    else
        scrollVelocity = static_cast<float>(scrollVelocity * kFlingDecay);
    creditsLayer->setPositionY(
        static_cast<float>(creditsLayer->positionY() + (scrollVelocity + kDrift) * winHeight / 320.0));
    wrapCredits();
}

void MenuScene::wrapCredits() {
    const float wrap = aboutHeader->contentSize().width * creditsLayer->scale();
    const float y = creditsLayer->positionY();
    if (y > kColumnTop * wrap)
        creditsLayer->setPosition(0.f, static_cast<float>(kColumnStart * wrap));
    else if (y < kColumnStart * wrap)
        creditsLayer->setPosition(0.f, static_cast<float>(kColumnTop * wrap));
}

// Each handler keeps the last touch of the set.
void MenuScene::touchesBegan(const eng::TouchSet& touches) {
    if (touches.empty() || !aboutOpen || !creditsPicture) return;
    const eng::Vec2 p = touches.back()->location;
    scrollDragging = true;
    scrollPrevY = scrollLastY = p.y;
    scrollVelocity = kFlingPending;
}

void MenuScene::touchesMoved(const eng::TouchSet& touches) {
    if (touches.empty() || !aboutOpen || !creditsPicture) return;
    const eng::Touch& t = *touches.back();
    scrollDelta = t.location - t.previousLocation;
    creditsLayer->setPositionY(creditsLayer->positionY() + scrollDelta.y);
    scrollLastY = t.location.y;
    scrollPrevY = t.previousLocation.y;
    wrapCredits();
}

void MenuScene::touchesEnded(const eng::TouchSet&) {
    if (tapPending) {
        eng::AudioPlayer::shared().playEffect("Button.ogg");
        startMenu();
    }
    if (aboutOpen && creditsPicture) scrollDragging = false;
}
