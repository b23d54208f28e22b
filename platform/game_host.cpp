#include "platform/game_host.h"

#include "eng/audio_player.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/gl_view.h"
#include "eng/log.h"
#include "eng/notification_center.h"
#include "eng/settings.h"
#include "eng/texture_cache.h"

namespace mb {

GameHost::GameHost() = default;

GameHost::~GameHost() { shutdown(); }

bool GameHost::start(const HostConfig& config, const AppFactory& factory, std::string& error) {
    if (app_) {
        error = "the game is already started";
        return false;
    }
    if (config.width <= 0 || config.height <= 0) {
        error = "the window size must be positive";
        return false;
    }
    config_ = config;
    if (!config.assetDir.empty()) eng::FileUtils::shared().setAssetRoot(config.assetDir);
    // Sounds are named like pictures and found in the same folders.
    eng::AudioPlayer::shared().setPathResolver([](const std::string& name) {
        const std::string path = eng::FileUtils::shared().fullPathForName(name);
        return path.empty() ? name : path;
    });
    if (!config.settingsFile.empty() && !eng::Settings::shared().open(config.settingsFile))
        eng::log("settings: cannot use %s; settings stay in memory", config.settingsFile.c_str());

    if (!renderer_.init()) {
        error = "renderer: " + renderer_.lastError();
        return false;
    }
    renderer_.setFrameSize(config.width, config.height);

    // The renderer start entry, first start of the process.
    eng::GLView* view = eng::GLView::shared();
    view->setFrameSize(float(config.width), float(config.height));
    view->setOpenGLReady(true);
    eng::Director::instance().setWinSize(eng::Size(float(config.width), float(config.height)));
    app_ = factory ? factory() : nullptr;
    if (!app_) {
        error = "no application";
        return false;
    }
    if (!app_->run()) {
        error = "the application's launch step failed";
        return false;
    }
    return true;
}

bool GameHost::restoreGl(std::string& error) {
    // The renderer start entry with a view already attached: GL state only;
    // the scenes stay as they were and no new application is made. The
    // renderer moves every texture to a new generation, so each uploads
    // again on its next draw.
    if (!renderer_.restore()) {
        error = "renderer: " + renderer_.lastError();
        return false;
    }
    renderer_.setFrameSize(config_.width, config_.height);
    eng::TextureCache::shared().reloadAllTextures();
    eng::GLView::shared()->setOpenGLReady(true);
    // As on the phone: whoever drew into the old context hears of the new one.
    eng::NotificationCenter::shared().post("event_come_to_foreground");
    return true;
}

bool GameHost::rendererStart(const HostConfig& config, const AppFactory& factory, std::string& error) {
    if (eng::Director::instance().glView() && app_) return restoreGl(error);
    return start(config, factory, error);
}

void GameHost::shutdown() {
    if (!app_ && !renderer_.isReady()) return;
    // Scenes and textures go while GL is current, so their names are freed.
    eng::Director::reset();
    eng::TextureCache::shared().removeAllTextures();
    app_.reset();
    queue_.clear();
    renderer_.shutdown();
    eng::GLView::shared()->setOpenGLReady(false);
    background_ = false;
}

void GameHost::touchesBegan(const std::vector<eng::RawTouch>& t) {
    if (!t.empty()) eng::Director::instance().touchDispatcher().touchesBegan(t);
}
void GameHost::touchesMoved(const std::vector<eng::RawTouch>& t) {
    if (!t.empty()) eng::Director::instance().touchDispatcher().touchesMoved(t);
}
void GameHost::touchesEnded(const std::vector<eng::RawTouch>& t) {
    if (!t.empty()) eng::Director::instance().touchDispatcher().touchesEnded(t);
}
void GameHost::backKey() { eng::Director::instance().touchDispatcher().keyBackClicked(); }

void GameHost::enterBackground() {
    if (background_ || !app_) return;
    background_ = true;
    eng::Director::instance().pause();
    app_->applicationDidEnterBackground();
}

void GameHost::enterForeground() {
    if (!background_ || !app_) return;
    background_ = false;
    // The application's step resumes the director itself.
    app_->applicationWillEnterForeground();
}

void GameHost::tick() {
    eng::Director::instance().tick(float(kTickSeconds));
    ++ticks_;
}

void GameHost::draw() {
    eng::Director::instance().visit(queue_);
    renderer_.render(queue_);
}

bool GameHost::wantsToQuit() const { return eng::Director::instance().shouldEnd(); }

}  // namespace mb
