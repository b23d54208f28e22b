/*
 * Puts the picture and its close button on screen, then waits for one dismissal. init() hides the
 * ads; both ways out, pushClose() and touchesBegan(), pop the scene, show the ads again and run
 * updateMsg(). Whichever comes first sets promoTapped through close(), and a later one returns at
 * once.
 */
#include "menu/promo_scene.h"

#include "app/bridge.h"
#include "app/display.h"
#include "app/links.h"
#include "app/pictures.h"
#include "eng/director.h"
#include "eng/settings.h"

namespace {

// The close button's centre, in pixels from the left and from the top edge.
constexpr float kCloseFromLeft = 41.5f;
constexpr float kCloseFromTop = 47.f;

}  // namespace

eng::Ptr<PromoScene> PromoScene::create() { return scenes::createLayer<PromoScene>(); }

eng::Ptr<eng::Scene> PromoScene::scene() { return scenes::sceneHolding(create()); }

bool PromoScene::init() {
    if (!eng::Layer::init()) return false;
    const eng::Size win = eng::Director::instance().winSize();
    eng::Ptr<eng::Sprite> preview = eng::Sprite::create("Quarl_Promo_iPhone.png");
    eng::Ptr<eng::MenuItemSprite> close = pictureButton("Close_Promo_Quarl.png", this, &PromoScene::pushClose);
    pobb2preview = addChild(preview, 0);
    closeButton = close.get();
    closeMenu = addChild(eng::Menu::create(close), 1);

    pobb2preview->setPosition(win.width * 0.5f, win.height * 0.5f);
    // The button sits at the menu's origin, so the menu's position alone places it: in a window
    // 640 pixels high its centre is at y = 640 - 47 = 593.
    closeButton->setPosition(0.f, 0.f);
    closeMenu->setPosition(kCloseFromLeft, win.height - kCloseFromTop);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    promoTapped = false;
    hideAdsJNI("Haha");

    const float scale = display::screenScale(win.width, display::kPromoWidths);
    // Multiplies the scale the sprite already has instead of replacing it.
    pobb2preview->setScale(pobb2preview->scale() * scale);
    closeButton->setScale(closeButton->scale() * scale);
    return true;
}

void PromoScene::close() {
    promoTapped = true;
    eng::Director::instance().popScene();
}

void PromoScene::pushClose(eng::Ref*) {
    if (promoTapped) return;
    close();
    showAdsJNI("Haha");
    updateMsg();
}

void PromoScene::keyBackClicked() { pushClose(nullptr); }

void PromoScene::touchesBegan(const eng::TouchSet&) {
    if (promoTapped) return;
    close();
    updateMsg();
    showAdsJNI("Haha");
    openExtURLJNI(links::kPromotedGameStore);
}

void PromoScene::updateMsg() {
    eng::Settings& settings = eng::Settings::shared();
    // Once "sixthStart" is 1 the test fails, so later calls write nothing.
    if (settings.getInt("fifthStart", 0) == 1 && settings.getInt("sixthStart", 0) == 0)
        settings.setInt("sixthStart", 1);
}
