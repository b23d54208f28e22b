// mossburrow2-headless: the game with no window (CI, machines without a display).
#include <filesystem>
#include <iostream>

#include "eng/application.h"
#include "platform/headless_runner.h"

int main(int argc, char** argv) {
    mb::RunnerOptions options;
    std::string error;
    if (!mb::parseRunnerArgs(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "mossburrow2-headless: " << error << "\n" << mb::runnerUsage();
        return 2;
    }
    if (options.help) {
        std::cout << mb::runnerUsage();
        return 0;
    }
#ifdef MB_BUILD_ASSET_DIR
    // Without --assets, the pack that the build made.
    std::error_code ec;
    if (options.assetDir.empty() && std::filesystem::is_directory(MB_BUILD_ASSET_DIR, ec))
        options.assetDir = MB_BUILD_ASSET_DIR;
#endif
    return mb::runHeadless(options, [] { return eng::createApplication(); }, std::cout);
}
