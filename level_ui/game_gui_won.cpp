// The won screen: the score, the level's gold pots lighting one after
// another, the slot's records written at once, a rating prompt after certain
// levels, then the time bonus that turns the seconds left into points. When
// it is counted the map, retry and Next buttons and the two social buttons
// appear; after levels 8 and 64 the story comic opens first.
#include <string>
#include <vector>

#include "app/achievements.h"
#include "app/bridge.h"
#include "app/gold_pots.h"
#include "app/language.h"
#include "app/level_sheets.h"
#include "app/rating_prompt.h"
#include "app/saved_counter.h"
#include "app/scene_routes.h"
#include "app/slot_keys.h"
#include "app/social_buttons.h"
#include "eng/actions.h"
#include "eng/log.h"
#include "eng/settings.h"
#include "level_ui/game_gui.h"
#include "level_ui/screen_parts.h"

using eng::CallFuncN;
using eng::DelayTime;
using eng::FadeIn;
using eng::FadeOut;
using eng::FadeTo;
using eng::Sequence;
using screen::designY;
using screen::play;

namespace {

// Set by the comic's close button while no map is live, consumed by remUp.
bool storyRemovalRequested = false;

// Above this many seconds left at the win the achievement "9" is posted.
constexpr int kFastWinSeconds = 210;
constexpr const char* kFastWinAchievement = "9";
// One bonus step: two seconds become this many points.
constexpr int kBonusSecondsPerStep = 2;
constexpr int kBonusPointsPerStep = 173;
constexpr float kBonusStepSeconds = 1.f / 60.f;
constexpr int kLastLevel = 64;
// Story comic states: after level 8 and after level 64.
constexpr int kComicAfterLevel8 = 2;
constexpr int kComicAfterLevel64 = 8;
constexpr int kStoryZ = 25;

// The pots light one after another, 0.8 s apart, from 2 s on; the bonus
// starts 2.4 s plus 2/3 s per counted pot.
constexpr float kPotFirstLight = 2.f;
constexpr float kPotLightStep = 0.8f;
constexpr float kPotFade = 0.2f;
constexpr uint8_t kPotFrameOpacity = 200;
constexpr float kBonusStart = 2.4f;
constexpr float kBonusStartPerPot = 2.f / 3.f;

// The rating prompt's titles.
struct RatingTitles {
    const char* early;  // after level 3 or 6
    const char* late;   // after level 24
};
RatingTitles ratingTitles(const Language& language) {
    return inLanguage<RatingTitles>(language, {"Hallo", "Hallo!"}, {"Hello!", "Hello!"}, {"Bonjour!", "Bonjour!"});
}

// Each flag asks once: the early prompt after level 6 or 3, the later one
// after level 24.
struct RatingPrompt {
    const char* flag;
    int level;
    bool late;
};
constexpr RatingPrompt kRatingPrompts[] = {
    {"lvlEightRate", 6, false}, {"lvlEightRate", 3, false}, {"lvlTwentyFourRate", 24, true}};

struct CompletionText {
    const char* message;
    const char* title;
    const char* button;
};
CompletionText completionText(const Language& language) {
    return inLanguage<CompletionText>(
        language, {"Du hast Mossburrow 2 durchgespielt!", "Herzlichen Glückwunsch!", "Cool :)"},
        {"You have completed all levels!", "Congratulations!", "Cool :)"},
        {"Vous avez réussi tous les niveaux!", "Félicitations!", "Super :)"});
}
constexpr const char* kCompletionDialog = "2";
// The completion message has one button; the platform reads this as none.
constexpr const char* kNoSecondButton = "NIL";

}  // namespace

void gameGUI::gewonnen() {
    // Time over and the goal in the same frame: the first screen stays.
    if (levelLost || levelWon) return;
    // Points earned just before the goal count in full.
    shownScore = score;

    countLevelEnd();
    postScoresAndAchievements();
    showAdsJNI("3");

    levelWon = true;
    pauseOpen = false;
    startEffectOut();
    checkPoint = 0;

    const float W = winWidth, s = hudScale, ks = sizeFactor * hudScale;
    addEndBackdrop(0);
    const Language& language = currentLanguage();
    eng::Sprite* scoreWord =
        addScreenPicture(localizedFrame("Score", language.code), eng::Vec2(W / 2 - 50 * ks, designY(145)), 1);
    eng::Sprite* heading = addScreenPicture(localizedFrame("WonHead", language.code), eng::Vec2(W / 2, designY(260)), 1);

    if (timeLeft > kFastWinSeconds) postAchievementJNI(kFastWinAchievement);

    wonScoreLabel = addChild(eng::LabelBMFont::create(eng::format("%08d", shownScore), kFont), 1);
    wonScoreLabel->setPosition(W / 2 + 37 * ks, designY(145));
    wonScoreLabel->setOpacity(0);
    wonScoreLabel->setScale(0.78f * s);

    pausedOnce = false;
    const float line = designY(screen::kButtonLineDesign);
    mapItem->setPosition(W / 2 - 75 * ks, line);
    retryItem->setPosition(W / 2, line);
    nextItem->setPosition(W / 2 + 75 * ks, line);
    inputBlocked = true;
    mapItem->setScale(s);
    retryItem->setScale(s);

    // Nothing of the menu is offered until the bonus is counted.
    for (eng::MenuItem* item : {mapItem, retryItem, nextItem, resumeItem, promoItem}) offerItem(item, false);
    endBackdrop->setOpacity(0);
    pauseShade->setOpacity(0);

    // The pots; n counts the taken ones and once more after the second.
    int n = 0;
    const bool taken[] = {topfA, topfB, topfC};
    const float potX[] = {W / 2 - 65 * ks, W / 2 + 1 * ks, W / 2 + 67 * ks};
    for (int pot = 0; pot < 3; ++pot) {
        const eng::Vec2 at(potX[pot], designY(197));
        eng::Sprite* rim = addChild(eng::Sprite::create("GoldtopfTrans.png"), 5);
        rim->setOpacity(0);
        rim->setScale(s);
        rim->setPosition(at);
        eng::Sprite* gold = addScreenPicture("CompleteGold.png", at, 5);
        if (taken[pot]) {
            gold->runAction(Sequence::create(DelayTime::create(kPotFirstLight + kPotLightStep * n),
                                             CallFuncN::create(this, &gameGUI::GoldtopfSound),
                                             FadeIn::create(kPotFade)));
            n += 1;
        } else {
            gold->setPosition(0.f, 99999.f);  // far above the window
        }
        rim->runAction(Sequence::create(DelayTime::create(screen::kLateFadeDelay),
                                        FadeTo::create(screen::kLateFadeSeconds, kPotFrameOpacity)));
        if (pot == 1) n += 1;
    }
    mapItem->runAction(Sequence::create(DelayTime::create(kBonusStart + kBonusStartPerPot * n),
                                        CallFuncN::create(this, &gameGUI::TimePoints)));

    for (eng::Node* node : std::vector<eng::Node*>{endBackdrop, wonScoreLabel, scoreWord, heading})
        node->runAction(screen::lateFadeIn());

    pauseShade->runAction(FadeTo::create(screen::kEndShadeSeconds, screen::kShadeOpacity));
    pauseShade->setVisible(true);
    pauseMenu->setVisible(true);
    pauseMenu->setTouchEnabled(false);
    endBackdrop->setVisible(true);

    eng::Settings& settings = eng::Settings::shared();
    // The rating prompts, once each.
    const RatingTitles titles = ratingTitles(language);
    for (const RatingPrompt& p : kRatingPrompts) {
        if (settings.getBool(p.flag, false) || levelNumber != p.level) continue;
        settings.setBool(p.flag, true);
        settings.flush();
        askForRating(language, p.late ? titles.late : titles.early);
    }

    // The slot's records, at once.
    const auto key = [](const char* name) { return slotKey(name, kPlayerSlots); };
    if (!key("tempPoints")) return;
    settings.setInt(*key("tempPoints"), shownScore);
    const int potsTaken = int(topfA) + int(topfB) + int(topfC);
    const std::string pots = withGoldPots(settings.getString(*key("Goldtoepfe"), ""), levelNumber, potsTaken);
    settings.setString(*key("Goldtoepfe"), pots);
    const int total = goldPotTotal(pots);
    settings.setInt(*key("tempAllGold"), total);
    if (total > settings.getInt("Goldtoepfe", 0)) settings.setInt("Goldtoepfe", total);
    settings.flush();
}

void gameGUI::GoldtopfSound(eng::Node*) { play("GoldCupLevelComplete.ogg"); }

void gameGUI::timePointsTick(float) { TimePoints(nullptr); }

void gameGUI::TimePoints(eng::Node*) {
    if (timeBonusPending) {
        timeBonusPending = false;
        schedule(&gameGUI::timePointsTick, kBonusStepSeconds);
        // The clock comes back at the top while it counts down.
        timeIcon->setOpacity(0);
        timeLabel->setOpacity(0);
        timeIcon->setPosition(designPoint(235.f, 297.f));
        timeLabel->setPosition(designPoint(258.f, 295.f));
        timeIcon->runAction(FadeIn::create(0.5f));
        timeLabel->runAction(FadeIn::create(0.5f));
    }

    play("countWon.ogg");
    timeLeft -= kBonusSecondsPerStep;
    shownScore = addToCounter(shownScore, kBonusPointsPerStep);
    wonScoreLabel->setString(eng::format("%08d", shownScore));
    if (timeLeft > 0) {
        timeLabel->setString(eng::format("%03d", timeLeft));
        return;
    }

    // The bonus is counted.
    const bool lastLevel = levelNumber == kLastLevel;
    score = shownScore;
    timeLeft = 0;
    unschedule(&gameGUI::timePointsTick);

    const float H = winHeight, ks = sizeFactor * hudScale;
    facebookItem->setPosition(37 * ks, H - 30 * ks);
    twitterItem->setPosition(83 * ks, H - 30 * ks);

    timeLabel->runAction(FadeOut::create(0.5f));
    timeIcon->runAction(FadeOut::create(0.5f));
    std::vector<eng::MenuItem*> offered = {mapItem, retryItem, facebookItem, twitterItem};
    if (lastLevel)
        nextItem->setPosition(designPoint(0.f, 9900.f));
    else
        offered.push_back(nextItem);
    for (eng::MenuItem* item : offered) {
        offerItem(item, true);
        item->runAction(FadeIn::create(screen::kLateFadeSeconds));
    }

    // After levels 8 and 64 the story comic comes first; the buttons under
    // it take no taps until it is closed.
    const int comic = levelNumber == 8 ? kComicAfterLevel8 : lastLevel ? kComicAfterLevel64 : 0;
    if (comic) {
        if (eng::Ptr<eng::Layer> layer = scenes::storyComic(comic)) {
            storyLayer = addChild(layer, kStoryZ);
            for (eng::MenuItem* item : offered) item->setEnabled(false);
            schedule(&gameGUI::remUp, 0.f);
        }
    }

    pauseMenu->setTouchEnabled(true);
    topfA = topfB = topfC = false;
    levelNumber += 1;
    timeLabel->setString(eng::format("%03d", 0));
}

void gameGUI::remUp(float) {
    if (!storyRemovalRequested) return;
    eng::log("In remUP before remStoryLayer false!");
    storyRemovalRequested = false;
    if (storyLayer) removeChild(storyLayer, true);
    storyLayer = nullptr;
    for (eng::MenuItem* item : {retryItem, mapItem, facebookItem, twitterItem}) item->setEnabled(true);

    // The comic after the last level: the end story is seen.
    if (levelNumber == kLastLevel || levelNumber == kLastLevel + 1) {
        eng::Settings& settings = eng::Settings::shared();
        if (auto key = slotKey("endStory", kPlayerSlots)) settings.setBool(*key, true);
        settings.flush();
        setTouchEnabled(false);
        const CompletionText done = completionText(currentLanguage());
        showMessageBoxJNINew(done.message, done.title, done.button, kNoSecondButton, kCompletionDialog);
    } else {
        nextItem->setEnabled(true);
    }
    eng::log("In remUP before unschedule!");
    unschedule(&gameGUI::remUp);
}

void gameGUI::removeStoryLayer() { storyRemovalRequested = true; }

void gameGUI::pushNext(eng::Ref*) {
    if (!startLeaving()) return;
    unloadLevelSheets();

    // On the lost screen the number is raised here; the won screen's bonus
    // has raised it already.
    if (levelLost) {
        topfA = topfB = topfC = false;
        levelNumber += 1;
        checkPoint = 0;
    }
    nextPressed = true;
    restartLevel();
}

void gameGUI::pushFacebook(eng::Ref*) { pressFacebookButton(); }

void gameGUI::pushTwitter(eng::Ref*) { pressTwitterButton(); }
