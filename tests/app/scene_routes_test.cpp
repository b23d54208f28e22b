// The scene routes as the launch fills them, and a route left empty.
#include <gtest/gtest.h>

#include <functional>

#include "app/install_routes.h"
#include "app/scene_routes.h"
#include "app_fixture.h"
#include "eng/debug_check.h"
#include "eng/director.h"
#include "eng/log.h"
#include "menu/menu_scene.h"
#include "world_map/world_level_scene.h"

TEST_F(AppTest, FilledRoutesOpenTheTitleAndTheMapInItsState) {
    eng::Director::reset();
    installSceneRoutes();
    const eng::Ptr<eng::Scene> title = scenes::titleScene();
    ASSERT_TRUE(title);
    // The title scene carries the shared menu as its first child, so comparing pointers shows that
    // the route built the real screen and not just some scene.
    EXPECT_EQ(title->children()[0].get(), MenuScene::sharedInstance());
    const eng::Ptr<eng::Scene> map = scenes::mapScene(2);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->children()[0].get(), WorldLevelScene::sharedInstance());
    // The state passed to mapScene ends up in this static member, where it can be read after the
    // scene is made.
    EXPECT_EQ(WorldLevelScene::entryState, 2);
}

TEST_F(AppTest, AnEmptyRouteOpensNothingAndSaysSo) {
    // routes() hands out the shared table itself, so the assignment below empties it for the whole
    // program. The copy is put back at the end, which is reached even after a failed EXPECT.
    const scenes::Routes filled = scenes::routes();
    scenes::routes() = {};
    const eng::Ptr<eng::Scene> level = eng::Scene::create();
    // Each follows its route and says whether it was given anything.
    const struct {
        const char* line;
        std::function<bool()> follow;
    } cases[] = {
        {"routes: no way to the level scene", [] { return scenes::levelScene() != nullptr; }},
        {"routes: no way to the map", [] { return scenes::mapScene(1) != nullptr; }},
        {"routes: no way to the title menu", [] { return scenes::titleScene() != nullptr; }},
        {"routes: no way to the promotion screen", [] { return scenes::promotionScene() != nullptr; }},
        {"routes: no transition into a level", [&] { return scenes::intoLevel(level.get()) != nullptr; }},
        {"routes: no way to the story comics", [] { return scenes::storyComic(2) != nullptr; }},
        {"routes: no way to the overlay's story removal",
         [] {
             // This route has no result to test, so the case reports false itself and the log line
             // carries the check.
             scenes::requestOverlayStoryRemoval();
             return false;
         }},
    };
    for (const auto& c : cases) {
        // Made anew for every route, so the comparison below also fails on a second line.
        eng::LogCapture log;
        eng::ProgrammingErrorsLogOnly provoked;
        EXPECT_FALSE(c.follow()) << c.line;
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
    }
    scenes::routes() = filled;
}
