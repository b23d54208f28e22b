// Level play still to be built: each operation here is declared with its
// final signature and does nothing yet. Whoever builds one moves it to its
// own file (a level object's pass to its kind's file in level/objects/, the
// member here forwarding to it) and deletes it here.
#include "level/game_scene.h"

// ---- level objects ---------------------------------------------------------------------
void GameScene::checkCoins() {}
void GameScene::destroyEnemiethroughWall(eng::Sprite*) {}
void GameScene::startStoneeffekt(eng::Vec2, int, int, int) {}
void GameScene::calcStoneEffekt() {}
void GameScene::AnimationCoin1(eng::Node*) {}
void GameScene::Loeschen(eng::Node*) {}
void GameScene::Loeschen2(eng::Node*) {}

// ---- level end ---------------------------------------------------------------------------
void GameScene::Gewonnen1() {}
void GameScene::WonEnd() {}
