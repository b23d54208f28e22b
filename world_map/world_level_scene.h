// The map layer, as far as the level scene, its overlay and the story comic
// need it: the live-instance pointer, its clearing, the entry state, the
// graphics-level setter and the comic's removal request. The world and level
// map with its doors replaces it.
#pragma once

#include "app/live_scene.h"
#include "eng/ref.h"
#include "eng/scene.h"

class WorldLevelScene : public scenes::LiveScene<WorldLevelScene, scenes::Live::map> {
public:
    // Keeps `state` as the entry state the next map's initialisation reads
    // (0 new game, 1 continue, 2 back from a level), then as scene().
    static eng::Ptr<eng::Scene> sceneWithState(int state);
    // The entry state kept last; it stays after the layer is built.
    static int entryState;

    bool init() override;

    // Stores the level (1 to 4) as "performanceLevel" and flushes.
    void setPerformanceLevel(int level);

    // The story comic's close button: the map's next frame removes the comic.
    void removeStoryLayer();
    static bool storyRemovalRequested;

protected:
    WorldLevelScene() = default;
    template <class L>
    friend eng::Ptr<L> scenes::createLayer();
};
