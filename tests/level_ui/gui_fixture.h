// Shared set-up of the overlay tests: the scene tests' set-up
// (tests/scene_fixture.h) in a 480 x 320 window with a started slot, the
// bridge calls captured by method and texts, and the overlay on stage in a
// running scene.
#pragma once

#include <string>
#include <vector>

#include "eng/scene.h"
#include "level_ui/game_gui.h"
#include "tests/scene_fixture.h"

class GuiTest : public SceneTest {
protected:
    GuiTest() : SceneTest("gui") {}

    void SetUp() override {
        SceneTest::SetUp();
        gameGUI::levelEndCount = 0;
        gameGUI::coinFrameIndex = 0;
        gameGUI::clockFrameIndex = 9;
        window(480, 320);
        // A started slot A on level 1, sound and music on, tutorial seen.
        setInt("currentSlot", 1);
        setInt("currentLevel", 1);
        setInt("AtempLifes", 5);
        setInt("AtempPoints", 1);
        setInt("AtempLevel", 1);
        setInt("AtempState", 2);
        setInt("AtempZapfen", 5);
        setInt("performanceLevel", 3);
        set("Sound", true);
        set("Music", true);
        set("Tutorial", true);
        set("Language", std::string("ENG"));
    }

    void onJavaCall(const bridge::JavaCall& c) override {
        javaCalls.push_back(c.method);
        std::vector<std::string> texts;
        for (const char* t : c.args) texts.push_back(t ? t : "(null)");
        javaArgs.push_back(texts);
    }

    // A new overlay as the level scene adds it, in the running scene.
    gameGUI* build() {
        eng::Ptr<eng::Scene> scene = eng::Scene::create();
        eng::Ptr<gameGUI> overlay = gameGUI::newgameGUI();
        gameGUI* raw = scene->addChild(overlay, 6);
        eng::Director::instance().runWithScene(scene.get());
        return raw;
    }

    static float u(const gameGUI* g) { return g->sizeFactor * g->hudScale; }

    // An overlay whose intro is over: the HUD in place, play running.
    gameGUI* playing() {
        gameGUI* g = build();
        g->gameStarts();
        driver.run(4.f);
        return g;
    }

    // How often the Java side was called by that method name.
    int javaCallsOf(const std::string& method) const {
        int n = 0;
        for (const std::string& m : javaCalls) n += m == method;
        return n;
    }

    std::vector<std::string> javaCalls;
    std::vector<std::vector<std::string>> javaArgs;
};

#define EXPECT_AT(node, px, py)                                              \
    do {                                                                     \
        ASSERT_NE((node), nullptr);                                          \
        EXPECT_NEAR((node)->position().x, (px), 0.01) << #node " x";         \
        EXPECT_NEAR((node)->position().y, (py), 0.01) << #node " y";         \
    } while (0)
