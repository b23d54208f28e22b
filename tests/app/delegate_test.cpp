/*
 * Checks how AppDelegate changes shared state: the director and the music on a trip to the
 * background and back, and the played time in the settings. The director, store and audio player
 * outlive a single case, so the first test resets what a case may leave behind and drops the
 * recording backend at the end.
 */
#include <gtest/gtest.h>

#include <climits>

#include "app/app_delegate.h"
#include "app_fixture.h"
#include "eng/audio_player.h"
#include "eng/director.h"

TEST_F(AppTest, BackgroundAndForegroundPauseTheDirectorAndTheMusicOnlyOutsideALevel) {
    struct Case {
        const char* name;
        bool writeInGame;
        bool inGame;
        std::vector<std::string> music;
    };
    const Case cases[] = {
        {"title menu or map", true, false, {"pauseMusic", "resumeMusic"}},
        {"never written", false, false, {"pauseMusic", "resumeMusic"}},
        // No overlay is live: the level has nothing to pause, and the music
        // stays as it is until the pause menu's resume.
        {"in a level", true, true, {}},
    };
    eng::RecordingAudioBackend& audio = eng::AudioPlayer::shared().useRecordingBackend();
    for (const Case& c : cases) {
        eng::Director::reset();
        // Without this the first case's inGame would still be there for "never written".
        eng::Settings::shared().close();
        if (c.writeInGame) eng::Settings::shared().setBool("inGame", c.inGame);
        audio.clear();
        AppDelegate app;

        app.applicationDidEnterBackground();
        EXPECT_TRUE(eng::Director::instance().isPaused()) << c.name;
        app.applicationWillEnterForeground();
        EXPECT_FALSE(eng::Director::instance().isPaused()) << c.name;
        EXPECT_EQ(audio.lines(), c.music) << c.name;
    }
    eng::AudioPlayer::shared().setBackend(nullptr);
    eng::Director::reset();
}

TEST_F(AppTest, PlayedTimeCountsUpWithoutAFlush) {
    AppDelegate app;
    app.timeCount();
    app.timeCount();
    EXPECT_EQ(eng::Settings::shared().getInt("playedTime", 0), 2);
    // Two counts write the same key, so one entry is pending, and it is still there because
    // nothing flushed it.
    EXPECT_EQ(eng::Settings::shared().pendingCount(), 1u);
    // A saved counter at the limit stays there.
    eng::Settings::shared().setInt("playedTime", INT_MAX);
    // One more than INT_MAX does not fit an int.
    app.timeCount();
    EXPECT_EQ(eng::Settings::shared().getInt("playedTime", 0), INT_MAX);
}
