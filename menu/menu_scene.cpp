#include "menu/menu_scene.h"

#include "eng/log.h"
#include "eng/settings.h"

namespace {
MenuScene* g_instance = nullptr;
}

eng::Ptr<eng::Scene> MenuScene::scene() {
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    if (eng::Ptr<MenuScene> layer = create()) scene->addChild(layer);
    return scene;
}

eng::Ptr<MenuScene> MenuScene::create() {
    eng::Ptr<MenuScene> layer(new MenuScene);
    if (!layer->init()) return nullptr;
    return layer;
}

MenuScene* MenuScene::sharedInstance() { return g_instance; }

void MenuScene::setSharedInstanceNULL() { g_instance = nullptr; }

MenuScene::~MenuScene() {
    // Never leave the pointer on a layer that is gone.
    if (g_instance == this) g_instance = nullptr;
}

bool MenuScene::init() {
    if (!eng::Layer::init()) return false;
    // A plain sky until the title screen is built, so a host shows a live frame.
    if (eng::Ptr<eng::LayerGradient> sky = eng::LayerGradient::create({40, 90, 160, 255}, {150, 210, 240, 255}))
        addChild(sky, -1);
    g_instance = this;
    return true;
}

void MenuScene::setPerformanceLevel(int level) {
    eng::log("Set Performance Level in Menu");
    eng::Settings::shared().setInt("performanceLevel", level);
    eng::Settings::shared().flush();
}
