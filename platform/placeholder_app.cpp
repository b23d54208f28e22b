// Stand-in for the game's application delegate until the application shell
// defines createApplication(): a small demo scene, so the hosts show
// something. The hosts link the shell's library before this one, so the
// shell's definition wins as soon as it exists; then this file goes.
#include <memory>

#include "eng/application.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/gl_view.h"
#include "eng/label_bmfont.h"
#include "eng/layer.h"
#include "eng/log.h"
#include "eng/scene.h"

namespace {

// A block sliding along a strip of ground, a title, and a square that marks the last touch. init()
// builds the children before it turns on touches, keys and updates, because the handlers use
// block_ and finger_ without a null check.
class DemoLayer : public eng::Layer {
public:
    static eng::Ptr<DemoLayer> create() {
        eng::Ptr<DemoLayer> l(new DemoLayer);
        return l->init() ? l : nullptr;
    }

    bool init() override {
        if (!Layer::init()) return false;
        const eng::Size win = eng::Director::instance().winSize();
        addChild(eng::LayerGradient::create({40, 90, 160, 255}, {150, 210, 240, 255}), -1);
        ground_ = eng::LayerColor::create({70, 140, 60, 255}, win.width, win.height * 0.2f);
        addChild(ground_);
        // The side is a tenth of the window height and the position is the ground's height: in a
        // window 640 high, 64 pixels square at y 128.
        block_ = eng::LayerColor::create({230, 170, 60, 255}, win.height * 0.1f, win.height * 0.1f);
        block_->setPosition(0, win.height * 0.2f);
        addChild(block_);
        eng::Ptr<eng::LabelBMFont> title = eng::LabelBMFont::create("Mossburrow 2", "Jump_GUI_font.fnt");
        title->setAnchorPoint({0.5f, 0.5f});
        title->setPosition(win.width * 0.5f, win.height * 0.7f);
        addChild(title, 1);
        finger_ = eng::LayerColor::create({255, 255, 255, 160}, 16, 16);
        finger_->setVisible(false);
        addChild(finger_, 1);
        setTouchEnabled(true);
        setKeypadEnabled(true);
        scheduleUpdate();
        eng::log("Demo scene: the game's application shell is not built in yet");
        return true;
    }

    void update(float) override {
        // Counted per frame, as the game does.
        const eng::Size win = eng::Director::instance().winSize();
        float x = block_->positionX() + 2.f;
        // Restarts one block width left of zero. In a window 960 wide, x goes from 0 to 960 in 480
        // updates and wraps on the 481st.
        if (x > win.width) x = -block_->contentSize().width;
        block_->setPositionX(x);
    }

    void touchesBegan(const eng::TouchSet& t) override { show(t); }
    void touchesMoved(const eng::TouchSet& t) override { show(t); }
    // Does not look at which finger ended: the square hides even if another is down, and that
    // finger's next move shows it again.
    void touchesEnded(const eng::TouchSet&) override { finger_->setVisible(false); }
    void keyBackClicked() override { eng::Director::instance().end(); }

private:
    // Of several touches only the last is shown. Taking off half the square's 16 pixels centres
    // it: a touch at (100, 50) puts it at (92, 42).
    void show(const eng::TouchSet& t) {
        if (t.empty()) return;
        finger_->setVisible(true);
        finger_->setPosition(t.back()->location - eng::Vec2(8, 8));
    }
    eng::Ptr<eng::LayerColor> ground_, block_, finger_;
};

// Sets up the director first and builds the scene last, since the layer's init() reads the window
// size.
class DemoApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override {
        eng::Director& d = eng::Director::instance();
        d.setGLView(eng::GLView::shared());
        d.setContentScaleFactor(1.f);
        d.setDisplayStats(false);
        d.setAnimationInterval(1.0 / 120.0);
        // The pack's size folder, by the game's window classes.
        eng::FileUtils::shared().setSizeFolder(d.winSize().width > 854.f ? "54" : "27");
        // Built after the size folder is set, because the layer asks for a font file while it is
        // made.
        eng::Ptr<eng::Scene> scene = eng::Scene::create();
        eng::Ptr<DemoLayer> layer = DemoLayer::create();
        if (!scene || !layer) return false;
        scene->addChild(layer);
        d.runWithScene(scene.get());
        return true;
    }
    void applicationDidEnterBackground() override { eng::Director::instance().pause(); }
    void applicationWillEnterForeground() override { eng::Director::instance().resume(); }
};

}  // namespace

// Stands outside the unnamed namespace so that the hosts can link to it; the demo classes stay
// local.
std::unique_ptr<eng::Application> eng::createApplication() { return std::make_unique<DemoApp>(); }
