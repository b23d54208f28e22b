/*
 * Tests the command lines of the headless runner and the desktop host, then runs a small scene
 * through runHeadless and through GameHost directly. TestApp builds the scene, its FingerLayer
 * writes down each touch and back key through g_record, and the Runner fixture points g_record at
 * a fresh record for each test. Results are read from that record, from the runner's printed
 * output and from pixels. The engine's singletons outlive a test, so whatever a test sets on them
 * has to be put back before the next one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "eng/audio_player.h"
#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/gl_view.h"
#include "eng/layer.h"
#include "eng/log.h"
#include "eng/notification_center.h"
#include "eng/png.h"
#include "eng/scene.h"
#include "platform/desktop_options.h"
#include "platform/headless_gl.h"
#include "platform/headless_runner.h"

namespace {

// Replaces a file of the same name left by an earlier case or run. A folder within name must
// already exist, since ofstream creates none. TempDir() ends with a separator, so name is simply
// appended.
std::string writeFile(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

TEST(RunnerArgs, OptionsAndTheirErrors) {
    mb::RunnerOptions o;
    std::string err;
    ASSERT_TRUE(mb::parseRunnerArgs({"--size", "480x320", "--assets", "a", "--settings", "s.db", "--ticks", "30",
                                     "--input", "in.txt", "--screenshot", "5", "--screenshot", "30=x.png",
                                     "--shot-dir", "d"},
                                    o, err))
        << err;
    EXPECT_EQ(o.width, 480);
    EXPECT_EQ(o.height, 320);
    EXPECT_EQ(o.assetDir, "a");
    EXPECT_EQ(o.settingsFile, "s.db");
    EXPECT_EQ(o.ticks, 30);
    EXPECT_EQ(o.inputScript, "in.txt");
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].tick, 5);
    // A bare TICK is accepted and leaves the path empty; only TICK=FILE fills it.
    EXPECT_EQ(o.screenshots[0].path, "");
    EXPECT_EQ(o.screenshots[1].path, "x.png");
    EXPECT_EQ(o.shotDir, "d");

    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Besides plain nonsense, the table covers near misses: 10x10 is below the 16x16 minimum,
    // 480x320x2 has a valid size followed by a rest, and "4=" has a tick but an empty file name.
    const Case bad[] = {
        {{"--size", "480"}, "--size wants WxH from 16x16 to 8192x8192, got '480'"},
        {{"--size", "10x10"}, "--size wants WxH from 16x16 to 8192x8192, got '10x10'"},
        {{"--size", "480x320x2"}, "--size wants WxH from 16x16 to 8192x8192, got '480x320x2'"},
        {{"--ticks", "0"}, "--ticks wants a whole number from 1 on, got '0'"},
        {{"--ticks", "ten"}, "--ticks wants a whole number from 1 on, got 'ten'"},
        {{"--screenshot", "=a.png"}, "--screenshot wants TICK or TICK=FILE with TICK from 1 on, got '=a.png'"},
        {{"--screenshot", "4="}, "--screenshot wants TICK or TICK=FILE with TICK from 1 on, got '4='"},
        {{"--input"}, "--input needs a value"},
        {{"--fast"}, "unknown option '--fast'"},
    };
    for (const Case& c : bad) {
        mb::RunnerOptions x;
        EXPECT_FALSE(mb::parseRunnerArgs(c.args, x, err));
        EXPECT_EQ(err, c.error);
    }
}

TEST(DesktopArgs, OptionsAndTheirErrors) {
    mb::DesktopOptions o;
    std::string err;
    EXPECT_EQ(o.width, 960);
    EXPECT_EQ(o.height, 640);
    ASSERT_TRUE(mb::parseDesktopArgs({"--size", "1280x720", "--fullscreen", "--assets", "a", "--settings", "s",
                                      "--ticks", "9", "--screenshot", "9=x.png"},
                                     o, err))
        << err;
    EXPECT_EQ(o.width, 1280);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.quitAfterTicks, 9);
    ASSERT_EQ(o.screenshots.size(), 1u);
    EXPECT_EQ(o.screenshots[0].second, "x.png");
    // Unlike the headless runner, the desktop host refuses a tick without a file name. o is reused
    // from here on, so options from the earlier successful parse may still be set in it.
    EXPECT_FALSE(mb::parseDesktopArgs({"--screenshot", "9"}, o, err));
    EXPECT_EQ(err, "--screenshot wants TICK=FILE with TICK from 1 on, got '9'");
    EXPECT_FALSE(o.seeded);
    ASSERT_TRUE(mb::parseDesktopArgs({"--input", "road.txt", "--seed", "0"}, o, err)) << err;
    EXPECT_EQ(o.inputScript, "road.txt");
    // 0 is a valid seed, so the flag, not the value, tells whether a seed was given.
    EXPECT_TRUE(o.seeded);
    EXPECT_EQ(o.seed, 0);
    EXPECT_FALSE(mb::parseDesktopArgs({"--seed", "-1"}, o, err));
    EXPECT_EQ(err, "--seed wants a whole number from 0, got '-1'");
    EXPECT_FALSE(mb::parseDesktopArgs({"--size", "big"}, o, err));
    EXPECT_FALSE(mb::parseDesktopArgs({"-x"}, o, err));
    EXPECT_EQ(err, "unknown option '-x'");
}

// A small scene that records what reaches it and draws a marker under the
// last finger.
struct Record {
    std::vector<std::string> lines;
};
// The app and its layer are created deep inside a run, by a factory that takes no arguments, so
// they reach the test's record through this pointer. It owns nothing and is null outside a Runner
// test, and the callbacks use it unchecked.
Record* g_record = nullptr;

class FingerLayer : public eng::Layer {
public:
    static eng::Ptr<FingerLayer> create() {
        eng::Ptr<FingerLayer> l(new FingerLayer);
        l->init();
        return l;
    }
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        setKeypadEnabled(true);
        // Hidden until the first touch places it, so a frame drawn earlier shows only the
        // backdrop.
        marker_ = eng::LayerColor::create({0, 255, 0, 255}, 10, 10);
        marker_->setVisible(false);
        addChild(marker_);
        return true;
    }
    // Adds one line per touch, led by the number of ticks run so far: "1 down 1 100 50" is finger
    // 1 at (100, 50) after one tick. %g prints whole coordinates without decimals, which the
    // expected strings rely on.
    void note(const char* what, const eng::TouchSet& t) {
        for (const eng::Touch* touch : t)
            g_record->lines.push_back(eng::format("%llu %s %d %g %g",
                                                  (unsigned long long)eng::Director::instance().tickCount(), what,
                                                  touch->id, touch->location.x, touch->location.y));
    }
    void touchesBegan(const eng::TouchSet& t) override {
        note("down", t);
        place(t);
    }
    void touchesMoved(const eng::TouchSet& t) override {
        note("move", t);
        place(t);
    }
    void touchesEnded(const eng::TouchSet& t) override { note("up", t); }
    // Ends the game as well as recording the key, so a script's back event can stop a run before
    // its last tick.
    void keyBackClicked() override {
        g_record->lines.push_back(eng::format("%llu back", (unsigned long long)eng::Director::instance().tickCount()));
        eng::Director::instance().end();
    }

private:
    // Half the marker's 10x10 size is taken off so that the finger's point lies inside it and not
    // on its corner. t must hold at least one touch. An up does not come here, so the marker stays
    // where the last down or move put it.
    void place(const eng::TouchSet& t) {
        marker_->setVisible(true);
        marker_->setPosition(t.back()->location - eng::Vec2(5, 5));
    }
    eng::Ptr<eng::LayerColor> marker_;
};

class TestApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override {
        eng::Director& d = eng::Director::instance();
        d.setGLView(eng::GLView::shared());
        eng::Ptr<eng::Scene> scene = eng::Scene::create();
        // The blue backdrop goes in before the finger layer so that the green marker is drawn over
        // it. The pixel checks look for exactly these two colours.
        scene->addChild(eng::LayerColor::create({0, 0, 128, 255}));
        scene->addChild(FingerLayer::create());
        d.runWithScene(scene.get());
        return true;
    }
    // Nothing in this class pauses the Director, so the expected "paused=1" shows that the pause
    // is already in force when this is called. The resume in applicationWillEnterForeground lifts
    // it.
    void applicationDidEnterBackground() override {
        g_record->lines.push_back(eng::format("background paused=%d", eng::Director::instance().isPaused()));
    }
    void applicationWillEnterForeground() override {
        eng::Director::instance().resume();
        g_record->lines.push_back("foreground");
    }
};

class Runner : public ::testing::Test {
protected:
    void SetUp() override { g_record = &record; }
    void TearDown() override {
        // The Director is shared by the whole process; without the reset, the next test would
        // start with what this run left in it.
        eng::Director::reset();
        g_record = nullptr;
    }
    // Plays one whole run with a new TestApp and returns the runner's status: 0 for a run that
    // went through, 2 for options or a script it refuses. output is replaced on each call, so
    // check it before the next run.
    int run(mb::RunnerOptions o) {
        std::ostringstream out;
        const int status = mb::runHeadless(o, [] { return std::make_unique<TestApp>(); }, out);
        output = out.str();
        return status;
    }
    Record record;
    std::string output;
};

TEST_F(Runner, ScriptDrivesASceneAndScreenshotsShowIt) {
    mb::RunnerOptions o;
    o.width = 320;
    o.height = 240;
    o.ticks = 30;
    o.inputScript = writeFile("runner_script.txt",
                              "# finger 1 slides right, lifts; then pause, resume and back\n"
                              "at 2 down 1 100 50\n"
                              "at 4 move 1 200 60\n"
                              "at 6 up 1\n"
                              "at 7 pause\n"
                              "at 8 resume\n"
                              "at 10 back\n");
    const std::string shot = ::testing::TempDir() + "runner_tick5.png";
    // Tick 5 lies between the move (before tick 4) and the up (before tick 6), so the marker
    // stands at (200, 60). Tick 20 is within the 30 ticks asked for, but back ends the game at 10,
    // which leaves that shot to be reported as not taken.
    o.screenshots.push_back({5, shot});
    o.screenshots.push_back({20, ::testing::TempDir() + "runner_tick20.png"});
    ASSERT_EQ(run(o), 0) << output;

    // Events of tick T arrive before tick T runs (after T - 1 ticks).
    const std::vector<std::string> want = {"1 down 1 100 50", "3 move 1 200 60", "5 up 1 200 60",
                                           "background paused=1", "foreground", "9 back"};
    // The script's up names no position, yet the record has "5 up 1 200 60": the finger's last
    // position is filled in.
    EXPECT_EQ(record.lines, want);
    EXPECT_NE(output.find("screenshot of tick 5: " + shot), std::string::npos) << output;
    EXPECT_NE(output.find("the game ended at tick 10"), std::string::npos) << output;
    EXPECT_NE(output.find("no screenshot of tick 20: the game had ended"), std::string::npos) << output;

    const eng::LoadResult<eng::Bytes> file = eng::FileUtils::readPath(shot);
    ASSERT_TRUE(file.ok()) << file.error();
    const eng::LoadResult<eng::Image> img = eng::decodePng(file.value().data(), file.value().size(), shot);
    ASSERT_TRUE(img.ok()) << img.error();
    auto at = [&](int x, int y) {  // bottom-left origin
        // Image rows run from the top, so y is flipped. For (200, 60) the row is 239 - 60 = 179,
        // the pixel 179 * 320 + 200 = 57480, and its four bytes start at 229920.
        const uint8_t* p = &img.value().rgba[(size_t(240 - 1 - y) * 320 + size_t(x)) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(200, 60), (std::vector<int>{0, 255, 0}));  // the marker followed the finger
    // The finger went down here first; the backdrop's colour shows that the marker moved away and
    // left no trace.
    EXPECT_EQ(at(100, 50), (std::vector<int>{0, 0, 128}));
}

TEST_F(Runner, BadScriptOrShotStopsBeforeTheGameStarts) {
    struct Case {
        std::string script;
        std::string error;
    };
    // The first script fails in parsing. The other two parse well and fail only against the run's
    // options: y 300 in a window 240 high, and tick 31 in a run of 30.
    const Case cases[] = {
        {"at 2 down 1 10 10\nat 3 wiggle 1\n", "runner_bad.txt:2: unknown event 'wiggle'"},
        {"at 2 down 1 10 300\n", "runner_bad.txt:1: (10, 300) lies outside the 320x240 window"},
        {"at 31 back\n", "runner_bad.txt:1: tick 31 is after the last tick (30)"},
    };
    for (const Case& c : cases) {
        mb::RunnerOptions o;
        o.width = 320;
        o.height = 240;
        o.ticks = 30;
        o.inputScript = writeFile("runner_bad.txt", c.script);
        EXPECT_EQ(run(o), 2);
        EXPECT_NE(output.find(c.error), std::string::npos) << output;
        // The first script's opening line is a valid down, so an empty record shows that no event
        // is delivered before the whole script has been accepted.
        EXPECT_TRUE(record.lines.empty());
    }
    // A script that cannot be read stops the run as a missing one does.
    for (const std::string& unreadable : {::testing::TempDir(), ::testing::TempDir() + "runner_missing.txt"}) {
        mb::RunnerOptions o;
        o.ticks = 10;
        o.inputScript = unreadable;
        EXPECT_EQ(run(o), 2) << unreadable;
        // Only the start of the message is compared, because the reason differs: the first path is
        // a folder, the second does not exist.
        EXPECT_NE(output.find("error: " + unreadable + ": "), std::string::npos) << output;
        EXPECT_TRUE(record.lines.empty());
    }
    mb::RunnerOptions o;
    o.ticks = 10;
    // The empty path is what a bare TICK gives. The tick alone, one past the last, has to stop the
    // run.
    o.screenshots.push_back({11, {}});
    EXPECT_EQ(run(o), 2);
    EXPECT_NE(output.find("screenshot at tick 11 is after the last tick (10)"), std::string::npos) << output;
}

TEST_F(Runner, WithoutScreenshotOptionsTheLastTickIsShotAndNamed) {
    mb::RunnerOptions o;
    o.width = 64;
    o.height = 48;
    o.ticks = 3;
    o.shotDir = ::testing::TempDir();
    ASSERT_EQ(run(o), 0) << output;
    // With no path given, the name is made from shotDir and the tick shot, here the last of 3.
    const std::string path = ::testing::TempDir() + "mossburrow2-tick3.png";
    EXPECT_NE(output.find("screenshot of tick 3: " + path), std::string::npos) << output;
    EXPECT_TRUE(eng::FileUtils::readPath(path).ok());
}

TEST_F(Runner, HostRestoresAfterALostContextWithoutANewApplication) {
    // The host is driven by hand in this test, so the GL context is created here, before
    // rendererStart, and can be taken away in the middle.
    mb::HeadlessGl gl;
    ASSERT_TRUE(gl.create(320, 240)) << gl.error();
    mb::GameHost host;
    mb::HostConfig config;
    config.width = 320;
    config.height = 240;
    int made = 0;
    std::string error;
    // Counts its calls, so that made shows whether the second rendererStart built another
    // application.
    auto factory = [&] {
        ++made;
        return std::make_unique<TestApp>();
    };
    ASSERT_TRUE(host.rendererStart(config, factory, error)) << error;
    // Brings up the marker, so the frames compared later hold something that only the running
    // scene knows, not just the backdrop a new application would draw too.
    host.touchesBegan({{3, {40, 30}}});
    host.tick();
    host.draw();
    const std::vector<uint8_t> before = host.renderer().readFrame();

    int notices = 0;
    const int observer =
        eng::NotificationCenter::shared().addObserver("event_come_to_foreground", [&] { ++notices; });
    // GL objects go with their context, so the frame drawn after this has to come from resources
    // built anew.
    gl.destroy();
    ASSERT_TRUE(gl.create(320, 240)) << gl.error();
    ASSERT_TRUE(host.rendererStart(config, factory, error)) << error;  // the view is attached: restore only
    // The observer's lambda refers to the local notices, so it must be gone before the test
    // returns.
    eng::NotificationCenter::shared().removeObserver(observer);
    host.draw();
    // No tick runs between the two draws, so the scene is unchanged and the frames must match byte
    // for byte.
    EXPECT_EQ(host.renderer().readFrame(), before);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(notices, 1);
    host.shutdown();
}

TEST_F(Runner, TheHostFindsSoundsInTheAssetFolder) {
    const std::string dir = ::testing::TempDir() + "host_sounds";
    // The folder "27" stays empty and the sound lies beside it, so the lookup has to find the file
    // in the asset root even while "27" is the size folder. This call also makes the folder
    // writeFile needs.
    std::filesystem::create_directories(dir + "/27");
    writeFile("host_sounds/Beep.ogg", "not decoded here");
    mb::HeadlessGl gl;
    ASSERT_TRUE(gl.create(64, 48)) << gl.error();
    mb::GameHost host;
    mb::HostConfig config;
    config.width = 64;
    config.height = 48;
    config.assetDir = dir;
    std::string error;
    ASSERT_TRUE(host.start(config, [] { return std::make_unique<TestApp>(); }, error)) << error;
    eng::FileUtils::shared().setSizeFolder("27");
    // The recording backend keeps events instead of playing them, so the file's text content does
    // not matter.
    eng::RecordingAudioBackend& audio = eng::AudioPlayer::shared().useRecordingBackend();
    eng::AudioPlayer::shared().playEffect("Beep.ogg");
    eng::AudioPlayer::shared().playEffect("Missing.ogg");
    const std::vector<eng::AudioEvent> played = audio.events(eng::AudioEvent::Kind::PlayEffect);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].path, dir + "/Beep.ogg");
    // A sound that is not found still reaches the backend, under the name it was asked for.
    EXPECT_EQ(played[1].path, "Missing.ogg");
    host.shutdown();
    // These singletons are not covered by TearDown, so the test takes off the backend, the path
    // resolver, the size folder and the asset root itself. Otherwise later tests would look for
    // files in this test's folder.
    eng::AudioPlayer::shared().setBackend(nullptr);
    eng::AudioPlayer::shared().setPathResolver({});
    eng::FileUtils::shared().setSizeFolder("");
    eng::FileUtils::shared().setAssetRoot(".");
}

}  // namespace
