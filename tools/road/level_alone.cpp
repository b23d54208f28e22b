/*
 * Starts the application straight in one level. The settings are filled from the slot before the
 * scene is made, because the level scene reads them at its start.
 */
#include "level_alone.h"

#include "app/install_routes.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/gl_view.h"
#include "eng/settings.h"
#include "level/game_scene.h"

namespace road {

void writeLevelSlot(const LevelSlot& slot) {
    eng::Settings& s = eng::Settings::shared();
    // Has to match the size folder chosen at launch below.
    s.setInt("tileSize", 27);
    s.setInt("currentSlot", 1);
    s.setInt("currentLevel", slot.level);
    s.setInt("AtempLevel", slot.level);
    s.setInt("AtempLifes", 5);
    s.setInt("AtempState", slot.health);
    s.setInt("AtempZapfen", slot.cones);
    s.setInt("AtempCheck", 0);
    s.setInt("AtempTutorial", 99);  // no hint pictures over the level
    s.setBool("Tutorial", true);
    s.setInt("performanceLevel", 3);
    s.setBool("Sound", true);
}

bool LevelAlone::applicationDidFinishLaunching() {
    installSceneRoutes();  // the won screen of a guardian level opens its comic
    eng::Director& d = eng::Director::instance();
    d.setGLView(eng::GLView::shared());
    eng::FileUtils::shared().setSizeFolder("27");
    writeLevelSlot(slot_);
    eng::Ptr<eng::Scene> scene = GameScene::scene();
    // Without a scene the launch reports failure and the director is given nothing to run.
    if (!scene) return false;
    d.runWithScene(scene.get());
    return true;
}

}  // namespace road
