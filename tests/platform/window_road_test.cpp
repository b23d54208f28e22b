// The desktop host in a real window under Xvfb, played with the mouse and
// the keyboard through xdotool: the first launch's tap to start, the options
// and back with Escape, Play and slot 1, which opens the map. Then the first
// launch's road to level 1 won, played headlessly and played again in the
// window from its input (a route's touches need exact ticks, which a mouse
// cannot give), and from the won screen the mouse takes the map button and
// Escape the way back to the title and out. The settings file and the log
// tell what the game did.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "eng/asset_caches.h"
#include "eng/file_utils.h"
#include "eng/random.h"
#include "eng/settings.h"
#include "level/game_scene.h"
#include "level_ui/game_gui.h"
#include "road.h"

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

// A first launch on an install that has shown the promotion screen, so
// that every click lands on the title menu.
bool promotionSeen(const std::string& settings) {
    std::remove(settings.c_str());
    eng::Settings store;
    if (!store.open(settings)) return false;
    store.setInt("pobbThreePromo", 1);
    return store.flush();
}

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
    ASSERT_TRUE(promotionSeen(settings));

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

// The window host plays the recorded input, shoots the won screen at its
// tick, and the driver waits for that line; then a click on the map button,
// and once the map is built Escape until the game ends, which only the
// back key on the title screen does: the level map, the world map and the
// title's slot screen each take one press once they take keys, and ignore
// the others.
constexpr const char* kLevelDriver = R"(#!/bin/sh
host="$1"; assets="$2"; settings="$3"; log="$4"; input="$5"; won="$6"; shot="$7"; x="$8"; y="$9"
"$host" --size 480x320 --assets "$assets" --settings "$settings" --input "$input" --seed 1 \
  --screenshot "$won=$shot" > "$log" 2>&1 &
pid=$!
win=$(xdotool search --sync --onlyvisible --name "Mossburrow 2" | head -1)
# waits for a line of the log, at most 90 s
wait_for() {
  n=0
  until grep -q "$1" "$log"; do
    n=$((n + 1)); if [ $n -gt 900 ]; then echo "no '$1'"; kill -TERM $pid; wait $pid; exit 3; fi
    sleep 0.1
  done
}
wait_for "screenshot of tick $won"
xdotool mousemove --window "$win" "$x" "$y" click 1
wait_for "Von Ingame!"
n=0
while kill -0 $pid 2>/dev/null; do
  n=$((n + 1)); if [ $n -gt 60 ]; then echo "the game did not end"; kill -TERM $pid; break; fi
  xdotool key Escape
  sleep 1
done
wait $pid
)";

// What the slot and the title keep, as a later launch reads them.
std::string keptState(const std::string& settings) {
    eng::Settings s;
    if (!s.open(settings)) return "no settings file";
    std::string out;
    for (const char* key : {"AtempLevel", "AtempPoints", "AtempCoins", "AtempLifes", "AtempState", "AtempZapfen",
                            "AtempAllGold", "currentLevel", "currentSlot", "AWorldState", "ALevelState"})
        out += std::string(key) + "=" + std::to_string(s.getInt(key, -1)) + " ";
    out += "AGoldtoepfe=" + s.getString("AGoldtoepfe", "") + " ";
    out += std::string("SlotStart=") + (s.getBool("SlotStart", true) ? "1" : "0") + " ";
    out += std::string("inGame=") + (s.getBool("inGame", true) ? "1" : "0");
    return out;
}

TEST(DesktopWindow, TheFirstLaunchsRoadToLevelOneWonPlaysAgainInTheWindowAndTheKeysTakeItHome) {
    if (!have("xvfb-run") || !have("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    const std::string dir = ::testing::TempDir();
    const std::string headless = dir + "window_level_headless.db";
    const std::string settings = dir + "window_level.db";
    const std::string input = dir + "window_level.txt";
    const std::string shot = dir + "window_level_won.png";
    const std::string log = dir + "window_level.log";
    const std::string supp = dir + "window_level.supp";
    std::remove(shot.c_str());

    // The road headlessly, recorded: the title, slot 1, the first comic,
    // world 1's door, level 1's door, its controls tutorial and its route.
    ASSERT_TRUE(promotionSeen(headless));
    ASSERT_TRUE(promotionSeen(settings));
    uint64_t wonTick = 0;
    eng::Vec2 mapButton;
    std::string expected;
    {
        eng::Settings::shared().close();
        // The random numbers and the program's counters as the window's launch has them.
        eng::seedRandom(1);
        GameScene::airSlideCounter = 0;
        GameScene::wallFogFrames = 0;
        GameScene::animationStep = 0;
        gameGUI::levelEndCount = 0;
        road::Game game;
        road::Config config;
        config.assetDir = MB_ASSET_DIR;
        config.settingsFile = headless;
        config.record = true;
        ASSERT_TRUE(game.launch(config)) << game.error();
        road::LevelResult won;
        ASSERT_TRUE(game.tapToStart() && game.startSlot(1) && game.closeComic() && game.openWorld(1) &&
                    game.openLevel(1) && game.playLevel(won))
            << game.error();
        wonTick = game.ticks();
        mapButton = road::centreOf(GameScene::sharedInstance()->gui->mapItem);
        std::ofstream(input) << game.recordedScript();
        ASSERT_TRUE(game.toMap() && game.backToWorldMap() && game.backToTitle()) << game.error();
        game.shutdown();
        eng::purgeAssetCaches();
        eng::Settings::shared().close();
        eng::FileUtils::shared().setAssetRoot(".");
        eng::FileUtils::shared().setSizeFolder("");
        expected = keptState(headless);
    }

    // The same in the window; the mouse's points count from the top left.
    std::ofstream(dir + "window_level.sh") << kLevelDriver;
    std::ofstream(supp) << "leak:libdbus-1.so\n";
    const auto arg = [](const std::string& s) { return " '" + s + "'"; };
    const std::string cmd = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions='" + supp +
                            "':print_suppressions=0 timeout 200 xvfb-run -a -s '-screen 0 1024x768x24' sh" +
                            arg(dir + "window_level.sh") + arg(MB_DESKTOP_HOST) + arg(MB_ASSET_DIR) + arg(settings) +
                            arg(log) + arg(input) + arg(std::to_string(wonTick)) + arg(shot) +
                            arg(std::to_string(int(mapButton.x))) + arg(std::to_string(int(320.f - mapButton.y))) +
                            " > '" + dir + "window_level.out' 2>&1";
    const int status = std::system(cmd.c_str());
    std::string text, out;
    if (auto f = eng::FileUtils::readPath(log)) text.assign(f.value().begin(), f.value().end());
    if (auto f = eng::FileUtils::readPath(dir + "window_level.out")) out.assign(f.value().begin(), f.value().end());
    ASSERT_TRUE(WIFEXITED(status)) << out << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the game ended by the back key on the title\n" << out << text;
    EXPECT_NE(text.find("screenshot of tick " + std::to_string(wonTick)), std::string::npos) << out << text;

    const std::string kept = keptState(settings);
    EXPECT_EQ(kept, expected) << "the window's road keeps what the headless road kept";
    EXPECT_NE(kept.find("AtempLevel=2 "), std::string::npos) << kept;
    EXPECT_NE(kept.find("SlotStart=0 "), std::string::npos) << "the title took the map's request\n" << kept;
    EXPECT_EQ(text.find("missing"), std::string::npos) << text;
}

}  // namespace
