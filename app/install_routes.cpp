#include "app/install_routes.h"

#include "app/scene_routes.h"
#include "level/game_scene.h"
#include "menu/menu_scene.h"
#include "menu/promo_scene.h"
#include "world_map/world_level_scene.h"

void installSceneRoutes() {
    scenes::Routes& routes = scenes::routes();
    routes.level = &GameScene::scene;
    routes.map = &WorldLevelScene::sceneWithState;
    routes.title = &MenuScene::scene;
    routes.promotion = &PromoScene::scene;
}
