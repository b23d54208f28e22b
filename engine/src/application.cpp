/*
 * Keeps a pointer to the most recently constructed Application and launches it once; later run()
 * calls return the stored result.
 */
#include "eng/application.h"

namespace eng {

namespace {
Application* g_shared = nullptr;
}

Application::Application() { g_shared = this; }

Application::~Application() {
    if (g_shared == this) g_shared = nullptr;
}

Application* Application::shared() { return g_shared; }

bool Application::run() {
    if (!launched_) {
        launched_ = true;
        launchResult_ = applicationDidFinishLaunching();
    }
    return launchResult_;
}

}  // namespace eng
