// Shared set-up of the map-side tests: the scene tests' set-up
// (tests/scene_fixture.h) in a 480 x 320 window with a started slot A, the
// bridge calls captured as lines, a seeded random source, and the map run in
// an entry state.
#pragma once

#include <string>
#include <vector>

#include "eng/random.h"
#include "eng/scene.h"
#include "tests/scene_fixture.h"
#include "world_map/world_level_scene.h"

class MapTest : public SceneTest {
protected:
    MapTest() : SceneTest("map") {}

    void SetUp() override {
        SceneTest::SetUp();
        WorldLevelScene::storyRemovalRequested = false;
        eng::seedRandom(2024);
        window(480, 320);
        // A started slot A on level 1.
        setInt("currentSlot", 1);
        setInt("currentLevel", 1);
        setInt("AtempLevel", 1);
        setInt("AtempLifes", 5);
        setInt("AtempPoints", 4321);
        setInt("AtempState", 2);
        setInt("AWorldState", 1);
        setInt("ALevelState", 1);
        set("AGoldtoepfe", std::string(66, '0'));
        set("AendStory", false);
        set("Language", std::string("ENG"));
        set("Sound", true);
        set("Music", true);
        set("Tutorial", true);
        setInt("performanceLevel", 3);
    }

    void onJavaCall(const bridge::JavaCall& c) override { javaCalls.push_back(lineOf(c)); }

    // The map in an entry state, running; its first frame not yet stepped.
    WorldLevelScene* open(int state) {
        eng::Ptr<eng::Scene> scene = WorldLevelScene::sceneWithState(state);
        if (!scene) return nullptr;
        eng::Director::instance().runWithScene(scene.get());
        return WorldLevelScene::sharedInstance();
    }
    // A slot at `level`, continued: the level map of its highest world.
    WorldLevelScene* continueAt(int level) {
        setInt("AtempLevel", level);
        return open(1);
    }

    // A node's x in the layer: its parent's x plus its own.
    static float screenX(const eng::Node* node) { return node->parent()->positionX() + node->positionX(); }

    // Places the strip at the rest place of world w, as a finished glide leaves it.
    static void restOnWorld(WorldLevelScene* map, int w) {
        const float restY[] = {0, 0, -120, -120, -120, 0, 0, -120, -120};
        map->worldStrip->setPosition(WorldLevelScene::designPoint(-240.f * static_cast<float>(w - 1), restY[w - 1]));
        map->currentWorld = w;
    }

    std::vector<std::string> javaCalls;
};
