// Command line of the desktop host.
#pragma once

#include <string>
#include <vector>

#include "platform/cli.h"

namespace mb {

// An empty asset folder means the user's data folder, else the built pack;
// an empty settings file, settings.db in the user's data folder.
struct DesktopOptions : HostOptions {
    bool fullscreen = false;
    // For tests and demos: quit after this many ticks (0: run until closed),
    // and save screenshots after the given ticks.
    int quitAfterTicks = 0;
    std::vector<std::pair<int, std::string>> screenshots;
    // Input from a script as the headless runner takes it (ticks from the
    // launch), beside the mouse and keyboard, and the random numbers from a
    // seed: a headless run played again in the window.
    std::string inputScript;
    bool seeded = false;
    int seed = 0;
};

const char* desktopUsage();
bool parseDesktopArgs(const std::vector<std::string>& args, DesktopOptions& options, std::string& error);

}  // namespace mb
