// Shared set-up of the title menu tests: the scene tests' set-up
// (tests/scene_fixture.h), the calls to the Java side captured as lines, a
// seeded random source, and the title menu started in a window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/display.h"
#include "eng/menu.h"
#include "eng/random.h"
#include "menu/menu_scene.h"
#include "menu/promo_scene.h"
#include "tests/scene_fixture.h"

class MenuTest : public SceneTest {
public:
    MenuTest() : SceneTest("menu") {}

    void SetUp() override {
        SceneTest::SetUp();
        eng::seedRandom(1);
        // Most tests play on an install that has seen the promotion screen.
        eng::Settings::shared().setInt("pobbThreePromo", 1);
    }

    void onJavaCall(const bridge::JavaCall& c) override { calls.push_back(lineOf(c)); }

    // A title menu in a window of the size, after its first tick.
    MenuScene* start(float width = 480, float height = 320) {
        eng::Director::instance().setWinSize(eng::Size(width, height));
        eng::FileUtils::shared().setSizeFolder(display::isWide(width) ? "54" : "27");
        eng::Director::instance().runWithScene(MenuScene::scene().get());
        driver.step(1);
        return MenuScene::sharedInstance();
    }
    // The title with its buttons in place and the touch gate open.
    MenuScene* startTitle(float width = 480, float height = 320) {
        MenuScene* menu = start(width, height);
        run(1.f);
        return menu;
    }

    void run(float seconds) { driver.run(seconds); }
    void step(int ticks = 1) { driver.step(ticks); }

    // Ticks until a screen change's gate opens again (0.8 s; the sequence
    // takes its first step in the tick after the tap).
    static constexpr int kGateTicks = 49;
    // Taps, then waits out the gate of the screen it opens.
    void tapAndSettle(const eng::Node* node, float seconds = 1.f) {
        tapOn(node);
        run(seconds);
    }

    // Names of the effects played so far, with the effects volume of each.
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> out;
        for (const eng::AudioEvent& e : audio->events(eng::AudioEvent::Kind::PlayEffect))
            out.push_back(e.file + eng::format(" %g", e.volume));
        return out;
    }
    int timesCalled(const std::string& line) const {
        int n = 0;
        for (const std::string& c : calls) n += c == line;
        return n;
    }

    // What a new run would read: a second store on the same file.
    struct Stored {
        eng::Settings store;
        explicit Stored(const std::string& path) { store.open(path); }
    };
    std::unique_ptr<Stored> stored() const { return std::make_unique<Stored>(storePath_); }

    // The layer runs in the running scene (not during a transition).
    static bool runs(const eng::Node* layer) {
        eng::Director& d = eng::Director::instance();
        return layer && !d.isInTransition() && layer->parent() == d.runningScene();
    }
    static bool titleRuns() { return runs(MenuScene::sharedInstance()); }
    // The promotion screen when it is the running scene, else null.
    static PromoScene* runningPromo() {
        eng::Scene* running = eng::Director::instance().runningScene();
        if (!running || running->childCount() == 0) return nullptr;
        return dynamic_cast<PromoScene*>(running->children()[0].get());
    }

    std::vector<std::string> calls;
};

// Positions compare to a thousandth of a pixel: moves add up in floats.
#define EXPECT_AT(node, point)                                    \
    do {                                                          \
        const eng::Vec2 at_ = (node)->position();                 \
        const eng::Vec2 want_ = (point);                          \
        EXPECT_NEAR(at_.x, want_.x, 1e-3) << #node;               \
        EXPECT_NEAR(at_.y, want_.y, 1e-3) << #node;               \
    } while (0)
