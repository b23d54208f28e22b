// The level end: the test each frame whether the player has passed the
// level's end above the goal rainbow, and the won sequence. On a guardian
// level the first pass hands over to the guardian's arena behind a black
// fade instead.
#include <cmath>

#include "app/bridge.h"
#include "eng/actions.h"
#include "eng/audio_player.h"
#include "eng/layer.h"
#include "level/game_scene.h"
#include "level/game_scene_play.h"
#include "level/level_tables.h"
#include "level_ui/game_gui.h"

using namespace level::play;

namespace {

// The level's end lies this far right of the scroll limit, in u at scale 1.
constexpr float kEndBeyondLimit = 310.f;
// A retry after the hand-over starts at the guardian's arena.
constexpr int kArenaStart = 2;
// The black fade of the hand-over; the arena is set up while it is black.
constexpr float kFadeSeconds = 1.f, kBlackSeconds = 0.5f;
constexpr int kFadeZ = 10;
// A won level's player fades out over this.
constexpr float kWinFade = 5.f;

bool pastTheEnd(const GameScene& g) {
    const float end = g.tileMap->positionX() + (g.winWidth - 480.f * g.sizeFactor) - g.scrollLimitRight +
                      kEndBeyondLimit * g.unit / g.layerScale;
    return g.player->positionX() > end;
}

bool aboveTheRainbow(const GameScene& g) {
    return g.player->positionY() > g.goalRainbow->positionY() - g.goalRainbow->contentSize().height / 2.f;
}

void handOverToGuardian(GameScene& g) {
    g.gui->checkPoint = kArenaStart;
    g.startMode = kArenaStart;
    g.swimFrames = 0;
    g.bossFightStarted = true;
    eng::Ptr<eng::LayerColor> black = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0), g.winWidth, g.winHeight);
    black->setOpacity(0);
    g.addChild(black, kFadeZ);
    black->runAction(eng::Sequence::create(eng::FadeIn::create(kFadeSeconds),
                                           eng::CallFunc::create(&g, &GameScene::StartBossFight),
                                           eng::DelayTime::create(kBlackSeconds), eng::FadeOut::create(kFadeSeconds)));
}

}  // namespace

void level::play::winLevel(GameScene& g) {
    g.levelFinished = true;
    g.WonEnd();
    g.player->runAction(eng::FadeOut::create(kWinFade));
}

void GameScene::Gewonnen1() {
    if (levelFinished || !pastTheEnd(*this) || !aboveTheRainbow(*this)) return;
    if (!level::isGuardianLevel(gui->levelNumber)) {
        winLevel(*this);
    } else {
        // Once handed over, the end of the level is the guardian's: nothing
        // more here, no braking and no touch switch every frame.
        if (bossFightStarted) return;
        handOverToGuardian(*this);
    }
    // The player brakes to a stop and the touches are off; the arena's set-up
    // switches them on again.
    runSpeedLeft = 0.f;
    runSpeedRight = -2.f * std::fabs(runSpeedRight);
    jumpHeld = false;
    jumpButtonDown = false;
    setTouchEnabled(false);
}

void GameScene::WonEnd() {
    eng::AudioPlayer::shared().stopBackgroundMusic();
    playEffect("Complete.ogg");
    showPlayerFrame(*this, kFrameRun);
    showAdsJNI("Haha");
    gui->gewonnen();
}
