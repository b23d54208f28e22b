#include "world_map/world_level_scene.h"

#include "eng/settings.h"

namespace {
WorldLevelScene* g_instance = nullptr;
}

eng::Ptr<eng::Scene> WorldLevelScene::scene() {
    // Without a layer there is no scene: the caller keeps the one it has.
    eng::Ptr<WorldLevelScene> layer = create();
    if (!layer) return nullptr;
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    scene->addChild(layer);
    return scene;
}

eng::Ptr<WorldLevelScene> WorldLevelScene::create() {
    eng::Ptr<WorldLevelScene> layer(new WorldLevelScene);
    if (!layer->init()) return nullptr;
    return layer;
}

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
