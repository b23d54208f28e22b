// What both hosts do around the engine once their GL context is current:
// start the game (the renderer start entry), hand it input, step it by one
// fixed tick of 1/60 s at a time and draw it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "eng/application.h"
#include "eng/gl_renderer.h"
#include "eng/render_queue.h"
#include "eng/touch_dispatcher.h"

namespace mb {

struct HostConfig {
    int width = 960;
    int height = 640;
    std::string assetDir;      // empty: the engine's default
    std::string settingsFile;  // empty: settings live in memory only
};

using AppFactory = std::function<std::unique_ptr<eng::Application>()>;

class GameHost {
public:
    // The game is made for 60 frames a second and counts its motion per
    // frame, so every tick advances it by exactly this much, whatever the
    // display does and whatever animation interval the game asks for.
    static constexpr double kTickSeconds = 1.0 / 60.0;

    GameHost();
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // First start: sizes the GL view and the director, points the engine at
    // the asset folder and the settings file, makes the renderer, creates
    // the application through `factory` (the hosts pass
    // eng::createApplication) and runs its launch step. False with `error`
    // set when any of that fails.
    bool start(const HostConfig& config, const AppFactory& factory, std::string& error);
    // The GL context was lost and a new one is current: the renderer start
    // entry once more, which only restores GL state (shaders, buffers, every
    // texture reloaded from its file) and posts "event_come_to_foreground";
    // scenes and application stay.
    bool restoreGl(std::string& error);
    // The renderer start entry as the platform calls it: restoreGl() when
    // the director already holds a GL view, else start().
    bool rendererStart(const HostConfig& config, const AppFactory& factory, std::string& error);
    // Drops the scenes and the application while GL is still current.
    void shutdown();
    bool isStarted() const { return app_ != nullptr; }

    // Input between ticks, window pixels with the origin bottom-left.
    void touchesBegan(const std::vector<eng::RawTouch>& touches);
    void touchesMoved(const std::vector<eng::RawTouch>& touches);
    void touchesEnded(const std::vector<eng::RawTouch>& touches);
    void backKey();
    // The app leaves the screen (focus lost, minimised): director pause and
    // the application's background step, once until it comes back.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return background_; }

    void tick();
    // Visits the running scene and renders it into the current framebuffer.
    void draw();
    bool saveScreenshot(const std::string& path) const { return renderer_.saveScreenshot(path); }

    // The game asked to quit (the director's end).
    bool wantsToQuit() const;
    uint64_t ticks() const { return ticks_; }
    int width() const { return config_.width; }
    int height() const { return config_.height; }
    eng::GlRenderer& renderer() { return renderer_; }
    eng::Application* application() const { return app_.get(); }

private:
    HostConfig config_;
    std::unique_ptr<eng::Application> app_;
    eng::GlRenderer renderer_;
    eng::RenderQueue queue_;
    bool background_ = false;
    uint64_t ticks_ = 0;
};

}  // namespace mb
