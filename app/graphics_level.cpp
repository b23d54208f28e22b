#include "app/graphics_level.h"

#include "menu/menu_scene.h"

namespace {

template <class SceneLayer>
bool handTo(int level) {
    SceneLayer* live = SceneLayer::sharedInstance();
    if (!live) return false;
    live->setPerformanceLevel(level);
    return true;
}

using Route = bool (*)(int level);

// The first live one takes the level. The level scene goes first and the map
// second, each one line here once they exist (&handTo<GameScene>,
// &handTo<WorldLevelScene>); the title menu comes last.
const Route kRoutes[] = {
    &handTo<MenuScene>,
};

}  // namespace

void handGraphicsLevel(int level) {
    for (Route route : kRoutes)
        if (route(level)) return;
}
