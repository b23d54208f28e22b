/*
 * Fills the shared route table with functions that create or reach scenes, so that code moving
 * between scenes can go through the table without including their headers. It has to run before
 * the first route is used.
 */
#include "app/install_routes.h"

#include "app/scene_routes.h"
#include "eng/types.h"
#include "level/game_scene.h"
#include "level_ui/game_gui.h"
#include "menu/menu_scene.h"
#include "menu/promo_scene.h"
#include "world_map/story_layer.h"
#include "world_map/tile_grid_transition.h"
#include "world_map/world_level_scene.h"

void installSceneRoutes() {
    scenes::Routes& routes = scenes::routes();
    // Stores the function without calling it; a scene is built when the route is used.
    routes.level = &GameScene::scene;
    routes.map = &WorldLevelScene::sceneWithState;
    routes.title = &MenuScene::scene;
    routes.promotion = &PromoScene::scene;
    // The grid lasts 1.2 s whatever it is given.
    routes.intoLevel = [](eng::Scene* level) -> eng::Ptr<eng::Scene> {
        return TileGridTransition::create(0.f, level, eng::colors::black);
    };
    routes.overlayStoryRemoval = [] {
        // The overlay is looked up at each call rather than at installation, because it comes and
        // goes with its level; without one the route does nothing.
        if (gameGUI* overlay = gameGUI::sharedInstance()) overlay->removeStoryLayer();
    };
    routes.storyComic = [](int state) -> eng::Ptr<eng::Layer> { return StoryLayer::newStoryLayerWithState(state); };
}
