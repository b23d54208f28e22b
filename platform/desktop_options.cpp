/*
 * Turns the desktop host's arguments into DesktopOptions and holds the help text for them. The
 * parser walks the arguments with an ArgReader, offers each one first to the options shared with
 * the headless runner, then tries its own names. Values are written straight into the caller's
 * struct as they are read, so after a false return it may be partly filled.
 */
#include "platform/desktop_options.h"

#include "platform/cli.h"

namespace mb {

const char* desktopUsage() {
    return "usage: mossburrow2 [options]\n"
           "  --size WxH            window size in pixels (960x640)\n"
           "  --fullscreen          fill the screen (the game uses its pixel size)\n"
           "  --assets DIR          asset folder\n"
           "  --settings FILE       settings file (settings.db in the user's data folder)\n"
           "  --ticks N             quit after N ticks\n"
           "  --screenshot TICK=FILE  PNG of the window after tick TICK; may be repeated\n"
           "  --input FILE          input script as mossburrow2-headless takes it (ticks from the launch)\n"
           "  --seed N              random numbers from seed N (0 to 2147483647)\n"
           "  --help\n"
           "keys: left/right or A/D steer, space/up/W jump, X or Ctrl throw, P pause,\n"
           "      Escape or Backspace back; the mouse is a finger\n";
}

bool parseDesktopArgs(const std::vector<std::string>& args, DesktopOptions& o, std::string& error) {
    ArgReader a(args, error);
    while (a.next()) {
        if (a.hostOption(o)) continue;
        if (a.is("--fullscreen")) {
            o.fullscreen = true;
        } else if (a.is("--ticks")) {
            a.count(100000000, o.quitAfterTicks);
        } else if (a.is("--input")) {
            a.value(o.inputScript);
        } else if (a.is("--seed")) {
            std::string v;
            if (!a.value(v)) break;
            if (!parseWholeNumber(v, 0, 2147483647, o.seed)) a.fail("--seed wants a whole number from 0, got '" + v + "'");
            // Kept apart from the number, as 0 is itself a valid seed.
            o.seeded = true;
        } else if (a.is("--screenshot")) {
            std::string v;
            if (!a.value(v)) break;
            // The first '=' splits the value, so the file name may hold more of them: '12=a=b.png'
            // means tick 12 and file 'a=b.png'. Both '12' and '12=' are refused, since this host
            // makes up no file name.
            const size_t eq = v.find('=');
            int tick = 0;
            if (eq == std::string::npos || eq + 1 == v.size() || !parseWholeNumber(v.substr(0, eq), 1, 100000000, tick))
                a.fail("--screenshot wants TICK=FILE with TICK from 1 on, got '" + v + "'");
            else
                o.screenshots.emplace_back(tick, v.substr(eq + 1));
        } else {
            a.unknown();
        }
    }
    return a.ok();
}

}  // namespace mb
