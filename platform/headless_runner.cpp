/*
 * Runs the game for a set number of ticks with no window, fed by an input script and saving
 * screenshots. parseRunnerArgs() fills the options; runHeadless() then checks the script and the
 * screenshot list, opens a HeadlessGl, starts a GameHost on it and loops. In each round
 * ScriptPlayer delivers the input due, the host ticks and draws, and the shots for that tick are
 * saved.
 */
#include "platform/headless_runner.h"

#include <filesystem>
#include <map>
#include <ostream>
#include <set>

#include "eng/log.h"
#include "platform/cli.h"
#include "platform/headless_gl.h"

namespace mb {

namespace {

// A path given with the shot wins, then --shot-dir, then the temporary folder, or the current one
// if that cannot be found. The made-up name depends only on the tick, as in
// mossburrow2-tick120.png, so two unnamed shots of one tick share a path.
std::string shotPath(const RunnerOptions& o, const Screenshot& s) {
    if (!s.path.empty()) return s.path;
    std::filesystem::path dir;
    if (!o.shotDir.empty()) {
        dir = o.shotDir;
    } else {
        std::error_code ec;
        dir = std::filesystem::temp_directory_path(ec);
        if (ec) dir = ".";
    }
    return (dir / ("mossburrow2-tick" + std::to_string(s.tick) + ".png")).string();
}

}  // namespace

const char* runnerUsage() {
    return "usage: mossburrow2-headless [options]\n"
           "  --size WxH            window size in pixels (960x640)\n"
           "  --assets DIR          asset folder\n"
           "  --settings FILE       settings file (default: in memory, a fresh start)\n"
           "  --ticks N             ticks to run at a fixed 1/60 s (120)\n"
           "  --input FILE          input script: lines 'at TICK down ID X Y', 'at TICK move ID X Y',\n"
           "                        'at TICK up ID', 'at TICK back', 'at TICK pause', 'at TICK resume'\n"
           "                        (window pixels, origin bottom-left; ticks count from 1; '#' comments)\n"
           "  --screenshot TICK[=FILE]  PNG after tick TICK; may be repeated\n"
           "  --shot-dir DIR        folder for screenshots given without FILE (the temporary folder)\n"
           "  --no-screenshot       no screenshot (by default the last tick is shot)\n"
           "  --help\n";
}

bool parseRunnerArgs(const std::vector<std::string>& args, RunnerOptions& o, std::string& error) {
    ArgReader a(args, error);
    while (a.next()) {
        if (a.hostOption(o)) continue;
        if (a.is("--ticks")) {
            a.count(10000000, o.ticks);
        } else if (a.is("--input")) {
            a.value(o.inputScript);
        } else if (a.is("--screenshot")) {
            std::string v;
            if (!a.value(v)) break;
            Screenshot s;
            const size_t eq = v.find('=');
            // Without '=', eq is npos and substr() takes the whole value: '120' gives tick 120 and
            // an empty path, which shotPath() fills in later. '120=' is refused.
            if (!parseWholeNumber(v.substr(0, eq), 1, 10000000, s.tick) || (eq != std::string::npos && eq + 1 == v.size())) {
                a.fail("--screenshot wants TICK or TICK=FILE with TICK from 1 on, got '" + v + "'");
                break;
            }
            if (eq != std::string::npos) s.path = v.substr(eq + 1);
            o.screenshots.push_back(s);
        } else if (a.is("--shot-dir")) {
            a.value(o.shotDir);
        } else if (a.is("--no-screenshot")) {
            o.defaultShot = false;
        } else {
            a.unknown();
        }
    }
    return a.ok();
}

// next_ only moves forward, so ticks must be asked for in rising order and the events must be
// sorted by tick. Events of ticks already past are skipped, not delivered late.
void ScriptPlayer::deliver(GameHost& host, int tick) {
    while (next_ < events_.size() && events_[next_].tick < tick) ++next_;
    while (next_ < events_.size() && events_[next_].tick == tick) {
        const InputEvent::Kind kind = events_[next_].kind;
        // These kinds go out one at a time, and going back to the outer loop keeps their place
        // among the touches of the same tick.
        switch (kind) {
            case InputEvent::Kind::Back:
                host.backKey();
                ++next_;
                continue;
            case InputEvent::Kind::Pause:
                host.enterBackground();
                ++next_;
                continue;
            case InputEvent::Kind::Resume:
                host.enterForeground();
                ++next_;
                continue;
            default:
                break;
        }
        std::vector<eng::RawTouch> set;
        // Neighbouring touches of one kind go out as a single call. Down 1, down 2, move 1 in one
        // tick become touchesBegan with two fingers, then touchesMoved with one; a 'back' between
        // the two downs would split them into two calls.
        for (; next_ < events_.size() && events_[next_].tick == tick && events_[next_].kind == kind; ++next_) {
            const InputEvent& e = events_[next_];
            eng::Vec2 at(e.x, e.y);
            if (kind == InputEvent::Kind::Up) {
                // An 'up' line has no position, so the finger lifts where its last down or move
                // left it, and is then forgotten.
                at = fingerAt_[e.id];
                fingerAt_.erase(e.id);
            } else {
                fingerAt_[e.id] = at;
            }
            set.push_back({e.id, at});
        }
        if (kind == InputEvent::Kind::Down) host.touchesBegan(set);
        else if (kind == InputEvent::Kind::Move) host.touchesMoved(set);
        else host.touchesEnded(set);
    }
}

// Returns 2 when the script or the screenshot list is unusable, 1 when GL or the game does not
// start or a screenshot cannot be written, and otherwise 0.
int runHeadless(const RunnerOptions& o, const AppFactory& factory, std::ostream& out) {
    // Check everything the run depends on before starting it.
    std::vector<InputEvent> events;
    std::string error;
    if (!o.inputScript.empty()) {
        if (!loadInputScript(o.inputScript, events, error)) {
            out << "error: " << error << "\n";
            return 2;
        }
        for (const InputEvent& e : events) {
            const std::string where = o.inputScript + ":" + std::to_string(e.line) + ": ";
            if (e.tick > o.ticks) {
                out << "error: " << where << "tick " << e.tick << " is after the last tick (" << o.ticks << ")\n";
                return 2;
            }
            const bool touch = e.kind == InputEvent::Kind::Down || e.kind == InputEvent::Kind::Move;
            // Only down and move carry a position. The far edges are outside: in a 960x640 window
            // x = 959 passes and x = 960 is refused.
            if (touch && (e.x < 0 || e.y < 0 || e.x >= o.width || e.y >= o.height)) {
                out << "error: " << where << "(" << e.x << ", " << e.y << ") lies outside the " << o.width << "x"
                    << o.height << " window\n";
                return 2;
            }
        }
    }
    std::vector<Screenshot> shots = o.screenshots;
    // Any --screenshot replaces the default shot of the last tick. The empty path leaves the name
    // to shotPath().
    if (shots.empty() && o.defaultShot) shots.push_back({o.ticks, {}});
    // A multimap, because one tick may be saved to several files.
    std::multimap<int, std::string> shotAt;
    for (const Screenshot& s : shots) {
        if (s.tick > o.ticks) {
            out << "error: screenshot at tick " << s.tick << " is after the last tick (" << o.ticks << ")\n";
            return 2;
        }
        shotAt.emplace(s.tick, shotPath(o, s));
    }

    // The game's log goes to the same stream as the runner's own lines.
    eng::LogSink previous = eng::setLogSink([&out](const std::string& line) { out << line << "\n"; });
    // The sink above refers to out, so it must not outlive this call; the destructor puts the old
    // one back on every return path. Declared before gl and host, it goes after them, and what
    // they log while closing still reaches out.
    struct RestoreSink {
        eng::LogSink sink;
        ~RestoreSink() { eng::setLogSink(sink); }
    } restoreSink{previous};

    HeadlessGl gl;
    if (!gl.create(o.width, o.height)) {
        out << "error: no GL context: " << gl.error() << "\n";
        return 1;
    }
    int status = 0;
    {
        // The inner block ends the host before gl, also on the early return, because the host
        // frees its textures and renderer while the context is current.
        GameHost host;
        HostConfig config;
        config.width = o.width;
        config.height = o.height;
        config.assetDir = o.assetDir;
        config.settingsFile = o.settingsFile;
        if (!host.start(config, factory, error)) {
            out << "error: " << error << "\n";
            return 1;
        }
        ScriptPlayer player(std::move(events));
        int tick = 1;
        for (; tick <= o.ticks; ++tick) {
            player.deliver(host, tick);
            host.tick();
            host.draw();
            gl.endFrame();
            auto range = shotAt.equal_range(tick);
            for (auto it = range.first; it != range.second; ++it) {
                if (host.saveScreenshot(it->second)) {
                    out << "screenshot of tick " << tick << ": " << it->second << "\n";
                } else {
                    out << "error: screenshot of tick " << tick << " could not be written to " << it->second << "\n";
                    // A failed shot does not stop the run; it only shows in the exit code.
                    status = 1;
                }
            }
            // Tested after the shots, so the tick in which the game quits is still saved. Leaving
            // by break skips the ++tick, which the check below relies on: with 120 ticks, a full
            // run ends with tick at 121, a quit in the last tick with 120.
            if (host.wantsToQuit()) break;
        }
        if (tick <= o.ticks) {
            out << "the game ended at tick " << tick << "\n";
            // upper_bound() starts past the final tick, whose shots were already dealt with in the
            // loop.
            for (auto it = shotAt.upper_bound(tick); it != shotAt.end(); ++it)
                out << "no screenshot of tick " << it->first << ": the game had ended\n";
        }
        host.shutdown();
    }
    gl.destroy();
    return status;
}

}  // namespace mb
