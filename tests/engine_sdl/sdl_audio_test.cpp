/*
 * Runs the audio player on the real SDL mixer with a dummy output device, using a generated tone
 * and a broken file in a temporary directory. Sounds are started and stopped through the player,
 * and the results are read from the backend and from SDL_mixer itself. Because only one mixer can
 * be open at a time, each test must close its own before the next one starts.
 */
#include "eng/sdl_audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "eng/audio_player.h"
#include "eng/log.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A mono 16-bit PCM tone.
void writeWav(const std::string& path, double seconds) {
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    std::string data;
    for (uint32_t i = 0; i < samples; ++i) {
        const auto v = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * i / rate));
        // WAV samples are little-endian, so the low byte goes first.
        data.push_back(static_cast<char>(v & 0xff));
        data.push_back(static_cast<char>((v >> 8) & 0xff));
    }
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::ofstream out(path, std::ios::binary);
    // The RIFF size counts all that follows it: 4 bytes for "WAVE", 24 for the format chunk, 8 for
    // the data header, 36 in all, plus the samples. A frame is one 16-bit sample, hence 2 bytes
    // per frame and rate * 2 bytes per second.
    out << "RIFF" << u32(36 + static_cast<uint32_t>(data.size())) << "WAVE"
        << "fmt " << u32(16) << u16(1) << u16(1) << u32(rate) << u32(rate * 2) << u16(2) << u16(16) << "data"
        << u32(static_cast<uint32_t>(data.size())) << data;
}

struct SdlAudio : ::testing::Test {
    fs::path dir;
    LogCapture logs;
    AudioPlayer player;

    void SetUp() override {
        // The final 0 keeps a driver already chosen in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // mkdtemp replaces the X's in place, so it needs a writable string.
        std::string tmpl = (fs::temp_directory_path() / "mb-audio-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        // Three seconds, long enough that a sound played once does not run out in the middle of a
        // test.
        writeWav((dir / "Beep.wav").string(), 3.0);
        std::ofstream(dir / "Broken.ogg") << "OggS but not really";
        resetLogOnce();
        auto backend = SdlAudioBackend::open();
        ASSERT_TRUE(backend);
        // The raw pointer is taken before the player gets the backend and is valid only until
        // TearDown removes it.
        sdl = backend.get();
        player.setBackend(std::move(backend));
        player.setPathResolver([this](const std::string& f) { return (dir / f).string(); });
    }
    void TearDown() override {
        player.setBackend(nullptr);  // closes the mixer
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    SdlAudioBackend* sdl = nullptr;
};

}  // namespace

TEST_F(SdlAudio, PlaysAGeneratedWavAsEffectAndAsMusic) {
    player.preloadEffect("Beep.wav");
    player.setEffectsVolume(0.5f);
    const unsigned a = player.playEffect("Beep.wav", true);
    const unsigned b = player.playEffect("Beep.wav");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(sdl->playingEffects(), 2);
    // Passing -1 to these mixer calls only asks: the first gives the number of channels, the
    // second the volume of a channel. The result is in channel order.
    auto playingVolumes = [] {
        std::vector<int> out;
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) {
            if (Mix_Playing(ch)) out.push_back(Mix_Volume(ch, -1));
        }
        return out;
    };
    // The mixer's full volume is 128, so 0.5 gives 64.
    EXPECT_EQ(playingVolumes(), (std::vector<int>{64, 64}));
    player.setEffectsVolume(1);  // what plays keeps the volume it started at
    const unsigned c = player.playEffect("Beep.wav");
    EXPECT_EQ(playingVolumes(), (std::vector<int>{64, 64, 128}));
    player.stopEffect(c);
    player.stopEffect(a);
    EXPECT_EQ(sdl->playingEffects(), 1);
    player.stopEffect(a);  // a stopped id stops nothing else
    EXPECT_EQ(sdl->playingEffects(), 1);
    player.unloadEffect("Beep.wav");  // halts what plays it
    EXPECT_EQ(sdl->playingEffects(), 0);
    EXPECT_NE(player.playEffect("Beep.wav"), 0u);  // not preloaded: loads and plays
    player.stopAllEffects();
    EXPECT_EQ(sdl->playingEffects(), 0);

    player.setBackgroundMusicVolume(0.3f);
    player.playBackgroundMusic("Beep.wav", true);
    EXPECT_TRUE(player.isBackgroundMusicPlaying());
    // 0.3 * 128 is 38.4, cut to 38.
    EXPECT_EQ(Mix_VolumeMusic(-1), 38);
    player.setBackgroundMusicVolume(0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);  // the playing music follows at once
    player.pauseBackgroundMusic();
    EXPECT_FALSE(player.isBackgroundMusicPlaying());
    player.resumeBackgroundMusic();
    EXPECT_TRUE(player.isBackgroundMusicPlaying());
    player.stopBackgroundMusic();
    EXPECT_FALSE(player.isBackgroundMusicPlaying());
    EXPECT_TRUE(logs.lines().empty()) << logs.joined();
}

// Four attempts, one preload, two plays and one as music, leave a single log line between them. A
// play that fails returns 0, the id that stands for no sound.
TEST_F(SdlAudio, AMissingOrUndecodableFileIsLoggedOnceAndPlaysNothing) {
    for (const char* name : {"Missing.ogg", "Broken.ogg"}) {
        SCOPED_TRACE(name);
        logs.clear();
        player.preloadEffect(name);
        EXPECT_EQ(player.playEffect(name), 0u);
        EXPECT_EQ(player.playEffect(name), 0u);
        player.playBackgroundMusic(name, true);
        EXPECT_FALSE(player.isBackgroundMusicPlaying());
        EXPECT_EQ(sdl->playingEffects(), 0);
        ASSERT_EQ(logs.lines().size(), 1u) << logs.joined();
        EXPECT_TRUE(logs.contains(name)) << logs.joined();
    }
    // The game goes on.
    EXPECT_NE(player.playEffect("Beep.wav"), 0u);
}

TEST(SdlAudioOpen, OnlyOneMixerAtATime) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto first = SdlAudioBackend::open();
    ASSERT_TRUE(first);
    {
        // Captures the message of the refused second open, so that the count covers nothing else.
        LogCapture logs;
        EXPECT_FALSE(SdlAudioBackend::open());
        EXPECT_EQ(logs.lines().size(), 1u);
    }
    // Closing the first mixer is what makes the next open succeed.
    first.reset();
    EXPECT_TRUE(SdlAudioBackend::open());
}
