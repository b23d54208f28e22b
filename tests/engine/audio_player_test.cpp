/*
 * Runs AudioPlayer through its public calls and compares the outcome with exact expectations: the
 * lines and events of a recording backend, the log, one settings flag and the calls a fake Java VM
 * receives. Calls go into the player, which passes them to its current backend;
 * useRecordingBackend swaps that backend and returns the reference that is queried afterwards. The
 * settings and the log-once memory outlive a single test, so a test that depends on them sets or
 * resets them first.
 */
#include "eng/audio_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/jni_support.h"
#include "eng/log.h"
#include "eng/settings.h"
#include "fake_vm.h"

using namespace eng;

namespace {

using Lines = std::vector<std::string>;

}  // namespace

TEST(AudioPlayer, ConstructionAsksForTheDeviceModelAndWritesIsGalaxyS2False) {
    // Both the stored value and the fallback given to getBool are true, so a false result proves
    // that the constructor stored false; a missing key would fail the check as well.
    Settings::shared().setBool("isGalaxyS2", true);
    {
        AudioPlayer player;  // no VM: nothing is asked
        EXPECT_FALSE(Settings::shared().getBool("isGalaxyS2", true));
    }

    // Declared before the player and so destroyed after it, which keeps the fake VM in place for
    // the player's whole life. The class offers getDeviceModel alone; a lookup of another method
    // would leave an exception pending.
    FakeVm fake;
    fake.classes[jni::kEngineActivityClass] = {"getDeviceModel()Ljava/lang/String;"};
    fake.stringResult = u"GT-I9100";
    Settings::shared().setBool("isGalaxyS2", true);
    AudioPlayer player;
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(fake.calls[0].method,
              std::string(jni::kEngineActivityClass) + " getDeviceModel()Ljava/lang/String;");
    // The class reference and the returned string must both have been released by the time the
    // constructor ends.
    EXPECT_EQ(fake.live(), 0u);
    EXPECT_FALSE(Settings::shared().getBool("isGalaxyS2", true));  // even on that very model
    Settings::shared().close();
}

TEST(AudioPlayer, RecordsEveryCallInOrderWithTheVolumeInForce) {
    AudioPlayer player;
    RecordingAudioBackend& rec = player.useRecordingBackend();
    player.setPathResolver([](const std::string& f) { return "/assets/" + f; });

    player.preloadEffect("Button.ogg");
    player.setEffectsVolume(0);
    // Volume 0 does not suppress the play: the backend still gets it and an id comes back.
    const unsigned silent = player.playEffect("Button.ogg");  // switching off: silent click
    player.setEffectsVolume(1);
    const unsigned heard = player.playEffect("Button.ogg");
    const unsigned looped = player.playEffect("WallSlide.ogg", true);
    player.stopEffect(looped);
    player.stopAllEffects();
    player.setBackgroundMusicVolume(0.3f);
    player.playBackgroundMusic("Title.mp3", true);
    player.setBackgroundMusicVolume(0);  // the playing music goes quiet
    player.pauseBackgroundMusic();
    player.resumeBackgroundMusic();
    player.stopBackgroundMusic();
    player.unloadEffect("Button.ogg");
    // The range is 0 to 1, and the clamped value is what the backend sees: 1.5 is recorded as 1,
    // and -2 below as 0.
    player.setEffectsVolume(1.5f);  // clamped
    player.setBackgroundMusicVolume(-2);

    // The lines show the file name as passed in, not the resolved path. Volume changes are
    // recorded even when nothing plays, so "setMusicVolume 0.3" stands before the first playMusic.
    EXPECT_EQ(rec.lines(), (Lines{
                               "preloadEffect Button.ogg",
                               "setEffectsVolume 0",
                               "playEffect Button.ogg volume=0",
                               "setEffectsVolume 1",
                               "playEffect Button.ogg volume=1",
                               "playEffect WallSlide.ogg loop volume=1",
                               "stopEffect " + std::to_string(looped),
                               "stopAllEffects",
                               "setMusicVolume 0.3",
                               "playMusic Title.mp3 loop volume=0.3",
                               "setMusicVolume 0",
                               "pauseMusic",
                               "resumeMusic",
                               "stopMusic",
                               "unloadEffect Button.ogg",
                               "setEffectsVolume 1",
                               "setMusicVolume 0",
                           }));
    EXPECT_FLOAT_EQ(player.effectsVolume(), 1);
    EXPECT_FLOAT_EQ(player.backgroundMusicVolume(), 0);

    // Each event carries the volume of its kind, and the resolved path.
    const std::vector<AudioEvent> pauses = rec.events(AudioEvent::Kind::PauseMusic);
    // The music volume was set to 0 just before the pause while the effects volume stood at 1, so
    // a 0 here shows that the event took the volume of its own kind.
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_FLOAT_EQ(pauses[0].volume, 0);
    const std::vector<AudioEvent> plays = rec.events(AudioEvent::Kind::PlayEffect);
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].path, "/assets/Button.ogg");
    EXPECT_EQ(plays[0].file, "Button.ogg");
    EXPECT_NE(silent, 0u);
    // Two plays of the same file get different ids, so stopEffect can address a single one of
    // them.
    EXPECT_NE(silent, heard);
    EXPECT_NE(heard, looped);
    EXPECT_EQ(plays[2].id, looped);

    rec.clear();
    EXPECT_TRUE(rec.events().empty());
}

TEST(AudioPlayer, AMissingFileIsLoggedOncePerNameAndPlaysNothing) {
    // Without this reset, a name already logged earlier in the process would produce no line here
    // and the count below would be short.
    resetLogOnce();
    LogCapture logs;
    AudioPlayer player;
    RecordingAudioBackend& rec = player.useRecordingBackend();
    rec.setMissing("Gone.ogg");
    rec.setMissing("Gone.mp3");

    player.preloadEffect("Gone.ogg");
    EXPECT_EQ(player.playEffect("Gone.ogg"), 0u);
    EXPECT_EQ(player.playEffect("Gone.ogg", true), 0u);
    EXPECT_NE(player.playEffect("Jump.wav"), 0u);
    player.playBackgroundMusic("Title.mp3", true);
    player.playBackgroundMusic("Gone.mp3", true);  // the old music stops all the same
    EXPECT_FALSE(player.isBackgroundMusicPlaying());
    player.playBackgroundMusic("Gone.mp3");

    // Five uses of two missing names (three of Gone.ogg, two of Gone.mp3) leave one line for each
    // name, in order of first use.
    ASSERT_EQ(logs.lines().size(), 2u);
    EXPECT_NE(logs.lines()[0].find("Gone.ogg"), std::string::npos) << logs.lines()[0];
    EXPECT_NE(logs.lines()[1].find("Gone.mp3"), std::string::npos) << logs.lines()[1];
    // Index 0 is the preload. A failed play is still recorded, marked "missing".
    EXPECT_EQ(rec.lines()[1], "playEffect Gone.ogg volume=1 missing");
}

TEST(AudioPlayer, MusicStateFollowsPlayPauseResumeAndStopOnEveryBackend) {
    AudioPlayer player;  // the silent backend by default
    // The first round runs on the default backend; the last call in the body installs the
    // recording one for the second. The music is stopped before that swap, so both rounds start
    // with nothing playing.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "silent" : "recording");
        EXPECT_FALSE(player.isBackgroundMusicPlaying());
        player.resumeBackgroundMusic();  // nothing to resume
        EXPECT_FALSE(player.isBackgroundMusicPlaying());
        player.playBackgroundMusic("Level.mp3", true);
        EXPECT_TRUE(player.isBackgroundMusicPlaying());
        player.pauseBackgroundMusic();
        EXPECT_FALSE(player.isBackgroundMusicPlaying());
        player.resumeBackgroundMusic();
        EXPECT_TRUE(player.isBackgroundMusicPlaying());
        player.stopBackgroundMusic();
        EXPECT_FALSE(player.isBackgroundMusicPlaying());
        EXPECT_NE(player.playEffect("Jump.wav"), 0u);
        player.useRecordingBackend();
    }
}
