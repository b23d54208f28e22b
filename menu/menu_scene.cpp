// The title menu's construction, its launch dialogs, the back key with the
// returns to the title screen, and the touch gate.
#include "menu/menu_scene.h"

#include <string>

#include "app/bridge.h"
#include "app/display.h"
#include "app/language.h"
#include "app/rating_prompt.h"
#include "eng/actions.h"
#include "eng/audio_player.h"
#include "eng/director.h"
#include "eng/frame_cache.h"
#include "eng/log.h"
#include "eng/settings.h"
#include "eng/texture_cache.h"

using display::designPoint;
using eng::CallFuncN;
using eng::DelayTime;
using eng::EaseInOut;
using eng::FadeIn;
using eng::MoveBy;
using eng::RepeatForever;
using eng::ScaleTo;
using eng::Sequence;
using eng::Spawn;

namespace {

// Effects of the whole title menu, loaded at once.
constexpr const char* kPreloads[] = {
    "Button.ogg",       "2FallsDown.ogg",          "BackButtonClick.ogg",     "Delete.ogg",
    "GearButton.ogg",   "FlagButtonDeutsch.ogg",   "FlagButtonEnglish.ogg",   "FlagButtonFrancais.ogg",
};

// The like dialog comes on the second start that counts.
constexpr int kLikeDialogStart = 2;

// A message box as the platform gets it (message first here, see app/bridge.h).
struct Dialog {
    const char* message;
    const char* title;
    const char* button1;
    const char* button2;
    const char* id;
};

constexpr const char* kLikeDialog = "4";

const Dialog kLikeGerman{"Wenn dir Mossburrow 2 gefaellt, 'Like' es bitte auf Facebook!", "Hallo!", "spaeter",
                         "LIKE it :)", kLikeDialog};
const Dialog kLikeEnglish{"If you enjoy Mossburrow 2, please 'Like' it on Facebook!", "Hello!", "later",
                          "LIKE it :)", kLikeDialog};

// The rating prompt after an update has all three languages; the like
// dialog only German and English.
const char* updateTitle(const Language& language) {
    return inLanguage<const char*>(language, "Danke fuer die Aktualisierung!", "Thanks for updating!",
                                   "Merci d’avoir effectué la mise à jour!");
}
const Dialog& likeDialog(const Language& language) { return &language == &kGerman ? kLikeGerman : kLikeEnglish; }

void show(const Dialog& d) { showMessageBoxJNINew(d.message, d.title, d.button1, d.button2, d.id); }

// The full-window background draws opaque, without blending.
constexpr eng::BlendFunc kOpaque{eng::blend::kOne, eng::blend::kZero};

// Headline: the lettering slides in from the left and the figure drops onto it.
constexpr eng::Vec2 kHeadlineStart{-275.f, 280.f};
constexpr float kHeadlineSlide = 480.f;
constexpr float kHeadlineTime = 0.5f;
constexpr float kFigureAcross = 1.125f;  // of the lettering's width
constexpr float kFigureRise = 255.f;     // pixels above its half height
constexpr float kFigureDrop = -250.f;
constexpr float kFigureScale = 1.25f;
constexpr float kFigureTilt = -8.f;
constexpr float kSparkleEvery = 0.7f;
constexpr float kBlinkEvery = 0.07f;

}  // namespace

bool MenuScene::init() {
    if (!eng::Layer::init()) return false;
    eng::Settings& settings = eng::Settings::shared();
    eng::AudioPlayer& audio = eng::AudioPlayer::shared();

    // 1.-2. The window; the other scenes' live pointers go, this one is live.
    const eng::Size win = eng::Director::instance().winSize();
    scenes::clearLive(scenes::Live::map);
    scenes::clearLive(scenes::Live::level);
    makeLive();

    // 3.-4. Every later scene picks its picture size by this.
    settings.setInt("tileSize", display::tilePixels(win.width));
    settings.setBool("realRestart", false);
    settings.setBool("inGame", false);

    // 5.-6.
    eng::TextureCache::shared().setDefaultPixelFormat(eng::PixelFormat::RGBA8888);
    winHeight = win.height;
    winWidth = win.width;
    tilePixels = static_cast<float>(settings.getInt("tileSize", 0));

    // 7.-11. Sounds, volumes by the switches, the title music.
    for (const char* effect : kPreloads) audio.preloadEffect(effect);
    audio.setEffectsVolume(0.f);
    audio.setBackgroundMusicVolume(0.f);
    setKeypadEnabled(true);
    screen = kTitleScreen;
    if (settings.getBool("Sound", false)) audio.setEffectsVolume(kEffectsVolume);
    if (settings.getBool("Music", false)) audio.setBackgroundMusicVolume(kMusicVolume);
    // Back from the map the slot screen opens at once, without the title music.
    if (!settings.getBool("SlotStart", false)) audio.playBackgroundMusic("MainMenu.mp3", true);
    aboutOpen = false;
    tapPending = true;
    touchAllowed = false;
    soundOn = true;
    musicOn = true;
    setTouchEnabled(true);

    // 12.
    showLaunchDialog();

    // 13.-14. Background and the menu's sheet.
    eng::Sprite* background = addChild(eng::Sprite::create("Default.png"), 1);
    background->setPosition(designPoint(240.f, 160.f));
    const eng::Size picture = background->contentSize();
    if (picture.width > 0.f && picture.height > 0.f)
        background->setScale(win.width / picture.width, win.height / picture.height);
    background->setBlendFunc(kOpaque);
    menuBatch = addChild(eng::SpriteBatch::create("Menu.png", 29), 0);
    eng::FrameCache::shared().addSpriteFramesWithFile("Menu.plist");

    // 15. First launch: tap to start; else the title buttons now.
    if (settings.getBool("realStart", false))
        showTapToStart();
    else
        startMenu();

    // 16.-20.
    buildHeadline();
    background->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(kSparkleEvery), CallFuncN::create(this, &MenuScene::HeadAnimation))));

    // 21.-24.
    coinsBatch = addChild(eng::SpriteBatch::create("Coins.png", 29), 3);
    settings.flush();
    schedule(&MenuScene::AnimationUpdate, kBlinkEvery);
    showAdsJNI("1");
    return true;
}

// A new version asks for a rating; otherwise the second counted start of a
// first launch asks for a like.
void MenuScene::showLaunchDialog() {
    eng::Settings& settings = eng::Settings::shared();
    const std::string reported = settings.getString("getCurrentVersion", "");
    const Language& language = currentLanguage();
    if (reported != settings.getString("currentVersion", "")) {
        settings.setString("currentVersion", reported);
        askForRating(language, updateTitle(language));
    } else if (settings.getBool("realStart", false)) {
        settings.setInt("facebooklike", settings.getInt("facebooklike", 0) + 1);
        if (settings.getInt("facebooklike", 0) == kLikeDialogStart) show(likeDialog(language));
    }
}

void MenuScene::showTapToStart() {
    eng::Settings::shared().setBool("realStart", false);
    bottomBarPicture = addChild(eng::Sprite::createWithSpriteFrameName("UntenLeiste.png"), 1);
    bottomBarPicture->setPosition(designPoint(240.f, 15.f));
    bottomBarPicture->setOpacity(0);
    bottomBarPicture->runAction(FadeIn::create(1.f));

    tapToStartPicture = addChild(eng::Sprite::createWithSpriteFrameName("tapToStart.png"), 1);
    tapToStartPicture->setPosition(designPoint(240.f, 120.f));
    tapToStartPicture->setOpacity(0);
    tapToStartPicture->runAction(Sequence::create(DelayTime::create(2.2f), FadeIn::create(1.f)));
    // The screen scale first: the pulse's absolute scales stand in for it
    // after its first 1.3 s.
    const float scale = display::screenScale(winWidth);
    tapToStartPicture->setScale(scale);
    bottomBarPicture->setScale(scale);
    tapToStartPicture->runAction(RepeatForever::create(Sequence::create(
        EaseInOut::create(ScaleTo::create(1.3f, 1.0f), 1.f), EaseInOut::create(ScaleTo::create(1.3f, 1.1f), 1.f))));
}

void MenuScene::buildHeadline() {
    headlineText = addChild(eng::Sprite::createWithSpriteFrameName("Headline_text.png"), 2);
    headlineText->setPosition(designPoint(kHeadlineStart));
    headlineText->setOpacity(0);
    headlineText->runAction(Spawn::create(FadeIn::create(kHeadlineTime),
                                          MoveBy::create(kHeadlineTime, designPoint(kHeadlineSlide, 0.f))));
    eng::Ptr<eng::Sprite> figure = eng::Sprite::createWithSpriteFrameName("Headline_two_1.png");

    // 18. Screen scale (the tap-to-start pictures got theirs when made).
    headlineText->setScale(display::screenScale(winWidth));

    // 19. The figure stands in the lettering's own space, right of it.
    const eng::Size lettering = headlineText->contentSize();
    headlineTwo = headlineText->addChild(figure, 2, 0);
    headlineTwo->setPosition(kFigureAcross * lettering.width, 0.5f * headlineTwo->contentSize().height + kFigureRise);
    headlineTwo->setScale(kFigureScale);
    headlineTwo->setRotation(kFigureTilt);
    headlineTwo->runAction(Sequence::create(DelayTime::create(kHeadlineTime),
                                            MoveBy::create(kHeadlineTime, eng::Vec2(0.f, kFigureDrop)),
                                            CallFuncN::create(this, &MenuScene::HeadTwoEffekt)));
}

// ---- graphics level, touch gate, back key ----------------------------------------

void MenuScene::setPerformanceLevel(int level) {
    eng::log("Set Performance Level in Menu");
    eng::Settings::shared().setInt("performanceLevel", level);
    eng::Settings::shared().flush();
}

void MenuScene::enableTouch(eng::Node*) { touchAllowed = true; }

void MenuScene::closeGateFor(float delay) {
    touchAllowed = false;
    titleMenu->runAction(Sequence::create(DelayTime::create(delay), CallFuncN::create(this, &MenuScene::enableTouch)));
}

void MenuScene::keyBackClicked() {
    switch (screen) {
        case kTitleScreen: eng::Director::instance().end(); break;
        case kSlotScreen: pushBack1(nullptr); break;
        case kOptionsScreen: pushBack4(nullptr); break;
        case kAboutScreen: pushBack3(nullptr); break;
        default: break;
    }
}

void MenuScene::pushBack1(eng::Ref*) {
    if (!touchAllowed) return;
    screen = kTitleScreen;
    eng::AudioPlayer::shared().playEffect("BackButtonClick.ogg");
    slideTitleButtonsBack(0.25f, 0.3f);
    optionItem->runAction(
        Sequence::create(DelayTime::create(0.25f), MoveBy::create(0.6f, designPoint(0.f, 320.f))));
    pulseSign(0.5f);
    loopFollowUs();
    slideSlotsOut();
    closeGateFor(0.85f);
}

void MenuScene::pushBack2(eng::Ref*) {}

void MenuScene::pushBack4(eng::Ref*) {
    if (!touchAllowed) return;
    screen = kTitleScreen;
    eng::AudioPlayer::shared().playEffect("BackButtonClick.ogg");
    // The gear grows back to absolute scales, whatever the window's class.
    optionItem->setEnabled(true);
    const eng::Node* gear = optionItem->normalImage();
    optionItem->setScale(0.3f * (gear ? gear->scale() : 1.f));
    optionItem->runAction(Sequence::create(DelayTime::create(0.25f), ScaleTo::create(0.4f, 1.1f),
                                           ScaleTo::create(0.15f, 1.0f)));
    optionItem->runAction(Sequence::create(DelayTime::create(0.25f), FadeIn::create(0.5f)));
    slideTitleButtonsBack(0.15f, 0.2f);
    pulseSign(0.3f);
    loopFollowUs();
    slideOptionButtons(480.f, 0.f, 0.05f, 0.1f);
    closeGateFor(0.9f);
}
