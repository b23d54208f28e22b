// The headless runner: the game on a windowless GL context, stepped by a
// fixed 1/60 s for a given number of ticks, fed by an input script, with
// screenshots at given ticks.
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "platform/cli.h"
#include "platform/game_host.h"
#include "platform/input_script.h"

namespace mb {

struct Screenshot {
    int tick = 0;
    std::string path;  // empty: <shotDir>/mossburrow2-tick<TICK>.png
};

// An empty settings file keeps the settings in memory, so every run starts fresh.
struct RunnerOptions : HostOptions {
    int ticks = 120;
    std::string inputScript;
    std::vector<Screenshot> screenshots;
    // Where screenshots without a path go; empty: the system's temporary folder.
    std::string shotDir;
    // Without --screenshot the last tick is shot, so a run always shows
    // something; --no-screenshot turns that off.
    bool defaultShot = true;
};

const char* runnerUsage();

// Reads the command line. False with `error` set for a bad option.
bool parseRunnerArgs(const std::vector<std::string>& args, RunnerOptions& options, std::string& error);

// Runs the game made by `factory`; messages go to `out`, the game's log lines too. Returns the
// exit status: 0 done, 1 failure while running, 2 bad options or script.
int runHeadless(const RunnerOptions& options, const AppFactory& factory, std::ostream& out);

// Plays a script into a host tick by tick.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<InputEvent> events) : events_(std::move(events)) {}
    // Hands the events of `tick` to the host in order; consecutive touches
    // of one kind form one set, as fingers of one event. A lifting finger is
    // reported where it last was.
    void deliver(GameHost& host, int tick);

private:
    std::vector<InputEvent> events_;
    size_t next_ = 0;
    std::map<int, eng::Vec2> fingerAt_;
};

}  // namespace mb
