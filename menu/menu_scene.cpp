#include "menu/menu_scene.h"

#include "app/scene_routes.h"
#include "eng/director.h"
#include "eng/label_bmfont.h"
#include "eng/log.h"
#include "eng/settings.h"
#include "eng/transition.h"

bool MenuScene::init() {
    if (!eng::Layer::init()) return false;
    // A plain sky until the title screen is built, so a host shows a live frame.
    if (eng::Ptr<eng::LayerGradient> sky = eng::LayerGradient::create({40, 90, 160, 255}, {150, 210, 240, 255}))
        addChild(sky, -1);
    const eng::Size win = eng::Director::instance().winSize();
    const bool wide = win.width > 854.f;
    // Every later scene sizes its pictures and distances by this.
    eng::Settings& settings = eng::Settings::shared();
    settings.setInt("tileSize", wide ? 54 : 27);
    settings.setBool("inGame", false);
    settings.flush();
    const float scale = wide ? win.width / 1280.f : win.width / 560.f;
    const struct {
        const char* text;
        float y;
        float size;
    } lines[] = {{"MOSSBURROW 2", 0.62f, 2.f}, {"TAP TO PLAY", 0.4f, 1.2f}};
    for (const auto& line : lines) {
        eng::LabelBMFont* label = addChild(eng::LabelBMFont::create(line.text, "Jump_GUI_font.fnt"), 1);
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(win.width / 2, win.height * line.y);
        label->setScale(scale * line.size);
    }
    setTouchEnabled(true);
    setKeypadEnabled(true);
    makeLive();
    return true;
}

void MenuScene::touchesBegan(const eng::TouchSet&) {
    eng::Director& director = eng::Director::instance();
    if (director.isInTransition()) return;
    eng::Ptr<eng::Scene> level = scenes::levelScene();
    if (!level) return;
    setTouchEnabled(false);
    director.replaceScene(eng::TransitionFade::create(1.0f, level.get(), eng::colors::black).get());
}

void MenuScene::keyBackClicked() { eng::Director::instance().end(); }

void MenuScene::setPerformanceLevel(int level) {
    eng::log("Set Performance Level in Menu");
    eng::Settings::shared().setInt("performanceLevel", level);
    eng::Settings::shared().flush();
}
