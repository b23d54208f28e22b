// The per-frame mover of the level objects: four passes in a fixed order,
// each over one array, each in its kind's file under level/objects/.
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
