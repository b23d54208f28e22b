/*
 * Plays effects and music through SDL_mixer, for at most one open backend at a time. Opening
 * claims a process-wide flag, then starts SDL audio, the decoders and the device; the destructor
 * stops all sound, frees it and closes them in reverse order. An effect is decoded once per path,
 * kept in a cache and played on a free mixer channel, and the id noted for that channel is how it
 * is stopped later. Music is a single stream, replaced on each play.
 */
#include "eng/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "eng/log.h"

namespace eng {
namespace {

constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 128;

// The mixer's channels and device belong to the process, so a second backend would halt and close
// the first one's sounds.
std::atomic<bool> g_open{false};

int mixVolume(float v) {
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

// Opens the file first, so a missing one is reported as such.
SDL_RWops* openFile(const std::string& path, std::string& error) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) error = SDL_GetError();
    return rw;
}

}  // namespace

struct SdlAudioBackend::Impl {
    std::unordered_map<std::string, Mix_Chunk*> chunks;  // by path, kept until unloaded
    std::vector<unsigned> channelIds;                    // effect id last started on each channel
    Mix_Music* music = nullptr;
    std::string error;

    // The decoded sound for a path, or null with `error` set. A failure is not cached, so the next
    // call tries the file again.
    Mix_Chunk* chunk(const std::string& path) {
        auto it = chunks.find(path);
        if (it != chunks.end()) return it->second;
        SDL_RWops* rw = openFile(path, error);
        if (!rw) return nullptr;
        // The 1 hands `rw` to the mixer, which closes it on failure too.
        Mix_Chunk* c = Mix_LoadWAV_RW(rw, 1);
        if (!c) {
            error = Mix_GetError();
            return nullptr;
        }
        chunks.emplace(path, c);
        return c;
    }

    // A channel that is not playing; only this thread starts channels, so it
    // stays free until we use it (which lets its volume be set first).
    int freeChannel() {
        const int count = static_cast<int>(channelIds.size());
        for (int ch = 0; ch < count; ++ch) {
            if (!Mix_Playing(ch)) return ch;
        }
        if (count >= kMaxChannels) return -1;
        // The pool doubles from 32 to 64 to 128. The old count is the index of the first new
        // channel, so that one is returned.
        const int grown = Mix_AllocateChannels(std::min(count * 2, kMaxChannels));
        channelIds.resize(static_cast<size_t>(grown), 0);
        return grown > count ? count : -1;
    }
};

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
    // Tests and sets in one step, so two callers cannot both get through. Each failure below must
    // put the flag back.
    if (g_open.exchange(true)) {
        log("audio: the SDL mixer is already open");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: SDL audio unavailable: %s", SDL_GetError());
        g_open = false;
        return nullptr;
    }
    const int wanted = MIX_INIT_OGG | MIX_INIT_MP3;
    const int got = Mix_Init(wanted);
    // Not fatal: formats whose decoder did load still play.
    if ((got & wanted) != wanted) log("audio: some decoders are missing: %s", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: cannot open the audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_open = false;
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->channelIds.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::move(impl)));
}

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlAudioBackend::~SdlAudioBackend() {
    // Playback stops before the chunks are freed, and they are freed while the mixer is still
    // open.
    Mix_HaltChannel(-1);
    stopMusic();
    for (auto& [path, chunk] : impl_->chunks) Mix_FreeChunk(chunk);
    impl_->chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

void SdlAudioBackend::attach(float, float musicVolume) {
    Mix_VolumeMusic(mixVolume(musicVolume));
}

bool SdlAudioBackend::preloadEffect(const std::string&, const std::string& path) {
    return impl_->chunk(path) != nullptr;
}

void SdlAudioBackend::unloadEffect(const std::string&, const std::string& path) {
    auto it = impl_->chunks.find(path);
    if (it == impl_->chunks.end()) return;
    Mix_FreeChunk(it->second);  // halts the channels that play it
    impl_->chunks.erase(it);
}

// False means the sound could not be loaded. An effect dropped for want of a channel still returns
// true.
bool SdlAudioBackend::playEffect(unsigned id, const std::string&, const std::string& path, bool loop,
                                 float volume) {
    Mix_Chunk* c = impl_->chunk(path);
    if (!c) return false;
    const int ch = impl_->freeChannel();
    if (ch < 0) {
        logOnce("audio channels", "audio: all %d channels busy; effects are dropped", kMaxChannels);
        return true;  // not the file's fault
    }
    // A channel keeps the volume of its previous effect, so it is set before the start.
    Mix_Volume(ch, mixVolume(volume));
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) {
        logOnce("audio channel " + path, "audio: cannot start %s: %s", path.c_str(), Mix_GetError());
        return true;
    }
    impl_->channelIds[static_cast<size_t>(ch)] = id;
    return true;
}

void SdlAudioBackend::stopEffect(unsigned id) {
    for (size_t ch = 0; ch < impl_->channelIds.size(); ++ch) {
        if (impl_->channelIds[ch] != id) continue;
        impl_->channelIds[ch] = 0;
        // An effect that ended by itself leaves its id behind until the channel is used again,
        // hence the test.
        if (Mix_Playing(static_cast<int>(ch))) Mix_HaltChannel(static_cast<int>(ch));
    }
}

void SdlAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    std::fill(impl_->channelIds.begin(), impl_->channelIds.end(), 0);
}

void SdlAudioBackend::setEffectsVolume(float) {}  // effects keep the volume they started with

bool SdlAudioBackend::playMusic(const std::string&, const std::string& path, bool loop, float volume) {
    // The old music ends even if the new file then fails to load.
    stopMusic();
    SDL_RWops* rw = openFile(path, impl_->error);
    if (!rw) return false;
    Mix_Music* m = Mix_LoadMUS_RW(rw, 1);
    if (!m) {
        impl_->error = Mix_GetError();
        return false;
    }
    Mix_VolumeMusic(mixVolume(volume));
    // Music counts plays, so 1 is once, whereas an effect counts extra repeats, so 0 is once; -1
    // is endless for both.
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
        impl_->error = Mix_GetError();
        Mix_FreeMusic(m);
        return false;
    }
    impl_->music = m;
    return true;
}

void SdlAudioBackend::stopMusic() {
    if (!impl_->music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(impl_->music);
    impl_->music = nullptr;
}

void SdlAudioBackend::pauseMusic() {
    if (impl_->music) Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    if (impl_->music) Mix_ResumeMusic();
}

void SdlAudioBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixVolume(volume));
}

bool SdlAudioBackend::isMusicPlaying() const {
    // Paused music still counts as playing for the mixer, so the pause is tested separately.
    return impl_->music && Mix_PlayingMusic() && !Mix_PausedMusic();
}

std::string SdlAudioBackend::lastError() const {
    return impl_->error;
}

int SdlAudioBackend::playingEffects() const {
    return Mix_Playing(-1);
}

}  // namespace eng
