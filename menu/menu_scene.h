// The title menu layer, as far as the rest of the game needs it: the first
// scene, the live-instance pointer, the graphics-level setter and the
// settings every later scene reads ("tileSize", "inGame"). Until the title
// screen with its buttons and slots replaces it, it shows a sky with the
// game's name, a tap starts the level to play and the back key quits.
#pragma once

#include "app/live_scene.h"
#include "eng/touch.h"

class MenuScene : public scenes::LiveScene<MenuScene, scenes::Live::title> {
public:
    bool init() override;

    // Stores the level (1 to 4) as "performanceLevel" and flushes; the title
    // screen itself looks the same at every level.
    void setPerformanceLevel(int level);

    void touchesBegan(const eng::TouchSet& touches) override;
    void keyBackClicked() override;

protected:
    MenuScene() = default;
    template <class L>
    friend eng::Ptr<L> scenes::createLayer();
};
