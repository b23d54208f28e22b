/*
 * Carries the application through launch, background and foreground. Launch sets up the director,
 * writes the first-run settings, picks the picture folder, installs the scene routes and then
 * starts the title scene. The background and foreground steps mirror each other, and both read the
 * "inGame" setting to decide whether the music is theirs to handle. The remaining methods pass
 * straight on to free functions.
 */
#include "app/app_delegate.h"

#include <memory>
#include <string>

#include "app/achievements.h"
#include "app/bridge.h"
#include "app/display.h"
#include "app/first_run.h"
#include "app/install_routes.h"
#include "app/level_pause.h"
#include "eng/audio_player.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/gl_view.h"
#include "eng/settings.h"
#include "menu/menu_scene.h"

namespace {
// Borrowed, not owned: the unique_ptr from createApplication() owns the delegate.
AppDelegate* g_shared = nullptr;
}

std::unique_ptr<eng::Application> eng::createApplication() { return std::make_unique<AppDelegate>(); }

AppDelegate::~AppDelegate() {
    // Clears the pointer only if it is this object, so destroying another delegate leaves the
    // launched one reachable.
    if (g_shared == this) g_shared = nullptr;
}

AppDelegate* AppDelegate::sharedInstance() { return g_shared; }

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director& director = eng::Director::instance();
    director.setGLView(eng::GLView::shared());
    g_shared = this;
    hideAdsJNI("Haha");
    director.setContentScaleFactor(1.0f);
    director.setDisplayStats(false);
    // Asked for twice the display rate; the game counts its motion per frame.
    director.setAnimationInterval(1.0 / 120);
    // Has to come before the title scene is built, so that on a fresh install the scene finds
    // these settings in place.
    setUserDefaults();
    // Pictures come in two sizes, by the window class every scene uses.
    eng::FileUtils::shared().setSizeFolder(std::to_string(display::tilePixels(director.winSize().width)));
    // Every scene works in window pixels: no design resolution.
    installSceneRoutes();
    director.runWithScene(MenuScene::scene().get());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::instance().pause();
    // A missing flag counts as outside a level, so the music is paused directly.
    if (eng::Settings::shared().getBool("inGame", false))
        pauseRunningLevel();
    else
        eng::AudioPlayer::shared().pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::instance().resume();
    if (!eng::Settings::shared().getBool("inGame", false)) eng::AudioPlayer::shared().resumeBackgroundMusic();
}

void AppDelegate::setUserDefaults() { writeFirstRunValues(); }

void AppDelegate::calculateAchievements() { postScoresAndAchievements(); }

void AppDelegate::timeCount() { countPlayedTime(); }
