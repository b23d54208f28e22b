// How one scene opens another without including its header: a table of the
// scenes the game moves between, filled by the application at start
// (installSceneRoutes, app/install_routes.h) and read through the functions
// below. The caller picks the transition and replaces the running scene:
//
//   if (eng::Ptr<eng::Scene> map = scenes::mapScene(2))
//       director.replaceScene(eng::TransitionFade::create(1.5f, map.get()).get());
//
// A scene that must open one more kind adds its route here and its filling
// to installSceneRoutes. The table also carries what crosses between the
// map's library and the overlay's: the story comic the won screen shows, and
// its close button's request during a level.
#pragma once

#include "eng/layer.h"
#include "eng/ref.h"
#include "eng/scene.h"

namespace scenes {

using SceneMaker = eng::Ptr<eng::Scene> (*)();

struct Routes {
    // A new level scene for "currentLevel" of "currentSlot".
    SceneMaker level = nullptr;
    // The map in an entry state: 0 new game (world map and the first comic),
    // 1 continue (the level map of the slot's highest world), 2 back from a
    // level (the level map of the world of "currentLevel").
    eng::Ptr<eng::Scene> (*map)(int state) = nullptr;
    // The title menu.
    SceneMaker title = nullptr;
    // The promotion screen, pushed over the title menu.
    SceneMaker promotion = nullptr;
    // The transition every new level scene starts through (the tile-grid
    // one); empty until the map brings it.
    eng::Ptr<eng::Scene> (*intoLevel)(eng::Scene* level) = nullptr;
    // Asks the live overlay, if there is one, to remove its story comic on
    // its next frame.
    void (*overlayStoryRemoval)() = nullptr;
    // A story comic for state 1, 2 or 8, for the owner to add as a child
    // (the won screen's after levels 8 and 64).
    eng::Ptr<eng::Layer> (*storyComic)(int state) = nullptr;
};

// The one table.
Routes& routes();

// The new scene, or null when it could not be made or its route is empty
// (a programming error: logged, and checked builds stop); the caller then
// keeps the scene it has.
eng::Ptr<eng::Scene> levelScene();
eng::Ptr<eng::Scene> mapScene(int state);
eng::Ptr<eng::Scene> titleScene();
eng::Ptr<eng::Scene> promotionScene();
// `level` inside the transition into a level; null like the makers.
eng::Ptr<eng::Scene> intoLevel(eng::Scene* level);
// The overlay's story-removal request; an empty route is logged like the
// others and asks nothing.
void requestOverlayStoryRemoval();
// A new story comic; null when refused (a state without a comic) or when the
// route is empty (logged like the others).
eng::Ptr<eng::Layer> storyComic(int state);

}  // namespace scenes
