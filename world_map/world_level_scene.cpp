#include "world_map/world_level_scene.h"

#include "eng/settings.h"

namespace {
WorldLevelScene* g_instance = nullptr;
}

eng::Ptr<eng::Scene> WorldLevelScene::scene() { return level::sceneHolding(create()); }

eng::Ptr<WorldLevelScene> WorldLevelScene::create() { return level::createLayer<WorldLevelScene>(); }

WorldLevelScene* WorldLevelScene::sharedInstance() { return g_instance; }

void WorldLevelScene::setSharedInstanceNULL() { g_instance = nullptr; }

WorldLevelScene::~WorldLevelScene() {
    // Never leave the pointer on a layer that is gone.
    if (g_instance == this) g_instance = nullptr;
}

bool WorldLevelScene::init() {
    if (!eng::Layer::init()) return false;
    g_instance = this;
    return true;
}

void WorldLevelScene::setPerformanceLevel(int level) {
    eng::Settings::shared().setInt("performanceLevel", level);
    eng::Settings::shared().flush();
}
