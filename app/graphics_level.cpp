#include "app/graphics_level.h"

#include "level/game_scene.h"
#include "menu/menu_scene.h"
#include "world_map/world_level_scene.h"

namespace {

template <class SceneLayer>
bool handTo(int level) {
    SceneLayer* live = SceneLayer::sharedInstance();
    if (!live) return false;
    live->setPerformanceLevel(level);
    return true;
}

using Route = bool (*)(int level);

// The first live one takes the level: the level scene, then the map, then
// the title menu.
const Route kRoutes[] = {
    &handTo<GameScene>,
    &handTo<WorldLevelScene>,
    &handTo<MenuScene>,
};

}  // namespace

void handGraphicsLevel(int level) {
    for (Route route : kRoutes)
        if (route(level)) return;
}
