// The map layer, as far as the level scene and its overlay need it: the
// live-instance pointer, its clearing and the graphics-level setter. The
// world and level map with its doors replaces it.
#pragma once

#include "eng/layer.h"
#include "eng/ref.h"
#include "eng/scene.h"
#include "level/scene_factory.h"

class WorldLevelScene : public eng::Layer {
public:
    // A new scene whose only child is a new map layer; null without a layer.
    static eng::Ptr<eng::Scene> scene();
    // Allocates and initialises; null when initialisation fails.
    static eng::Ptr<WorldLevelScene> create();
    // The live map, or null.
    static WorldLevelScene* sharedInstance();
    static void setSharedInstanceNULL();

    ~WorldLevelScene() override;
    bool init() override;

    // Stores the level (1 to 4) as "performanceLevel" and flushes.
    void setPerformanceLevel(int level);

protected:
    WorldLevelScene() = default;
    template <class L>
    friend eng::Ptr<L> level::createLayer();
};
