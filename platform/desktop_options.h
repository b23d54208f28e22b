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
};

const char* desktopUsage();
bool parseDesktopArgs(const std::vector<std::string>& args, DesktopOptions& options, std::string& error);

}  // namespace mb
