// The title menu layer, as far as the rest of the game needs it: the first
// scene, the live-instance pointer, the graphics-level setter and the
// settings every later scene reads ("tileSize", "inGame"). Until the title
// screen with its buttons and slots replaces it, it shows a sky with the
// game's name, a tap starts the level to play and the back key quits.
#pragma once

#include "eng/layer.h"
#include "eng/ref.h"
#include "eng/scene.h"
#include "level/scene_factory.h"

class MenuScene : public eng::Layer {
public:
    // A new scene whose only child is a new title menu layer; null without a
    // layer, so the caller keeps the scene it has.
    static eng::Ptr<eng::Scene> scene();
    // Allocates and initialises; null when initialisation fails.
    static eng::Ptr<MenuScene> create();
    // The live title menu, or null.
    static MenuScene* sharedInstance();
    static void setSharedInstanceNULL();

    ~MenuScene() override;
    bool init() override;

    // Stores the level (1 to 4) as "performanceLevel" and flushes; the title
    // screen itself looks the same at every level.
    void setPerformanceLevel(int level);

    void touchesBegan(const eng::TouchSet& touches) override;
    void keyBackClicked() override;

protected:
    MenuScene() = default;
    template <class L>
    friend eng::Ptr<L> level::createLayer();
};
