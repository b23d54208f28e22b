// mossburrow2-headless: the game with no window (CI, machines without a display).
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
    return mb::runHeadless(options, [] { return eng::createApplication(); }, std::cout);
}
