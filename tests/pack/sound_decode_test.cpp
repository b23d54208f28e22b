// Every sound and music file of the pack decodes with SDL2_mixer (the
// audio backend's library) to about the length the manifest gives.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "pack/manifest.h"
#include "pack_test_util.h"

namespace {

TEST(PackSounds, EverySoundAndTrackDecodesWithSdlMixer) {
    const pack::Manifest m = pack::loadManifest(pack_test::manifestPath());
    ASSERT_TRUE(m.ok()) << m.error;
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&freq, &format, &channels), 0);
    const double bytesPerSecond = double(freq) * channels * SDL_AUDIO_BITSIZE(format) / 8;

    int decoded = 0;
    for (const pack::Entry& e : m.entries) {
        if (e.kind != pack::Kind::Sound && e.kind != pack::Kind::Music) continue;
        SCOPED_TRACE(e.name);
        const bool music = e.kind == pack::Kind::Music;
        // The lengths the manifest's header gives when a line gives none.
        const double seconds = e.seconds > 0 ? e.seconds : music ? 4.0 : 0.25;
        const std::string path = pack_test::assetDir() + "/" + e.name;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        EXPECT_NEAR(chunk->alen / bytesPerSecond, seconds, 0.05 + 0.1 * seconds);
        Mix_FreeChunk(chunk);
        if (music) {
            Mix_Music* track = Mix_LoadMUS(path.c_str());
            ASSERT_NE(track, nullptr) << Mix_GetError();
            EXPECT_EQ(Mix_GetMusicType(track), MUS_MP3);
            Mix_FreeMusic(track);
        }
        ++decoded;
    }
    EXPECT_GT(decoded, 50);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
}

}  // namespace
