// Two-phase creation of the game's layers, and the scene around one. A layer
// whose initialisation fails is deleted and nothing is returned, so a caller
// that would replace its scene keeps it instead.
#pragma once

#include "eng/ref.h"
#include "eng/scene.h"

namespace level {

template <class L>
eng::Ptr<L> createLayer() {
    eng::Ptr<L> layer(new L);
    if (!layer->init()) return nullptr;
    return layer;
}

// A new scene whose only child is `layer`; null without a layer.
template <class L>
eng::Ptr<eng::Scene> sceneHolding(const eng::Ptr<L>& layer) {
    if (!layer) return nullptr;
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    scene->addChild(layer);
    return scene;
}

}  // namespace level
