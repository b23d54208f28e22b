// Level play still to be built: each operation here is declared with its
// final signature and does nothing yet. Whoever builds one moves it to its
// own file and deletes it here.
#include "level/game_scene.h"

// ---- frame step and touches ---------------------------------------------------------
// The frame step: until it is built the level stands still behind its intro.
void GameScene::update(float) {}
void GameScene::touchesBegan(const eng::TouchSet&) {}
void GameScene::touchesMoved(const eng::TouchSet&) {}
void GameScene::touchesEnded(const eng::TouchSet&) {}
void GameScene::pushJump() {}
void GameScene::pushShoot() {}

// ---- camera, world offset, clouds ---------------------------------------------------
void GameScene::Camera() {}
void GameScene::levelOffSet(float, float) {}
void GameScene::Wolken() {}

// ---- movement -------------------------------------------------------------------------
void GameScene::Collision() {}
void GameScene::Bewegen() {}
void GameScene::Beschleunigen() {}
void GameScene::Rutschen() {}
void GameScene::schraegeTiles() {}
void GameScene::Jump() {}
void GameScene::Fallen() {}
void GameScene::checkRope() {}
void GameScene::calcSeil() {}
eng::Vec2 GameScene::calcSchwingen() { return {}; }

// ---- player pictures and effects ---------------------------------------------------
void GameScene::walkAnimation() {}
void GameScene::swimAnimation() {}
void GameScene::schwingAnimation() {}
void GameScene::calcGhostEffect() {}
void GameScene::wallFog() {}
void GameScene::Getroffen1() {}

// ---- level objects ---------------------------------------------------------------------
void GameScene::moveItems() {}
void GameScene::checkCoins() {}
void GameScene::Punkte(int, bool) {}
void GameScene::destroyEnemiethroughWall(eng::Sprite*) {}
void GameScene::startStoneeffekt(eng::Vec2, int, int, int) {}
void GameScene::calcStoneEffekt() {}
void GameScene::AnimationCoin1(eng::Node*) {}
void GameScene::Loeschen(eng::Node*) {}
void GameScene::Loeschen2(eng::Node*) {}

// ---- level end and the guardian -----------------------------------------------------
void GameScene::Gewonnen1() {}
void GameScene::GameOver() {}
void GameScene::WonEnd() {}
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
