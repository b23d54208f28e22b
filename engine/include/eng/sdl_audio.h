// The desktop's sound: an audio backend on SDL2_mixer (OGG, WAV, MP3),
// built as the library engine_sdl. SDL_AUDIODRIVER picks the driver; with
// "dummy" it runs with no sound device (tests, CI).
#pragma once

#include <memory>
#include <string>

#include "eng/audio_player.h"

namespace eng {

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the audio device. Null when SDL's audio or the mixer cannot
    // start, or another SdlAudioBackend is open (logged): keep the silent
    // backend then.
    static std::unique_ptr<SdlAudioBackend> open();
    ~SdlAudioBackend() override;

    void attach(float effectsVolume, float musicVolume) override;
    bool preloadEffect(const std::string& name, const std::string& path) override;
    void unloadEffect(const std::string& name, const std::string& path) override;
    bool playEffect(unsigned id, const std::string& name, const std::string& path, bool loop,
                    float volume) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    bool playMusic(const std::string& name, const std::string& path, bool loop, float volume) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override;
    std::string lastError() const override;

    // Effects playing now (for tests and diagnostics).
    int playingEffects() const;

private:
    struct Impl;
    explicit SdlAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
