#include "world_map/world_level_scene.h"

#include "eng/settings.h"

int WorldLevelScene::entryState = 0;
bool WorldLevelScene::storyRemovalRequested = false;

eng::Ptr<eng::Scene> WorldLevelScene::sceneWithState(int state) {
    entryState = state;
    return scene();
}

bool WorldLevelScene::init() {
    if (!eng::Layer::init()) return false;
    makeLive();
    return true;
}

void WorldLevelScene::setPerformanceLevel(int level) {
    eng::Settings::shared().setInt("performanceLevel", level);
    eng::Settings::shared().flush();
}

void WorldLevelScene::removeStoryLayer() { storyRemovalRequested = true; }
