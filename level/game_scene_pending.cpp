// Level play still to be built: each operation here is declared with its
// final signature and does nothing yet. Whoever builds one moves it to its
// own file (a level object's pass to its kind's file in level/objects/, the
// member here forwarding to it) and deletes it here.
#include "level/game_scene.h"

// ---- movement -------------------------------------------------------------------------
void GameScene::checkRope() {}
void GameScene::calcSeil() {}
eng::Vec2 GameScene::calcSchwingen() { return {}; }

// ---- player pictures and effects ---------------------------------------------------
void GameScene::walkAnimation() {}
void GameScene::swimAnimation() {}
void GameScene::schwingAnimation() {}
void GameScene::calcGhostEffect() {}
void GameScene::wallFog() {}

// ---- level end and the guardian -----------------------------------------------------
void GameScene::StartBossFight() {}
void GameScene::calcEndGegner(eng::Sprite*, int) {}
void GameScene::endGegnerHelp(eng::Node*) {}

// ---- culling and animation --------------------------------------------------------------
void GameScene::checkVisibility() {}
void GameScene::Animation() {}
void GameScene::effektBush(eng::Node*) {}
void GameScene::effektBush2(eng::Node*) {}
void GameScene::effektPilz(eng::Node*) {}
void GameScene::effektGrass(eng::Node*) {}
void GameScene::effektBockerl(eng::Node*) {}
