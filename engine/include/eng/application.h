// The engine's application: the game's delegate derives from it. The host
// makes it through createApplication() once the GL view has its size, then
// calls run(), which calls the launch step. The host reports the app going
// to the background and coming back through the other two steps.
#pragma once

#include <memory>

namespace eng {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live application (the one made last), or null.
    static Application* shared();

    // Launch step: attach the GL view, set the director up, run the first
    // scene. False means the launch failed and the host stops.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Calls the launch step the first time only; later calls return the
    // first result again.
    bool run();
    bool hasLaunched() const { return launched_; }

private:
    bool launched_ = false;
    bool launchResult_ = false;
};

// Makes the game's application delegate. Defined once per program: by the
// game's application shell, or by a host's stand-in until that exists.
std::unique_ptr<Application> createApplication();

}  // namespace eng
