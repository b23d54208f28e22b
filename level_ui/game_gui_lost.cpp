// The lost screen over the frozen level: a life goes, the cause is named,
// the world and level numbers and the lives before and after are shown, and
// the map, a retry and (when reached before) the next level are offered; with
// no life left one continue button, and the slot falls back to the first
// level of its group of four. Also the ways out that the pause menu and the
// won screen share: retry (the new level scene) and the map.
#include <string>
#include <vector>

#include "app/achievements.h"
#include "app/bridge.h"
#include "app/language.h"
#include "app/pictures.h"
#include "app/scene_routes.h"
#include "app/slot_keys.h"
#include "eng/actions.h"
#include "eng/audio_player.h"
#include "eng/director.h"
#include "eng/log.h"
#include "eng/settings.h"
#include "eng/transition.h"
#include "level_ui/game_gui.h"
#include "level_ui/screen_parts.h"

using eng::Blink;
using eng::CallFunc;
using eng::DelayTime;
using eng::FadeIn;
using eng::FadeOut;
using eng::FadeTo;
using eng::MoveBy;
using eng::Sequence;
using eng::Spawn;
using screen::designY;
using screen::fadeInLate;
using screen::play;
using screen::raise;

namespace {

// Every fourth level end loads an interstitial ad.
constexpr int kLevelEndsPerAd = 4;
// After a final game over the slot starts again with these.
constexpr int kContinueLives = 5;
constexpr int kContinueZapfen = 5;
// A slot score of 0 marks a slot that was never started.
constexpr int kContinueScore = 1;
constexpr int kHealthAfterLoss = 2;
constexpr uint8_t kLostHealthOpacity = 100;
constexpr float kMapFadeSeconds = 1.5f;
constexpr int kMapStateBackFromLevel = 2;
constexpr int kLastLevel = 64;

// The first level of a level's group of four.
int groupStart(int level) { return (level - 1) / 4 * 4 + 1; }

}  // namespace

int gameGUI::levelEndCount = 0;

void gameGUI::countLevelEnd() {
    if (levelEndCount == kLevelEndsPerAd - 1) {
        levelEndCount = 0;
        loadInterstitial();
    } else {
        levelEndCount += 1;
    }
}

eng::Sprite* gameGUI::addEndBackdrop(int z) {
    endBackdrop = addChild(eng::Sprite::createWithSpriteFrameName("GameOverBack.png"), z);
    endBackdrop->setPosition(designPoint(240.f, 160.f));
    const eng::Vec2 scale = screen::backdropScale();
    endBackdrop->setScale(scale.x, scale.y);
    return endBackdrop;
}

eng::Sprite* gameGUI::addScreenPicture(const std::string& frameName, eng::Vec2 at, int z) {
    eng::Sprite* picture = addChild(eng::Sprite::createWithSpriteFrameName(frameName), z);
    picture->setScale(hudScale);
    picture->setPosition(at);
    picture->setOpacity(0);
    return picture;
}

void gameGUI::gameOver() {
    // A time-over end comes here twice; both count as level ends.
    countLevelEnd();
    if (levelLost || levelWon) return;

    const float W = winWidth, s = hudScale, k = sizeFactor;
    const float ks = k * s;
    eng::Settings& settings = eng::Settings::shared();

    showAdsJNI("3");
    if (levelNumber % 8 == 0)
        for (eng::Node* bar : std::vector<eng::Node*>{wizardBalken, wizardBalkenFrame, wizardBalkenBack})
            if (bar) bar->runAction(FadeOut::create(0.3f));
    play("GameOver.ogg");
    eng::AudioPlayer::shared().stopBackgroundMusic();
    postScoresAndAchievements();

    eng::Sprite* worldWord =
        addScreenPicture(localizedFrame("Welt"), eng::Vec2(W / 2 - 55 * ks, designY(207)), 7);
    raise(worldWord);

    levelLost = true;
    lives -= 1;
    pausedOnce = false;
    pauseOpen = false;
    inputBlocked = true;
    pauseMenu->setTouchEnabled(true);

    if (lives > 0) {
        lostTitle = addChild(eng::Sprite::createWithSpriteFrameName(timeOver ? "TimeOverMenu.png" : "LifeOverMenu.png"), 5);
        const float line = designY(screen::kButtonLineDesign);
        const eng::Vec2 away(0.f, 9999.f);
        if (levelNumber == kLastLevel) {
            mapItem->setPosition(W / 2 - 45 * ks, line);
            retryItem->setPosition(W / 2 + 45 * ks, line);
            nextItem->setPosition(away);
        } else {
            mapItem->setPosition(W / 2 - 75 * ks, line);
            retryItem->setPosition(W / 2, line);
            nextItem->setPosition(nextLevelReached ? eng::Vec2(W / 2 + 75 * ks, line) : away);
        }
        for (eng::MenuItem* item : {mapItem, retryItem, nextItem}) {
            raise(item);
            offerItem(item, true);
            fadeInLate(item);
        }
    } else {
        // A final game over: the slot starts again.
        coins = 0;
        checkPoint = 0;
        score = kContinueScore;
        shownScore = kContinueScore;
        zapfen = kContinueZapfen;
        noLivesLeft = true;
        topfA = topfB = topfC = false;
        lostTitle = addChild(eng::Sprite::createWithSpriteFrameName("GameOverMenu.png"), 5);

        eng::Ptr<eng::MenuItemSprite> button = frameButton("Button_Empty.png", this, &gameGUI::pushRestart);
        button->setScale(s);
        button->setPosition(designPoint(240.f, 84.f));
        raise(button.get());
        eng::Ptr<eng::Menu> menu = eng::Menu::create(button);
        menu->setPosition(0.f, 0.f);
        continueMenu = addChild(menu, 7);
        for (eng::MenuItem* item : {nextItem, retryItem, mapItem}) offerItem(item, false);
        fadeInLate(button.get());

        eng::Sprite* caption = button->addChild(
            eng::Sprite::createWithSpriteFrameName(localizedFrame("Weiter")), 7);
        caption->setPosition(102.f * k, 16.f * k);
        fadeInLate(caption);
    }

    addEndBackdrop(4);
    lostTitle->setScale(s);
    lostTitle->setPosition(designPoint(240.f, 253.f));

    cardLivesLabel->setPosition(W / 2 + 44 * ks, designY(142));
    cardLevelLabel->setPosition(W / 2 + 66 * ks, designY(208));
    cardWorldLabel->setPosition(W / 2 + 15 * ks, designY(208));
    promoItem->setPosition(designPoint(7790.f, 285.f));
    for (eng::Node* n : std::vector<eng::Node*>{lostTitle, cardLivesLabel, cardLevelLabel, cardWorldLabel, promoItem})
        raise(n);

    // Members of the menu that this screen does not offer.
    pauseShade->setOpacity(0);
    offerItem(promoItem, false);
    offerItem(resumeItem, false);
    for (eng::Node* n : std::vector<eng::Node*>{endBackdrop, lostTitle, cardLivesLabel, cardLevelLabel, cardWorldLabel})
        n->setOpacity(0);
    for (eng::Node* n : std::vector<eng::Node*>{endBackdrop, lostTitle, cardLevelLabel, cardWorldLabel, worldWord})
        n->runAction(screen::lateFadeIn());

    // The old count blinks away with the sound of the lost life.
    cardLivesLabel->runAction(Sequence::create(DelayTime::create(screen::kLateFadeDelay),
                                               FadeIn::create(screen::kLateFadeSeconds), DelayTime::create(0.4f),
                                               CallFunc::create(this, &gameGUI::LevelLostSound), Blink::create(1.f, 4)));

    pauseShade->runAction(FadeTo::create(screen::kEndShadeSeconds, screen::kShadeOpacity));
    for (eng::Node* n :
         std::vector<eng::Node*>{pauseShade, lostTitle, pauseMenu, cardLivesLabel, cardLevelLabel, cardWorldLabel})
        n->setVisible(true);

    cardLivesLabel->setScale(1.1f * s);
    cardLevelLabel->setScale(0.9f * s);
    cardWorldLabel->setScale(0.9f * s);
    cardLivesLabel->setString(eng::format("%02d", lives + 1));
    cardLevelLabel->setString(eng::format("%02d", cardLevelInWorld()));
    cardWorldLabel->setString(eng::format("%02d", cardWorld()));

    // The new count comes down onto the old one after 3 s.
    lostLivesLabel = addChild(eng::LabelBMFont::create(eng::format("%02d", lives), kFont), 7);
    lostLivesLabel->setPosition(W / 2 + 44 * ks, designY(172));
    raise(lostLivesLabel);
    lostLivesLabel->setOpacity(0);
    lostLivesLabel->setScale(1.1f * s);
    lostLivesLabel->runAction(
        Sequence::create(DelayTime::create(3.f), Spawn::create(FadeIn::create(0.3f),
                                                               MoveBy::create(0.5f, eng::Vec2(0.f, -designY(30.f))))));

    eng::Sprite* lifeIcon = addScreenPicture("Life.png", eng::Vec2(W / 2 - 1 * ks, designY(155)), 7);
    lifeIcon->runAction(screen::lateFadeIn());
    raise(lifeIcon);

    eng::LabelBMFont* dash = addChild(eng::LabelBMFont::create("-", kFont), 7);
    dash->setScale(s);
    dash->setPosition(W / 2 + 42 * ks, designY(208));
    fadeInLate(dash);
    raise(dash);

    livesLabel->setString(eng::format("%02d", lives));
    for (eng::Sprite* heart : {healthIcon1, healthIcon2, healthIcon3}) heart->setOpacity(kLostHealthOpacity);
    health = kHealthAfterLoss;

    if (noLivesLeft) {
        if (auto levelKey = slotKey("tempLevel", kPlayerSlots)) {
            const int reached = settings.getInt(*levelKey, 0);
            const bool endSeen = settings.getBool(*slotKey("endStory", kPlayerSlots), false);
            const int fallBack = endSeen ? kLastLevel : groupStart(reached);
            if (fallBack < levelNumber) levelNumber = fallBack;
            settings.setInt(*levelKey, fallBack);
        }
        lives = kContinueLives;
    }
    settings.flush();
}

void gameGUI::LevelLostSound() { play("LostALife.ogg"); }

bool gameGUI::startLeaving() {
    if (leaving) return false;
    leaving = true;
    pauseOpen = false;
    pauseMenu->setTouchEnabled(false);
    if (continueMenu) continueMenu->setTouchEnabled(false);
    return true;
}

void gameGUI::pushRestart(eng::Ref*) {
    if (!startLeaving()) return;
    restartLevel();
}

void gameGUI::restartLevel() {
    play("Button.ogg");
    // A retry from the pause menu costs a life, but the last one stays.
    if (pausedOnce) lives = lives - 1 < 1 ? 1 : lives - 1;
    eng::log("PushRestart before PauseMenu touch!!");
    saveToUserDefaults();
    hideAdsJNI("Haha");
    unschedule(&gameGUI::timePointsTick);
    if (eng::Ptr<eng::Scene> level = scenes::levelScene())
        if (eng::Ptr<eng::Scene> into = scenes::intoLevel(level.get()))
            eng::Director::instance().replaceScene(into.get());
    eng::log("PushRestart after gamescene start!!");
}

void gameGUI::pushMainMenu(eng::Ref*) {
    if (!startLeaving()) return;
    play("Button.ogg");
    topfA = topfB = topfC = false;
    checkPoint = 0;
    saveToUserDefaults();
    eng::Settings& settings = eng::Settings::shared();
    if (auto key = slotKey("tempCheck")) settings.setInt(*key, 0);
    settings.flush();
    if (eng::Ptr<eng::Scene> map = scenes::mapScene(kMapStateBackFromLevel))
        eng::Director::instance().replaceScene(eng::TransitionFade::create(kMapFadeSeconds, map.get()).get());
}
