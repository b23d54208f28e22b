// The options screen: the sound and music switches, the language button
// and the About button. The language button steps through the game's three
// languages and swaps every localized picture of the title menu at once.
#include <string>

#include "app/display.h"
#include "app/pictures.h"
#include "eng/actions.h"
#include "eng/audio_player.h"
#include "eng/settings.h"
#include "menu/language.h"
#include "menu/menu_scene.h"

using display::designPoint;
using eng::DelayTime;
using eng::FadeTo;
using eng::MoveBy;
using eng::RotateBy;
using eng::Sequence;
using eng::Spawn;

namespace {

// A switch: its setting, the two looks of its pictures, the layer's fields
// it keeps, and the volume it sets.
struct Switch {
    const char* setting;
    const char* onFrame;
    const char* offFrame;
    bool MenuScene::*on;
    eng::Sprite* MenuScene::*picture;
    eng::Sprite* MenuScene::*pictureSelected;
    void (eng::AudioPlayer::*setVolume)(float);
    float onVolume;

    const char* look(bool isOn) const { return isOn ? onFrame : offFrame; }
};
const Switch kSound{"Sound",
                    "Button_SoundOn.png",
                    "Button_SoundOff.png",
                    &MenuScene::soundOn,
                    &MenuScene::soundPicture,
                    &MenuScene::soundPictureSelected,
                    &eng::AudioPlayer::setEffectsVolume,
                    MenuScene::kEffectsVolume};
const Switch kMusic{"Music",
                    "Button_MusicOn.png",
                    "Button_MusicOff.png",
                    &MenuScene::musicOn,
                    &MenuScene::musicPicture,
                    &MenuScene::musicPictureSelected,
                    &eng::AudioPlayer::setBackgroundMusicVolume,
                    MenuScene::kMusicVolume};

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

// The switch shows the stored setting and sets its volume; its two
// pictures, the normal and the pressed one, are kept in the layer's fields.
eng::Ptr<eng::MenuItemSprite> makeSwitch(MenuScene& m, const Switch& sw, void (MenuScene::*push)(eng::Ref*)) {
    const bool on = m.*sw.on = eng::Settings::shared().getBool(sw.setting, false);
    eng::AudioPlayer& audio = eng::AudioPlayer::shared();
    (audio.*sw.setVolume)(on ? sw.onVolume : 0.f);
    eng::Ptr<eng::Sprite> normal = eng::Sprite::createWithSpriteFrameName(sw.look(on));
    eng::Ptr<eng::Sprite> pressed = eng::Sprite::createWithSpriteFrameName(sw.look(on));
    m.*sw.picture = normal.get();
    m.*sw.pictureSelected = pressed.get();
    return eng::MenuItemSprite::create(normal, pressed, &m, push);
}

// The click sounds at the volume from before the switch.
void flip(MenuScene& m, const Switch& sw) {
    eng::AudioPlayer& audio = eng::AudioPlayer::shared();
    audio.playEffect("Button.ogg");
    const bool on = m.*sw.on = !(m.*sw.on);
    (audio.*sw.setVolume)(on ? sw.onVolume : 0.f);
    eng::Settings::shared().setBool(sw.setting, on);
    showFrame(m.*sw.picture, sw.look(on));
    showFrame(m.*sw.pictureSelected, sw.look(on));
    eng::Settings::shared().flush();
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
    eng::Ptr<eng::MenuItemSprite> about = frameButton("ButtonBackground.png", this, &MenuScene::pushAbout);
    eng::Ptr<eng::MenuItemSprite> language = frameButton("ButtonBackground.png", this, &MenuScene::pushLanguage);
    aboutItem = about.get();
    languageItem = language.get();

    // 2.-3. The switches show the stored settings.
    eng::Ptr<eng::MenuItemSprite> sound = makeSwitch(*this, kSound, &MenuScene::pushSound);
    eng::Ptr<eng::MenuItemSprite> music = makeSwitch(*this, kMusic, &MenuScene::pushMusic);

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

void MenuScene::pushSound(eng::Ref*) { flip(*this, kSound); }

// The music keeps playing; only its volume changes.
void MenuScene::pushMusic(eng::Ref*) { flip(*this, kMusic); }

void MenuScene::pushLanguage(eng::Ref*) {
    eng::Settings& settings = eng::Settings::shared();
    const Language& next = menu::nextLanguage(settings.getString("Language", ""));
    eng::AudioPlayer::shared().playEffect(menu::flagSound(next));
    for (const LocalizedPicture& p : kLocalizedPictures) showFrame(this->*p.field, localizedFrame(p.base, next.code));
    settings.setString("Language", next.code);
    settings.flush();
    showFrame(creditsPicture, localizedFrame("About", next.code));
}
