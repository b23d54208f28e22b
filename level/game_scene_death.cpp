// The death sequence: the level is reported to the analytics, the player
// hops up and drops out of the picture, and the overlay's lost screen takes
// over. It runs once per level scene, and never after a win.
#include <optional>
#include <string>

#include "app/bridge.h"
#include "app/slot_keys.h"
#include "eng/actions.h"
#include "eng/log.h"
#include "eng/settings.h"
#include "level/game_scene.h"
#include "level/game_scene_play.h"
#include "level_ui/game_gui.h"

using namespace level::play;

namespace {

// The death jump: up and down, ending this far below, in u.
constexpr float kDeathJumpSeconds = 1.5f;
constexpr float kDeathDrop = 300.f, kDeathJumpHeight = 200.f;
// The progress reported: tiles scrolled, from this at the level's start.
constexpr int kProgressBase = 13;

// The reached level of the slot in play (slots 1 to 3), else 0.
int reachedLevel() {
    const std::optional<std::string> key = slotKey("tempLevel", kPlayerSlots);
    return key ? eng::Settings::shared().getInt(*key, 0) : 0;
}

}  // namespace

void GameScene::GameOver() {
    if (levelFinished || deathSequenceRun || playerFrame == kFrameDead) return;
    deathSequenceRun = true;

    const int level = reachedLevel();
    const int progress = kProgressBase - static_cast<int>(tileMap->positionX() / tileSize);
    const std::string levelText = eng::format("%d", level), progressText = eng::format("%d", progress);
    eng::log("%s", levelText.c_str());
    eng::log("%s", progressText.c_str());
    sendLevelAnalytics(levelText.c_str(), progressText.c_str());

    const float u = unit;
    player->stopAllActions();
    player->runAction(
        eng::JumpBy::create(kDeathJumpSeconds, eng::Vec2(0.f, -kDeathDrop * u), kDeathJumpHeight * u, 1));
    showPlayerFrame(*this, kFrameDead);
    showAdsJNI("Haha");
    gui->gameOver();
    gui->startEffectOut();
}
