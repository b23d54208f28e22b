// Command line of the desktop host.
#pragma once

#include <string>
#include <vector>

namespace mb {

struct DesktopOptions {
    int width = 960;
    int height = 640;
    bool fullscreen = false;
    std::string assetDir;      // empty: the user's data folder, else the built pack
    std::string settingsFile;  // empty: settings.db in the user's data folder
    // For tests and demos: quit after this many ticks (0: run until closed),
    // and save screenshots after the given ticks.
    int quitAfterTicks = 0;
    std::vector<std::pair<int, std::string>> screenshots;
    bool help = false;
};

const char* desktopUsage();
bool parseDesktopArgs(const std::vector<std::string>& args, DesktopOptions& options, std::string& error);

}  // namespace mb
