// The pause menu: a board slides in from the right with resume, retry and
// map and the world and level numbers, the sound and music switches from the
// left; play stands still until resume slides everything back out. Also the
// promotion button that shares the menu.
#include <vector>

#include "app/achievements.h"
#include "app/bridge.h"
#include "app/language.h"
#include "app/links.h"
#include "eng/actions.h"
#include "eng/audio_player.h"
#include "eng/settings.h"
#include "level_ui/game_gui.h"
#include "level_ui/screen_parts.h"

using eng::CallFuncN;
using eng::FadeTo;
using eng::MoveBy;
using eng::Sequence;
using screen::kPauseSlideDesign;
using screen::kPauseSlideSeconds;
using screen::play;

namespace {

// Music volume with the music switch on.
constexpr float kMusicVolume = 0.3f;

// The pieces that slide with the board: in from the right, out to the right.
void slide(eng::Node* node, float designDx) {
    node->runAction(MoveBy::create(kPauseSlideSeconds, eng::Vec2(screen::designX(designDx), 0.f)));
}

}  // namespace

void gameGUI::pushBreak() {
    // Only while the level is really being played.
    const bool hudMoving = healthIcon1->numberOfRunningActions() > 0;
    if (hudMoving || pauseMenu->isTouchEnabled() || levelWon || levelLost || inputBlocked || tutorialStep != 0)
        return;

    postScoresAndAchievements();

    const float W = winWidth, H = winHeight, s = hudScale, k = sizeFactor;
    if (!pauseBoard) {
        pauseBoard = addChild(eng::Sprite::createWithSpriteFrameName("BreakMenu.png"), 1);
        const eng::Vec2 boardScale = screen::backdropScale();
        pauseBoard->setScale(boardScale.x, boardScale.y);
        pauseWorldTitle = addChild(eng::Sprite::createWithSpriteFrameName(localizedFrame("Welt")), 1);
        // The title is German in every language.
        pauseTitle = addChild(eng::Sprite::createWithSpriteFrameName("Break_German.png"), 1);
        pauseTitle->setScale(s);
        pauseTitle->setPosition(2 * W - 58 * k * s, screen::designY(294));
        pauseWorldTitle->setPosition(2 * W - 62 * k * s, screen::designY(45));
        pauseWorldTitle->setScale(0.8f * s);
    }

    inputBlocked = true;
    pauseOpen = true;
    play("Pause.ogg");
    startEffectOut();
    showAdsJNI("2");
    eng::AudioPlayer::shared().pauseBackgroundMusic();
    pauseMenu->setTouchEnabled(true);

    // One window width beside their places: the right column right of it,
    // the switches left of it.
    struct Start {
        eng::Node* node;
        float scale;
        float x, y;
    };
    const eng::Size sound = soundPicture->contentSize();
    const eng::Size music = musicPicture->contentSize();
    const Start starts[] = {
        {resumeItem, s, 2 * W - 100 * k * s, screen::designY(160)},
        {retryItem, s, 2 * W - 47 * k * s, screen::designY(202)},
        {mapItem, s, 2 * W - 47 * k * s, screen::designY(118)},
        {cardLevelLabel, 0.85f * s, 2 * W - 39 * k * s, screen::designY(19)},
        {cardWorldLabel, 0.85f * s, 2 * W - 87 * k * s, screen::designY(19)},
        {soundItem, s, s * sound.width / 2 - W, H - s * sound.height / 2},
        {musicItem, s, s * music.width / 2 - W, s * music.height / 2},
    };
    for (const Start& p : starts) {
        p.node->setScale(p.scale);
        p.node->setPosition(p.x, p.y);
    }
    pauseBoard->setPosition(2 * W - s * pauseBoard->contentSize().width / 2, H / 2);

    // Members of the menu that this screen does not offer.
    offerItem(promoItem, false);
    offerItem(nextItem, false);
    pauseShade->setOpacity(0);

    for (eng::Node* n : std::vector<eng::Node*>{pauseWorldTitle, pauseTitle, resumeItem, retryItem, mapItem, pauseBoard,
                                                cardLevelLabel, cardWorldLabel})
        slide(n, -kPauseSlideDesign);
    slide(soundItem, kPauseSlideDesign);
    slide(musicItem, kPauseSlideDesign);
    pauseShade->runAction(FadeTo::create(kPauseSlideSeconds, screen::kShadeOpacity));

    pausedOnce = true;
    for (eng::Node* n : std::vector<eng::Node*>{pauseShade, pauseBoard, pauseMenu, cardWorldLabel, cardLevelLabel})
        n->setVisible(true);
}

void gameGUI::pushResume() {
    // The resume button belongs to the open pause menu alone.
    if (!pauseOpen) return;
    pauseOpen = false;

    play("Continue.ogg");
    startEffectIn();
    eng::AudioPlayer::shared().resumeBackgroundMusic();

    pauseMenu->setTouchEnabled(false);
    for (eng::Node* n : std::vector<eng::Node*>{pauseWorldTitle, pauseTitle, resumeItem, retryItem, mapItem, cardLevelLabel})
        slide(n, kPauseSlideDesign);
    // Play goes on when the last piece is out.
    cardWorldLabel->runAction(Sequence::create(
        MoveBy::create(kPauseSlideSeconds, eng::Vec2(screen::designX(kPauseSlideDesign), 0.f)),
        eng::CallFunc::create(this, &gameGUI::BreakVisibility)));
    slide(soundItem, -kPauseSlideDesign);
    slide(musicItem, -kPauseSlideDesign);
    slide(pauseBoard, kPauseSlideDesign);
    pauseShade->runAction(FadeTo::create(kPauseSlideSeconds, 0));
    hideAdsJNI("Haha");
}

void gameGUI::BreakVisibility() {
    inputBlocked = false;
    for (eng::Node* n : std::vector<eng::Node*>{pauseShade, pauseBoard, pauseMenu, cardWorldLabel, cardLevelLabel})
        if (n) n->setVisible(false);
}

void gameGUI::pushSound(eng::Ref*) {
    eng::Settings& settings = eng::Settings::shared();
    soundOn = !soundOn;
    eng::AudioPlayer::shared().setEffectsVolume(soundOn ? 1.f : 0.f);
    settings.setBool("Sound", soundOn);
    const char* look = soundOn ? "BreakMenuSoundOn.png" : "BreakMenuSoundOff.png";
    soundPicture->setDisplayFrameWithName(look);
    soundPicturePressed->setDisplayFrameWithName(look);
    // After the switch: switching off is silent, switching on is heard.
    play("Button.ogg");
    settings.flush();
}

void gameGUI::pushMusic(eng::Ref*) {
    eng::Settings& settings = eng::Settings::shared();
    play("Button.ogg");
    musicOn = !musicOn;
    eng::AudioPlayer::shared().setBackgroundMusicVolume(musicOn ? kMusicVolume : 0.f);
    settings.setBool("Music", musicOn);
    const char* look = musicOn ? "BreakMenuMusicOn.png" : "BreakMenuMusicOff.png";
    musicPicture->setDisplayFrameWithName(look);
    musicPicturePressed->setDisplayFrameWithName(look);
    settings.flush();
}

void gameGUI::pushPromoApp(eng::Ref*) { openExtURLJNI(links::kPromotedGameStore); }

void gameGUI::offerItem(eng::MenuItem* item, bool offered) {
    if (!item) return;
    if (!offered) item->setOpacity(0);
    item->setEnabled(offered);
}
