// The per-frame mover of the level objects: four passes in a fixed order,
// each over one array, each in its kind's file under level/objects/. Also
// the other operations on level objects that the game names: the pick-up,
// the block hits and the debris.
#include "level/game_scene.h"
#include "level/objects/objects.h"

void GameScene::moveItems() {
    // Only a platform that holds the player this frame sets these again.
    onPlatform = false;
    carryOffset = {0.f, 0.f};

    level::obj::platformPass(*this);
    level::obj::enemyPass(*this);
    level::obj::portalPass(*this);
    level::obj::projectilePass(*this);
}

void GameScene::checkCoins() { level::obj::collect(*this); }

void GameScene::destroyEnemiethroughWall(eng::Sprite* block) {
    if (block) level::obj::knockOutOnBlock(*this, block);
}

void GameScene::startStoneeffekt(eng::Vec2 position, int picture, int tag, int kind) {
    level::obj::burstBlock(*this, position, picture, tag, kind);
}

void GameScene::calcStoneEffekt() { level::obj::moveDebris(*this); }
