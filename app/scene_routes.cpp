/*
 * Each function hands its table entry to follow, which either calls it or reports the gap and
 * returns an empty result.
 */
#include "app/scene_routes.h"

#include "eng/debug_check.h"

namespace scenes {
namespace {

// An empty route means the application did not fill it: it gives nothing.
template <class Route, class... Args>
auto follow(Route route, const char* missing, Args... args) {
    using Result = decltype(route(args...));
    if (!route) {
        MB_DEBUG_FAIL(missing);
        // Null for the makers; for requestOverlayStoryRemoval Result is void, and returning void()
        // is allowed.
        return Result();
    }
    return route(args...);
}

}  // namespace

Routes& routes() {
    // Built on the first call, so no caller meets it unconstructed.
    static Routes table;
    return table;
}

eng::Ptr<eng::Scene> levelScene() { return follow(routes().level, "routes: no way to the level scene"); }

eng::Ptr<eng::Scene> mapScene(int state) { return follow(routes().map, "routes: no way to the map", state); }

eng::Ptr<eng::Scene> titleScene() { return follow(routes().title, "routes: no way to the title menu"); }

eng::Ptr<eng::Scene> promotionScene() {
    return follow(routes().promotion, "routes: no way to the promotion screen");
}

eng::Ptr<eng::Scene> intoLevel(eng::Scene* level) {
    // A null from levelScene() comes back as null here, without a report of a missing route.
    if (!level) return nullptr;
    return follow(routes().intoLevel, "routes: no transition into a level", level);
}

void requestOverlayStoryRemoval() {
    follow(routes().overlayStoryRemoval, "routes: no way to the overlay's story removal");
}

eng::Ptr<eng::Layer> storyComic(int state) {
    return follow(routes().storyComic, "routes: no way to the story comics", state);
}

}  // namespace scenes
