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
           "  --help\n"
           "keys: left/right or A/D steer, space/up/W jump, X or Ctrl throw, P pause,\n"
           "      Escape or Backspace back; the mouse is a finger\n";
}

bool parseDesktopArgs(const std::vector<std::string>& args, DesktopOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (!parseWindowSize(v, o.width, o.height)) {
                error = "--size wants WxH from 16x16 to 8192x8192, got '" + v + "'";
                return false;
            }
        } else if (a == "--assets") {
            if (!value(o.assetDir)) return false;
        } else if (a == "--settings") {
            if (!value(o.settingsFile)) return false;
        } else if (a == "--ticks") {
            if (!value(v)) return false;
            if (!parseWholeNumber(v, 1, 100000000, o.quitAfterTicks)) {
                error = "--ticks wants a whole number from 1 on, got '" + v + "'";
                return false;
            }
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            const size_t eq = v.find('=');
            int tick = 0;
            if (eq == std::string::npos || eq + 1 == v.size() || !parseWholeNumber(v.substr(0, eq), 1, 100000000, tick)) {
                error = "--screenshot wants TICK=FILE with TICK from 1 on, got '" + v + "'";
                return false;
            }
            o.screenshots.emplace_back(tick, v.substr(eq + 1));
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace mb
