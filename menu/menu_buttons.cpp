// The title screen's buttons and the headline's animations: the sign with
// the hanging promotion button, Play with its label, the score-service,
// options and social buttons, the figure's blink, the sparkles and the dust
// puffs of its landing, and the promotion screen once per install.
#include <iterator>
#include <string>
#include <vector>

#include "app/achievements.h"
#include "app/bridge.h"
#include "app/display.h"
#include "app/language.h"
#include "app/links.h"
#include "app/pictures.h"
#include "app/scene_routes.h"
#include "app/social_buttons.h"
#include "eng/actions.h"
#include "eng/audio_player.h"
#include "eng/director.h"
#include "eng/random.h"
#include "eng/settings.h"
#include "menu/menu_scene.h"

using display::designPoint;
using eng::CallFunc;
using eng::CallFuncN;
using eng::DelayTime;
using eng::EaseInOut;
using eng::FadeIn;
using eng::FadeOut;
using eng::FadeTo;
using eng::MoveBy;
using eng::RepeatForever;
using eng::RotateBy;
using eng::ScaleTo;
using eng::Sequence;
using eng::Spawn;

namespace {

// The title buttons: picture, handler, start point off screen (design
// units) and the slide in.
struct TitleButton {
    eng::MenuItemSprite* MenuScene::*item;
    const char* frame;
    void (MenuScene::*push)(eng::Ref*);
    eng::Vec2 start;
    float slideDelay;
    eng::Vec2 slideBy;
    float slideTime;
    // The social buttons come in also when the slot screen opens at once.
    bool social;
};
const TitleButton kTitleButtons[] = {
    {&MenuScene::optionItem, "Button_Option.png", &MenuScene::pushOption, {22, -288}, 0.f, {0, 320}, 0.6f, false},
    {&MenuScene::facebookItem, "Button_Facebook.png", &MenuScene::pushFacebook, {427, -290}, 0.2f, {0, 320}, 0.6f,
     true},
    {&MenuScene::twitterItem, "Button_Twitter.png", &MenuScene::pushTwitter, {460, -290}, 0.25f, {0, 320}, 0.6f,
     true},
    {&MenuScene::scoreItem, "Button_GameCenter.png", &MenuScene::pushGameCenter, {-240, 117}, 0.05f, {480, 0}, 0.45f,
     false},
    {&MenuScene::playItem, "Button_Play.png", &MenuScene::pushPlay, {-240, 175}, 0.f, {480, 0}, 0.45f, false},
};

// The sign and the promotion button hang from this point at the top edge
// and swing between -6 and +6 degrees.
constexpr eng::Vec2 kSignHook{55.f, 320.f};
constexpr float kSwingStart = -6.f;
constexpr float kSwing = 12.f;
constexpr float kSwingTime = 2.5f;
constexpr float kSwingRate = 2.f;
// The hanging button's anchor, in its own heights and widths below the hook.
constexpr eng::Vec2 kPromoHangAnchor{0.5f, 3.45f};
constexpr float kPromoHangScale = 0.8f;
constexpr float kPlayLabelScale = 1.15f;
constexpr float kTitleFadeIn = 1.f;
constexpr float kTitleGate = 0.8f;

// Blink of the figure: tag -> frame; the cycle restarts after kBlinkCycle ticks.
const char* const kBlinkFrames[] = {nullptr,
                                    "Headline_two_2.png",
                                    "Headline_two_3.png",
                                    "Headline_two_4.png",
                                    "Headline_two_5.png",
                                    "Headline_two_6.png",
                                    "Headline_two_1.png"};
constexpr int kBlinkCycle = 50;

// Sparkles: the ninth cell of the coin picture's top row.
constexpr int kSparkleCell = 8;
constexpr int kMostSparkles = 3;
constexpr float kSparkleLife = 4.f;
constexpr float kSparkleRise = 2.5f;  // fade and grow in
constexpr float kSparkleFall = 1.5f;  // fade and shrink out
constexpr float kSparkleSize = 1.2f;

// Dust puffs of the landing: start offsets (in puff scales, heights in
// window heights / 320) and their drift in 0.85 s (design units).
struct FogPuff {
    float dx, dyH;
    eng::Vec2 drift;
};
const FogPuff kFogPuffs[] = {
    {-16.f, 10.f, {-8, -5}},
    {16.f, 2.5f, {8, -5}},
    {-2.5f, 0.f, {-2, 0}},
    {2.5f, 5.f, {2, 0}},
};
constexpr float kFogY = -25.f;
constexpr float kFogScale = 1.3f;
constexpr float kFogDrift = 0.85f;
constexpr float kFogFadeIn = 0.3f;
constexpr float kFogStep = 1.f / 30.f;
// A puff shows each of its seven cells for three steps and goes after 21.
constexpr int kFogStepsPerCell = 3;
constexpr int kFogLastCellStep = 19;
constexpr int kFogGone = 22;

eng::Ptr<eng::Action> swing() {
    return RepeatForever::create(Sequence::create(EaseInOut::create(RotateBy::create(kSwingTime, kSwing), kSwingRate),
                                                  EaseInOut::create(RotateBy::create(kSwingTime, -kSwing), kSwingRate)));
}

eng::Ptr<eng::Action> after(float delay, const eng::Ptr<eng::Action>& action) {
    return Sequence::create(DelayTime::create(delay), action);
}

}  // namespace

void MenuScene::startMenu() {
    eng::Settings& settings = eng::Settings::shared();
    const bool slotStart = settings.getBool("SlotStart", false);
    // 1.-2. Back from the map the score service was told already.
    if (!slotStart) {
        loadAdsAndScoreloopJNI();
        postScoresAndAchievements();
    }
    showAdsJNI("1");
    if (!tapPending) return;

    // 4. The tap-to-start pictures fade away (and stay, transparent).
    tapPending = false;
    if (tapToStartPicture) {
        for (eng::Node* n : {static_cast<eng::Node*>(tapToStartPicture), static_cast<eng::Node*>(bottomBarPicture)}) {
            n->stopAllActions();
            n->runAction(FadeTo::create(0.2f, 0));
        }
    }

    // 5.-6. Sign and hanging promotion button.
    signPicture = addChild(eng::Sprite::createWithSpriteFrameName("ShopDeko_1.png"), 1);
    signPicture->setPosition(designPoint(kSignHook));
    signPicture->setAnchorPoint(eng::Vec2(0.5f, 1.f));
    signPicture->setRotation(kSwingStart);
    signPicture->setOpacity(0);
    signPicture->runAction(swing());

    eng::Ptr<eng::MenuItemSprite> promo = frameButton("Button_CrossPromo.png", this, &MenuScene::pushCrossPromo);
    promoHangItem = promo.get();
    promoHangItem->setDarkNormal(true);
    promoHangMenu = addChild(eng::Menu::create(promo), 1);
    promoHangMenu->setPosition(0.f, 0.f);
    const float s = promoHangItem->normalImage() ? promoHangItem->normalImage()->scale() : 1.f;
    promoHangItem->setPosition(designPoint(kSignHook));
    promoHangItem->setAnchorPoint(kPromoHangAnchor * s);
    promoHangItem->setRotation(kSwingStart);
    promoHangItem->setOpacity(0);
    promoHangItem->setScale(kPromoHangScale * s);
    promoHangItem->runAction(swing());

    // 7.-10. The buttons, off screen, and Play's label.
    std::vector<eng::Ptr<eng::MenuItemSprite>> made;
    for (const TitleButton& b : kTitleButtons) {
        made.push_back(frameButton(b.frame, this, b.push));
        this->*b.item = made.back().get();
        made.back()->setPosition(designPoint(b.start));
    }
    optionItem->setAnchorPoint(eng::Vec2(0.5f, 0.5f));

    playLabel = playItem->addChild(eng::Sprite::createWithSpriteFrameName(localizedFrame("Play")));
    const eng::Rect button = playItem->designBoundingBox();
    const float k = playLabel->scale();
    playLabel->setPosition(designPoint(0.5f * button.size.width * k, (0.5f * button.size.height - 1.f) * k));
    playLabel->setScale(kPlayLabelScale * k);

    titleMenu = addChild(eng::Menu::create(playItem, optionItem, scoreItem, facebookItem, twitterItem), 1);
    titleMenu->setPosition(0.f, 0.f);
    // 11.
    titleMenu->runAction(Sequence::create(FadeIn::create(kTitleFadeIn), CallFunc::create(this, &MenuScene::loadPromo)));

    // 12.
    followUsPicture = addChild(eng::Sprite::createWithSpriteFrameName(localizedFrame("followUs")), 1);
    followUsPicture->setPosition(designPoint(440.f, 62.f));
    followUsPicture->setOpacity(0);

    // 13.-14. Back from the map straight to the slots, else the title slides in.
    for (const TitleButton& b : kTitleButtons) {
        if (!slotStart || b.social)
            (this->*b.item)
                ->runAction(after(b.slideDelay, MoveBy::create(b.slideTime, designPoint(b.slideBy))));
    }
    loopFollowUs();
    if (slotStart) {
        touchAllowed = true;
        pushPlay(nullptr);
    } else {
        closeGateFor(kTitleGate);
        signPicture->runAction(after(1.f, FadeIn::create(1.5f)));
        promoHangItem->runAction(after(1.f, FadeIn::create(1.5f)));
    }

    // 15. Screen scale on top of each one's own.
    const float scale = display::screenScale(winWidth);
    for (eng::Node* n : {static_cast<eng::Node*>(optionItem), static_cast<eng::Node*>(facebookItem),
                         static_cast<eng::Node*>(twitterItem), static_cast<eng::Node*>(playItem),
                         static_cast<eng::Node*>(promoHangItem), static_cast<eng::Node*>(scoreItem),
                         static_cast<eng::Node*>(signPicture), static_cast<eng::Node*>(followUsPicture)})
        n->setScale(n->scale() * scale);
}

// ---- pieces the screen changes share -------------------------------------------------

void MenuScene::slideTitleButtonsOut() {
    playItem->runAction(MoveBy::create(0.45f, designPoint(-480.f, 0.f)));
    scoreItem->runAction(after(0.05f, MoveBy::create(0.45f, designPoint(-480.f, 0.f))));
}

void MenuScene::slideTitleButtonsBack(float playDelay, float scoreDelay) {
    playItem->runAction(after(playDelay, MoveBy::create(0.45f, designPoint(480.f, 0.f))));
    scoreItem->runAction(after(scoreDelay, MoveBy::create(0.45f, designPoint(480.f, 0.f))));
}

void MenuScene::pulseSign(float delay) {
    for (eng::Node* n : {static_cast<eng::Node*>(signPicture), static_cast<eng::Node*>(promoHangItem)})
        n->runAction(Sequence::create(DelayTime::create(delay), FadeTo::create(0.3f, 100), FadeTo::create(0.3f, 255)));
}

void MenuScene::loopFollowUs() {
    followUsPicture->stopAllActions();
    followUsPicture->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(10.f), FadeIn::create(1.5f), DelayTime::create(4.5f), FadeOut::create(1.5f))));
}

void MenuScene::hideFollowUs() {
    followUsPicture->stopAllActions();
    if (followUsPicture->opacity() != 0) followUsPicture->runAction(FadeTo::create(0.7f, 0));
}

// ---- headline animations ---------------------------------------------------------------

void MenuScene::AnimationUpdate() {
    int tag = headlineTwo->tag() + 1;
    if (tag < int(std::size(kBlinkFrames)) && kBlinkFrames[tag]) headlineTwo->setDisplayFrameWithName(kBlinkFrames[tag]);
    if (tag == kBlinkCycle) tag = 0;
    headlineTwo->setTag(tag);
}

eng::Ptr<eng::Sprite> MenuScene::makeSparkle() {
    const float t = tilePixels;
    return eng::Sprite::createWithTexture(coinsBatch ? coinsBatch->texture() : nullptr,
                                          eng::Rect(kSparkleCell * t, 0.f, t, t));
}

void MenuScene::HeadAnimation(eng::Node*) {
    const int count = 1 + static_cast<int>(eng::random() % kMostSparkles);
    const eng::Node& lettering = *headlineText;
    const eng::Node& figure = *headlineTwo;
    // While the credits are open only the top fifth of the band is used.
    const int off = titleMenu && !titleMenu->isTouchEnabled() ? static_cast<int>(winHeight * 40.f / 320.f) : 0;
    const int across = static_cast<int>(figure.positionX() + figure.boundingBox().size.width / 2.f);
    const int band = static_cast<int>(winHeight * 50.f / 320.f - static_cast<float>(off));
    const eng::Rect box = lettering.boundingBox();
    // A lettering without width or a window too low leaves no room.
    if (across < 1 || band < 1) return;
    for (int i = 0; i < count; ++i) {
        const uint32_t r1 = eng::random();
        const uint32_t r2 = eng::random();
        const uint32_t r3 = eng::random();
        const float x = lettering.positionX() - box.size.width / 2.f * lettering.scale() +
                        static_cast<float>(r1 % static_cast<uint32_t>(across)) * lettering.scale();
        const float y = lettering.positionY() - box.size.height / 2.f + static_cast<float>(off) +
                        static_cast<float>(r2 % static_cast<uint32_t>(band));
        eng::Sprite* sparkle = addChild(makeSparkle(), 2);
        sparkle->setPosition(x, y);
        sparkle->setOpacity(0);
        sparkle->setScale(0.f);
        const float turn = -(120.f + static_cast<float>(r3 % 80u));
        sparkle->runAction(Sequence::create(
            Spawn::create(RotateBy::create(kSparkleLife, turn),
                          Sequence::create(FadeIn::create(kSparkleRise), FadeOut::create(kSparkleFall)),
                          Sequence::create(ScaleTo::create(kSparkleRise, kSparkleSize), ScaleTo::create(kSparkleFall, 0.f))),
            CallFuncN::create(this, &MenuScene::animateHead)));
    }
}

void MenuScene::animateHead(eng::Node* sparkle) { removeChild(sparkle, true); }

void MenuScene::HeadTwoEffekt(eng::Node*) {
    // 1.-3. Rocks between -8 and +8 degrees and bobs.
    headlineTwo->runAction(RepeatForever::create(Sequence::create(EaseInOut::create(RotateBy::create(1.4f, 16.f), 1.f),
                                                                  EaseInOut::create(RotateBy::create(1.4f, -16.f), 1.f))));
    headlineTwo->runAction(RepeatForever::create(
        Sequence::create(EaseInOut::create(MoveBy::create(0.7f, designPoint(0.f, -3.f)), 2.f),
                         EaseInOut::create(MoveBy::create(0.7f, designPoint(0.f, 3.f)), 2.f))));
    eng::AudioPlayer::shared().playEffect("2FallsDown.ogg");

    // 4.-5. Four dust puffs where it landed.
    eng::Ptr<eng::SpriteBatch> fog = eng::SpriteBatch::create("fog.png", 29);
    const float t = tilePixels;
    const float h = winHeight / 320.f;
    const eng::Vec2 at(headlineTwo->positionX(), kFogY);
    for (const FogPuff& p : kFogPuffs) {
        eng::Sprite* puff =
            headlineText->addChild(eng::Sprite::createWithTexture(fog->texture(), eng::Rect(0.f, 0.f, t, t)), 10);
        puff->objPhase = 1.f;
        puff->setPosition(at.x + p.dx * kFogScale, at.y + p.dyH * h * kFogScale);
        puff->setScale(kFogScale);
        puff->setOpacity(0);
        puff->runAction(MoveBy::create(kFogDrift, designPoint(p.drift)));
        puff->runAction(FadeIn::create(kFogFadeIn));
        // One step every 1/30 s until the last one takes the puff away.
        puff->runAction(RepeatForever::create(after(kFogStep, CallFuncN::create(this, &MenuScene::AnimationFog))));
    }
}

void MenuScene::AnimationFog(eng::Node* node) {
    auto* puff = dynamic_cast<eng::Sprite*>(node);
    if (!puff || puff->objPhase <= 0.f) return;
    const int step = static_cast<int>(puff->objPhase);
    // Steps 4, 7 ... 19 turn to the next cell.
    if (step >= 1 + kFogStepsPerCell && step <= kFogLastCellStep && (step - 1) % kFogStepsPerCell == 0) {
        const float t = tilePixels;
        puff->setTextureRect(eng::Rect(static_cast<float>((step - 1) / kFogStepsPerCell) * t, 0.f, t, t));
    }
    puff->objPhase += 1.f;
    if (static_cast<int>(puff->objPhase) == kFogGone) headlineText->removeChild(puff, true);
}

// ---- buttons that call the platform ------------------------------------------------------

void MenuScene::pushGameCenter(eng::Ref*) { openDashboardJNI(); }

void MenuScene::pushTwitter(eng::Ref*) { pressTwitterButton(); }

void MenuScene::pushFacebook(eng::Ref*) { pressFacebookButton(); }

void MenuScene::pushCrossPromo(eng::Ref*) { openExtURLJNI(links::kPromotedGameStore); }

void MenuScene::loadPromo() {
    eng::Settings& settings = eng::Settings::shared();
    if (settings.getInt("pobbThreePromo", 0) != 0) return;
    // A promotion screen that could not be made counts as not shown.
    eng::Ptr<eng::Scene> promo = scenes::promotionScene();
    if (!promo) return;
    eng::Director::instance().pushScene(promo.get());
    settings.setInt("pobbThreePromo", 1);
    settings.flush();
}
