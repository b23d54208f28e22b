// The desktop host in a real window under Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "eng/file_utils.h"
#include "eng/png.h"

namespace {

bool haveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

TEST(DesktopWindow, ShowsTheGameUnderXvfb) {
    if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string dir = ::testing::TempDir();
    const std::string shot = dir + "desktop_window_shot.png";
    std::remove(shot.c_str());
    // SDL 2.26 leaves libdbus's own allocations behind at SDL_Quit (it never
    // calls dbus_shutdown); that is theirs, not the host's.
    const std::string supp = dir + "desktop_window.supp";
    {
        std::ofstream(supp) << "leak:libdbus-1.so\n";
    }
    // A real X display for SDL: not the offscreen driver the other tests use.
    const std::string cmd = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions='" + supp +
                            "':print_suppressions=0 timeout 120 xvfb-run -a -s '-screen 0 1024x768x24' '" +
                            std::string(MB_DESKTOP_HOST) + "' --size 480x320 --ticks 30 --screenshot 20='" + shot +
                            "' --settings '" + dir + "desktop_window.db' > '" + dir + "desktop_window.log' 2>&1";
    const int status = std::system(cmd.c_str());
    std::string log;
    if (auto f = eng::FileUtils::readPath(dir + "desktop_window.log")) log.assign(f.value().begin(), f.value().end());
    ASSERT_TRUE(WIFEXITED(status)) << log;
    ASSERT_EQ(WEXITSTATUS(status), 0) << log;
    EXPECT_NE(log.find("screenshot of tick 20: " + shot), std::string::npos) << log;

    const eng::LoadResult<eng::Bytes> file = eng::FileUtils::readPath(shot);
    ASSERT_TRUE(file.ok()) << file.error() << "\n" << log;
    const eng::LoadResult<eng::Image> img = eng::decodePng(file.value().data(), file.value().size(), shot);
    ASSERT_TRUE(img.ok()) << img.error();
    EXPECT_EQ(img.value().width, 480);
    EXPECT_EQ(img.value().height, 320);
    // Not blank: the frame holds more than one colour, and not only black.
    std::set<uint32_t> colours;
    const std::vector<uint8_t>& px = img.value().rgba;
    for (size_t i = 0; i + 3 < px.size(); i += 4 * 7)
        colours.insert(uint32_t(px[i]) << 16 | uint32_t(px[i + 1]) << 8 | px[i + 2]);
    EXPECT_GT(colours.size(), 1u);
}

}  // namespace
