// The death sequence. Only its guards are in place: no death after a win,
// and once the dead picture shows it has run. The sequence itself comes
// with the level end.
#include "eng/log.h"
#include "level/game_scene.h"
#include "level/game_scene_play.h"

void GameScene::GameOver() {
    if (levelFinished || playerFrame == level::play::kFrameDead) return;
    eng::log("Game over");
}
