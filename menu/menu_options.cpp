// The options screen: the sound and music switches, the language button
// and the About button. The language button steps through the game's three
// languages and swaps every localized picture of the title menu at once.
#include <string>

#include "app/display.h"
#include "eng/actions.h"
#include "eng/audio_player.h"
#include "eng/settings.h"
#include "menu/frame_button.h"
#include "menu/language.h"
#include "menu/menu_scene.h"

using display::designPoint;
using eng::DelayTime;
using eng::FadeTo;
using eng::MoveBy;
using eng::RotateBy;
using eng::Sequence;
using eng::Spawn;
using menu::frameButton;

namespace {

// A switch: its setting and the two looks of its pictures.
struct Switch {
    const char* setting;
    const char* onFrame;
    const char* offFrame;
};
const Switch kSound{"Sound", "Button_SoundOn.png", "Button_SoundOff.png"};
const Switch kMusic{"Music", "Button_MusicOn.png", "Button_MusicOff.png"};

using Picture = eng::Sprite* MenuScene::*;

// Every localized picture of the layer, in the order the language step
// swaps them, with the base of its name. The credits text follows once the
// new code is stored.
struct LocalizedPicture {
    Picture field;
    const char* base;
};
const LocalizedPicture kLocalizedPictures[] = {
    {&MenuScene::followUsPicture, "followUs"},   {&MenuScene::aboutHeader, "Head_About"},
    {&MenuScene::playLabel, "Play"},             {&MenuScene::languageFlag, "Button_Language"},
    {&MenuScene::languageHead, "Head_Language"}, {&MenuScene::aboutButtonHead, "Head_About"},
    {&MenuScene::newGameLabel1, "neuesSpiel"},   {&MenuScene::newGameLabel2, "neuesSpiel"},
    {&MenuScene::newGameLabel3, "neuesSpiel"},   {&MenuScene::confirmPicture1, "delete"},
    {&MenuScene::confirmPicture2, "delete"},     {&MenuScene::confirmPicture3, "delete"},
};

void showFrame(eng::Sprite* sprite, const std::string& frame) {
    if (sprite) sprite->setDisplayFrameWithName(frame);
}

}  // namespace

void MenuScene::pushOption(eng::Ref*) {
    if (!touchAllowed) return;
    eng::AudioPlayer& audio = eng::AudioPlayer::shared();
    screen = kOptionsScreen;
    audio.playEffect("GearButton.ogg");
    if (!optionsMenu) buildOptionsScreen();

    // 3.-5. The title buttons leave; the gear spins away.
    audio.playEffect("Button.ogg");
    slideTitleButtonsOut();
    pulseSign(0.f);
    optionItem->runAction(Spawn::create(FadeTo::create(0.5f, 0), RotateBy::create(0.5f, 360.f)));
    hideFollowUs();

    // 6.-8.
    slideOptionButtons(-480.f, 0.1f, 0.15f, 0.2f);
    optionItem->setEnabled(false);
    closeGateFor(0.8f);
    // Absolute, so a second opening does not grow them.
    const float scale = display::screenScale(winWidth);
    soundItem->setScale(scale);
    musicItem->setScale(scale);
    aboutItem->setScale(scale);
}

void MenuScene::buildOptionsScreen() {
    eng::Settings& settings = eng::Settings::shared();
    eng::AudioPlayer& audio = eng::AudioPlayer::shared();
    eng::Ptr<eng::MenuItemSprite> about = frameButton("ButtonBackground.png", this, &MenuScene::pushAbout);
    eng::Ptr<eng::MenuItemSprite> language = frameButton("ButtonBackground.png", this, &MenuScene::pushLanguage);
    aboutItem = about.get();
    languageItem = language.get();

    // 2.-3. The switches show the stored settings.
    soundOn = settings.getBool(kSound.setting, false);
    audio.setEffectsVolume(soundOn ? kEffectsVolume : 0.f);
    const char* soundFrame = soundOn ? kSound.onFrame : kSound.offFrame;
    eng::Ptr<eng::Sprite> soundNormal = eng::Sprite::createWithSpriteFrameName(soundFrame);
    eng::Ptr<eng::Sprite> soundPressed = eng::Sprite::createWithSpriteFrameName(soundFrame);
    soundPicture = soundNormal.get();
    soundPictureSelected = soundPressed.get();
    musicOn = settings.getBool(kMusic.setting, false);
    audio.setBackgroundMusicVolume(musicOn ? kMusicVolume : 0.f);
    const char* musicFrame = musicOn ? kMusic.onFrame : kMusic.offFrame;
    eng::Ptr<eng::Sprite> musicNormal = eng::Sprite::createWithSpriteFrameName(musicFrame);
    eng::Ptr<eng::Sprite> musicPressed = eng::Sprite::createWithSpriteFrameName(musicFrame);
    musicPicture = musicNormal.get();
    musicPictureSelected = musicPressed.get();

    // 4. Flag and head in the language button, the head in the About button.
    const eng::Size size = languageItem->contentSize();
    const double w = size.width, h = size.height;
    languageFlag = languageItem->addChild(eng::Sprite::createWithSpriteFrameName(localizedFrame("Button_Language")));
    languageFlag->setPosition(static_cast<float>(w / 2 + w / 3.3), static_cast<float>(h / 2));
    languageHead = languageItem->addChild(eng::Sprite::createWithSpriteFrameName(localizedFrame("Head_Language")));
    languageHead->setPosition(static_cast<float>(w / 2 - w / 7.5), static_cast<float>(h / 2));
    aboutButtonHead = aboutItem->addChild(eng::Sprite::createWithSpriteFrameName(localizedFrame("Head_About")));
    const eng::Size aboutSize = aboutItem->contentSize();
    aboutButtonHead->setPosition(aboutSize.width / 2.f, aboutSize.height / 2.f);

    // 5.-7. Every button one window right of its place.
    eng::Ptr<eng::MenuItemSprite> sound =
        eng::MenuItemSprite::create(soundNormal, soundPressed, this, &MenuScene::pushSound);
    eng::Ptr<eng::MenuItemSprite> music =
        eng::MenuItemSprite::create(musicNormal, musicPressed, this, &MenuScene::pushMusic);
    soundItem = sound.get();
    musicItem = music.get();
    optionsMenu = addChild(eng::Menu::create(sound, music, about, language), 2);
    optionsMenu->setPosition(0.f, 0.f);
    languageItem->setScale(display::screenScale(winWidth));
    const double apart = 2.0 / 7.0 * languageItem->boundingBox().size.width;
    const double x = 1.5 * winWidth;
    const float y = designPoint(0.f, 195.f).y;
    soundItem->setPosition(static_cast<float>(x - apart), y);
    musicItem->setPosition(static_cast<float>(x + apart), y);
    languageItem->setPosition(designPoint(720.f, 142.f));
    aboutItem->setPosition(designPoint(720.f, 89.f));
}

void MenuScene::slideOptionButtons(float designX, float switchesDelay, float languageDelay, float aboutDelay) {
    const struct {
        eng::Node* button;
        float delay;
    } moves[] = {{soundItem, switchesDelay}, {musicItem, switchesDelay}, {languageItem, languageDelay},
                 {aboutItem, aboutDelay}};
    for (const auto& m : moves)
        m.button->runAction(
            Sequence::create(DelayTime::create(m.delay), MoveBy::create(0.45f, designPoint(designX, 0.f))));
}

// ---- switches ----------------------------------------------------------------------

// The click sounds at the volume from before the switch.
void MenuScene::pushSound(eng::Ref*) {
    eng::AudioPlayer& audio = eng::AudioPlayer::shared();
    audio.playEffect("Button.ogg");
    soundOn = !soundOn;
    audio.setEffectsVolume(soundOn ? kEffectsVolume : 0.f);
    eng::Settings::shared().setBool(kSound.setting, soundOn);
    const char* frame = soundOn ? kSound.onFrame : kSound.offFrame;
    showFrame(soundPicture, frame);
    showFrame(soundPictureSelected, frame);
    eng::Settings::shared().flush();
}

// The music keeps playing; only its volume changes.
void MenuScene::pushMusic(eng::Ref*) {
    eng::AudioPlayer& audio = eng::AudioPlayer::shared();
    audio.playEffect("Button.ogg");
    musicOn = !musicOn;
    audio.setBackgroundMusicVolume(musicOn ? kMusicVolume : 0.f);
    eng::Settings::shared().setBool(kMusic.setting, musicOn);
    const char* frame = musicOn ? kMusic.onFrame : kMusic.offFrame;
    showFrame(musicPicture, frame);
    showFrame(musicPictureSelected, frame);
    eng::Settings::shared().flush();
}

void MenuScene::pushLanguage(eng::Ref*) {
    eng::Settings& settings = eng::Settings::shared();
    const Language& next = menu::nextLanguage(settings.getString("Language", ""));
    eng::AudioPlayer::shared().playEffect(menu::flagSound(next));
    for (const LocalizedPicture& p : kLocalizedPictures) showFrame(this->*p.field, localizedFrame(p.base, next.code));
    settings.setString("Language", next.code);
    settings.flush();
    showFrame(creditsPicture, localizedFrame("About", next.code));
}
