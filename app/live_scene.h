// What every scene of the game shares: two-phase creation (construct, then an
// init that can fail), the engine scene around the layer, and for the level
// scene, the map and the title menu the static pointer to the live one.
//
//   class MenuScene : public scenes::LiveScene<MenuScene, scenes::Live::title> {
//       ...
//   protected:
//       MenuScene() = default;
//       template <class L>
//       friend eng::Ptr<L> scenes::createLayer();
//   };
//
// gives MenuScene::create(), scene(), sharedInstance() and
// setSharedInstanceNULL(); its init calls makeLive() where it becomes the
// live title menu. The pointers are kept here, not in each scene's file, so
// a scene clears another's (clearLive) without including its header.
#pragma once

#include "eng/layer.h"
#include "eng/ref.h"
#include "eng/scene.h"

namespace scenes {

// Allocates and initialises a layer. One whose initialisation fails is
// deleted and null is returned, so a caller that would replace its scene
// keeps it instead.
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

// The scenes with a live pointer.
enum class Live { level, map, title };

// The live scene of the kind, or null.
eng::Layer* liveLayer(Live kind);
void setLive(Live kind, eng::Layer* layer);
void clearLive(Live kind);

// The static creation, scene wrapper and live pointer of scene L (derived
// from Base, an engine layer).
template <class L, Live kKind, class Base = eng::Layer>
class LiveScene : public Base {
public:
    // Allocates, constructs and initialises; null when initialisation fails.
    static eng::Ptr<L> create() { return createLayer<L>(); }
    // A new scene holding a new layer; null when the layer could not be made,
    // so the caller keeps the scene it has.
    static eng::Ptr<eng::Scene> scene() { return sceneHolding(create()); }
    // The live layer, or null.
    static L* sharedInstance() { return static_cast<L*>(liveLayer(kKind)); }
    static void setSharedInstanceNULL() { clearLive(kKind); }

protected:
    LiveScene() = default;
    // The pointer is read by the platform's entries: never left on a layer
    // that is gone (a newer live one keeps its own).
    ~LiveScene() override {
        if (liveLayer(kKind) == this) clearLive(kKind);
    }
    // This layer becomes the live one of its kind.
    void makeLive() { setLive(kKind, static_cast<L*>(this)); }
};

}  // namespace scenes
