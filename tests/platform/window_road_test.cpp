// The desktop host in a real window under Xvfb, played with the mouse and
// the keyboard through xdotool: the first launch's tap to start, the options
// and back with Escape, Play and slot 1, which opens the map. The settings
// file and the log tell what the game did.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "eng/file_utils.h"
#include "eng/settings.h"

namespace {

bool have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// Clicks are window points of a 480 x 320 window, origin top-left. The waits
// leave each screen change (0.8 s of game time) more than twice its time.
constexpr const char* kDriver = R"(#!/bin/sh
host="$1"; settings="$2"; log="$3"
"$host" --size 480x320 --settings "$settings" > "$log" 2>&1 &
pid=$!
win=$(xdotool search --sync --onlyvisible --name "Mossburrow 2" | head -1)
xdotool mousemove --window "$win" 470 310
sleep 1
# tap to start, in an empty spot
xdotool mousemove --window "$win" 400 250 click 1
sleep 2
# the gear opens the options; Escape returns to the title
xdotool mousemove --window "$win" 22 288 click 1
sleep 2
xdotool key Escape
sleep 2
# Play, then slot 1
xdotool mousemove --window "$win" 240 145 click 1
sleep 2
xdotool mousemove --window "$win" 240 125 click 1
sleep 3
kill -TERM $pid
wait $pid
)";

TEST(DesktopWindow, MouseAndKeyboardTakeTheFirstLaunchToTheMap) {
    if (!have("xvfb-run") || !have("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    const std::string dir = ::testing::TempDir();
    const std::string script = dir + "window_road.sh";
    const std::string settings = dir + "window_road.db";
    const std::string log = dir + "window_road.log";
    const std::string supp = dir + "window_road.supp";
    std::remove(settings.c_str());
    std::ofstream(script) << kDriver;
    // SDL 2.26 leaves libdbus's own allocations behind at SDL_Quit.
    std::ofstream(supp) << "leak:libdbus-1.so\n";
    // A first launch on an install that has shown the promotion screen, so
    // that every click lands on the title menu.
    {
        eng::Settings store;
        ASSERT_TRUE(store.open(settings));
        store.setInt("pobbThreePromo", 1);
        ASSERT_TRUE(store.flush());
    }

    const std::string cmd = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions='" + supp +
                            "':print_suppressions=0 timeout 120 xvfb-run -a -s '-screen 0 1024x768x24' sh '" + script +
                            "' '" + std::string(MB_DESKTOP_HOST) + "' '" + settings + "' '" + log + "' > '" + dir +
                            "window_road.out' 2>&1";
    const int status = std::system(cmd.c_str());
    std::string text;
    if (auto f = eng::FileUtils::readPath(log)) text.assign(f.value().begin(), f.value().end());
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;

    eng::Settings store;
    ASSERT_TRUE(store.open(settings));
    EXPECT_FALSE(store.getBool("realStart", true)) << "the title's first launch";
    EXPECT_EQ(store.getInt("currentSlot", 0), 1);
    EXPECT_EQ(store.getInt("AtempPoints", 0), 1) << "slot 1 started as a new game\n" << text;
    EXPECT_EQ(store.getInt("AWorldState", 0), 1);
    EXPECT_FALSE(store.getBool("Multiplayer", true)) << "the slot screen opened";
    EXPECT_NE(text.find("SlotLevel: 1\nunlockTillLevel: 1\nunlockTillWorld: 1"), std::string::npos) << text;
    EXPECT_EQ(text.find("missing"), std::string::npos) << text;
    EXPECT_EQ(text.find("cannot"), std::string::npos) << text;
}

}  // namespace
