// The intro card over a freshly built level, the level's music track and the
// slide of the HUD pieces in and out of the window.
#include <string>
#include <vector>

#include "app/language.h"
#include "eng/actions.h"
#include "eng/audio_player.h"
#include "eng/frame_cache.h"
#include "eng/log.h"
#include "level_ui/game_gui.h"
#include "level_ui/level_music.h"

using eng::CallFunc;
using eng::CallFuncN;
using eng::DelayTime;
using eng::FadeIn;
using eng::FadeOut;
using eng::FadeTo;
using eng::MoveBy;
using eng::Sequence;

namespace {

// Levels of each world track; every level has exactly one.
struct Track {
    const char* file;
    std::vector<int> levels;
};
const std::vector<Track>& tracks() {
    static const std::vector<Track> kTracks = {
        {"World_1.mp3", {1, 2, 5, 7, 8, 25, 31, 57}},
        {"World_2.mp3", {9, 10, 13, 15, 16, 41, 47, 58}},
        {"World_3.mp3", {17, 18, 21, 23, 24, 61}},
        {"World_4.mp3", {4, 12, 20, 28, 36, 44, 52, 60, 64}},
        {"World_5.mp3", {3, 6, 19, 22, 26, 27, 29, 32, 35, 38, 51, 54, 59}},
        {"World_6.mp3", {30, 49, 50, 53, 55, 56, 63}},
        {"World_7.mp3", {11, 14, 42, 43, 45, 46, 48}},
        {"World_8.mp3", {33, 34, 37, 39, 40, 62}},
    };
    return kTracks;
}

// Offsets of the slide, in u, in the order the pieces move.
struct Slide {
    float x, y;
};
constexpr Slide kSlides[] = {
    {0, -200},   {240, -60}, {220, -70}, {200, -80},   {180, -90},  {160, -100}, {140, -110},
    {-240, -60}, {-220, -70}, {-160, -100}, {-180, -90}, {-200, -80}, {0, -170},   {240, -60},
    {220, -70},  {-240, -60}, {-220, -70}, {100, 200},  {200, 100},  {-100, 200}, {-200, 100},
};

}  // namespace

std::string gameGUI::languageSuffix() { return currentLanguage().word; }

const char* levelMusicTrack(int level) {
    for (const Track& t : tracks())
        for (int l : t.levels)
            if (l == level) return t.file;
    return nullptr;
}

void gameGUI::gameStarts() {
    const float s = hudScale;
    auto offOut = [this](eng::Node* node, eng::Vec2 by) {
        node->runAction(Sequence::create(DelayTime::create(3.f), MoveBy::create(0.5f, by),
                                         CallFuncN::create(this, &gameGUI::Loeschen)));
    };
    const eng::Vec2 left = designPoint(-340.f, 0.f);
    const eng::Vec2 right = designPoint(340.f, 0.f);

    // 1. The buttons wait transparent for the slide-in; the throw button
    // shows only with pine cones.
    rightButtonIcon->setVisible(true);
    leftButtonIcon->setVisible(true);
    jumpButtonIcon->setVisible(true);
    if (zapfen > 0) shootButtonIcon->runAction(Sequence::create(DelayTime::create(3.f), FadeTo::create(0.5f, 200)));

    // 2.-3. World word and lives picture.
    eng::Sprite* worldWord = addChild(eng::Sprite::createWithSpriteFrameName(localizedFrame("Welt")), 7);
    worldWord->setPosition(designPoint(175.f, 204.f));
    worldWord->setScale(s);
    eng::Sprite* lifePicture = addChild(eng::Sprite::createWithSpriteFrameName("Life.png"), 7);
    lifePicture->setPosition(designPoint(234.f, 143.f));
    lifePicture->setScale(s);

    // 4.-6. Bands and shade leave after 3 s; the top band carries the jingle
    // and the music.
    introBandTop->runAction(Sequence::create(DelayTime::create(3.f), CallFunc::create(this, &gameGUI::IntroSound),
                                             MoveBy::create(0.5f, designPoint(0.f, 110.f)),
                                             CallFunc::create(this, &gameGUI::startBGSound),
                                             CallFuncN::create(this, &gameGUI::Loeschen)));
    introBandBottom->runAction(Sequence::create(DelayTime::create(3.f), MoveBy::create(0.5f, designPoint(0.f, -110.f)),
                                                CallFuncN::create(this, &gameGUI::Loeschen)));
    introShade->runAction(Sequence::create(DelayTime::create(3.f), FadeTo::create(0.5f, 0),
                                           CallFuncN::create(this, &gameGUI::Loeschen)));

    // 7. The word and the picture slide apart; the HUD follows at 3.25 s.
    offOut(worldWord, left);
    offOut(lifePicture, right);
    lifePicture->runAction(
        Sequence::create(DelayTime::create(3.25f), CallFunc::create(this, &gameGUI::startEffectIn)));

    // 8. Numbers of the card.
    const int world = cardWorld();
    const int inWorld = cardLevelInWorld();
    auto label = [this](const std::string& text, eng::Vec2 at, float scale) {
        eng::LabelBMFont* l = addChild(eng::LabelBMFont::create(text, kFont), 7);
        l->setPosition(at);
        l->setScale(scale);
        return l;
    };
    eng::LabelBMFont* dash = label("-", designPoint(275.f, 206.f), s);
    eng::LabelBMFont* livesNumber = label(eng::format("%02d", lives), designPoint(280.f, 130.f), 1.1f * s);
    eng::LabelBMFont* levelNumberLabel = label(eng::format("%02d", inWorld), designPoint(305.f, 206.f), 1.05f * s);
    eng::LabelBMFont* worldNumber = label(eng::format("%02d", world), designPoint(247.f, 206.f), 1.05f * s);
    offOut(livesNumber, right);
    offOut(dash, left);
    offOut(levelNumberLabel, left);
    offOut(worldNumber, left);

    // 9. A guardian level shows its guardian in place of the level number.
    if (inWorld == 8) {
        guardianPreviewBatch = addChild(eng::SpriteBatch::create("GuardianPreview.png", 29), 0);
        eng::FrameCache::shared().addSpriteFramesWithFile("GuardianPreview.plist");
        levelNumberLabel->setOpacity(0);
        eng::Sprite* preview =
            addChild(eng::Sprite::createWithSpriteFrameName(eng::format("GuardianPreview_%d.png", levelNumber / 8)), 7);
        preview->setPosition(levelNumberLabel->position() + designPoint(20.f, 0.f));
        preview->setScale(0.85f * s);
        offOut(preview, left);
    }
}

void gameGUI::IntroSound() { eng::AudioPlayer::shared().playEffect("Intro.ogg"); }

void gameGUI::startBGSound() {
    if (const char* track = levelMusicTrack(levelNumber)) eng::AudioPlayer::shared().playBackgroundMusic(track, true);
    // A tutorial or hint starts in the same moment (3.5 s); whichever comes
    // second, play waits for it to end.
    if (tutorialStep == 0) inputBlocked = false;
    secondTick = 0;
}

void gameGUI::slideHud(float direction, bool animated) {
    eng::Node* pieces[] = {topBar,      livesIcon,   livesLabel, healthIcon1, healthIcon2,     healthIcon3,
                           armourIcon,  coinIcon,    coinLabel,  topfIcon1,   topfIcon2,       topfIcon3,
                           scoreLabel,  timeIcon,    timeLabel,  zapfenIcon,  zapfenLabel,     rightButtonIcon,
                           leftButtonIcon, jumpButtonIcon, shootButtonIcon};
    static_assert(sizeof(pieces) / sizeof(pieces[0]) == sizeof(kSlides) / sizeof(kSlides[0]), "one offset per piece");
    const float u = sizeFactor * hudScale * direction;
    for (size_t n = 0; n < sizeof(kSlides) / sizeof(kSlides[0]); ++n) {
        eng::Node* piece = pieces[n];
        if (!piece) continue;  // no armour icon without armour
        const eng::Vec2 by(kSlides[n].x * u, kSlides[n].y * u);
        if (animated)
            piece->runAction(MoveBy::create(0.6f, by));
        else
            piece->setPosition(piece->position() + by);
    }
}

void gameGUI::startEffectIn() {
    // A pending or open hint picture slides the HUD in when it closes.
    if (tutorialStep == 10) return;
    eng::Node* buttons[] = {rightButtonIcon, leftButtonIcon, jumpButtonIcon};
    if (graphicsLevel == 2) {
        slideHud(1.f, false);
        for (eng::Node* b : buttons) b->setOpacity(255);
        if (zapfen > 0) shootButtonIcon->setOpacity(255);
        return;
    }
    slideHud(1.f, true);
    for (eng::Node* b : buttons) b->runAction(FadeIn::create(0.3f));
    if (zapfen > 0) shootButtonIcon->runAction(FadeIn::create(0.3f));
}

void gameGUI::startEffectOut() {
    if (graphicsLevel == 2) {
        slideHud(-1.f, false);
        return;
    }
    slideHud(-1.f, true);
    eng::Node* buttons[] = {rightButtonIcon, leftButtonIcon, jumpButtonIcon};
    for (eng::Node* b : buttons) b->runAction(FadeOut::create(0.6f));
    if (zapfen > 0) shootButtonIcon->runAction(FadeOut::create(0.6f));
}

void gameGUI::Loeschen(eng::Node* node) {
    if (!node) return;
    // Forget the card's pieces that are kept in fields, so none dangles.
    if (node == introBandTop) introBandTop = nullptr;
    if (node == introBandBottom) introBandBottom = nullptr;
    if (node == introShade) introShade = nullptr;
    removeChild(node, true);
}
