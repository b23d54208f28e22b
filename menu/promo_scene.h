// The promotion screen: one full-window picture of another game with a
// close button, pushed over the title menu once per install. The close
// button and the back key close it; a tap anywhere else closes it and opens
// the promoted game's store page. The ad banner is hidden while it is up.
#pragma once

#include "app/live_scene.h"
#include "eng/layer.h"
#include "eng/menu.h"
#include "eng/ref.h"
#include "eng/scene.h"
#include "eng/sprite.h"
#include "eng/touch.h"

class PromoScene : public eng::Layer {
public:
    // Null when the layer could not be made; the caller keeps its scene.
    static eng::Ptr<PromoScene> create();
    // A scene holding a new promotion layer, or null.
    static eng::Ptr<eng::Scene> scene();

    bool init() override;
    void touchesBegan(const eng::TouchSet& touches) override;
    void keyBackClicked() override;

    void pushClose(eng::Ref* sender);
    // Sets "sixthStart" when "fifthStart" asks for it (no flush).
    void updateMsg();

    eng::Sprite* pobb2preview = nullptr;
    eng::MenuItemSprite* closeButton = nullptr;
    eng::Menu* closeMenu = nullptr;
    // The screen closes once: the close button, the back key and a tap in
    // the same frame would otherwise pop the scene below it too.
    bool promoTapped = false;

protected:
    PromoScene() = default;
    template <class L>
    friend eng::Ptr<L> scenes::createLayer();

private:
    void close();
};
