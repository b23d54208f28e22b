// The audio player: sound effects and one background music, by file name.
//
// The game names files ("Jump.wav", "Title.mp3"); a path resolver that the
// host sets turns a name into the path the backend opens (identity by
// default). A file that is missing or cannot be decoded is logged once per
// name and plays nothing; the game goes on.
//
// Volumes run from 0 to 1 (both start at 1). An effect plays at the effects
// volume in force when it starts and keeps it; the music volume applies at
// once to the music that is playing, as the music switches need.
//
// The sound comes from a backend: silent unless the host sets one (the SDL
// mixer on the desktop, see sdl_audio.h); tests set a RecordingAudioBackend.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// What actually makes the sound. `name` is the game's file name, `path` what
// the resolver made of it. Calls that return false could not open or decode
// the file; lastError() may then say why.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Called once when the backend is installed, with the volumes in force.
    virtual void attach(float effectsVolume, float musicVolume);

    virtual bool preloadEffect(const std::string& name, const std::string& path) = 0;
    virtual void unloadEffect(const std::string& name, const std::string& path) = 0;
    virtual bool playEffect(unsigned id, const std::string& name, const std::string& path, bool loop,
                            float volume) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;

    // A new music stops the old one first, even when the new one fails.
    virtual bool playMusic(const std::string& name, const std::string& path, bool loop, float volume) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    // Started and neither paused, stopped nor finished.
    virtual bool isMusicPlaying() const = 0;

    virtual std::string lastError() const { return {}; }
};

// Plays nothing, but keeps the music's state so isMusicPlaying answers as a
// real backend would (a non-looping music never ends here).
class SilentAudioBackend : public AudioBackend {
public:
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

protected:
    bool hasMusic_ = false;
    bool musicPaused_ = false;
};

// One call that reached the backend.
struct AudioEvent {
    enum class Kind {
        PreloadEffect,
        UnloadEffect,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        SetEffectsVolume,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SetMusicVolume,
    };
    Kind kind;
    std::string file;  // the game's name
    std::string path;  // the resolved path
    unsigned id = 0;   // the effect's id (play and stop)
    bool loop = false;
    float volume = 0;  // effects volume for effect calls, music volume for music calls
    bool ok = true;    // false: the file counted as missing

    // One line, e.g. "playEffect Button.ogg volume=0", "playMusic Title.mp3 loop volume=0.3",
    // "stopEffect 4", "setMusicVolume 0".
    std::string describe() const;
};

// For tests: keeps every call in order, each with the volume in force then.
class RecordingAudioBackend : public SilentAudioBackend {
public:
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
    std::string lastError() const override;

    const std::vector<AudioEvent>& events() const { return events_; }
    std::vector<AudioEvent> events(AudioEvent::Kind kind) const;
    // describe() of every event, in order.
    std::vector<std::string> lines() const;
    void clear() { events_.clear(); }

    // Makes a file name behave as missing: its preloads and plays fail.
    void setMissing(const std::string& name) { missing_.push_back(name); }

private:
    bool isMissing(const std::string& name) const;
    AudioEvent& add(AudioEvent::Kind kind, float volume);

    std::vector<AudioEvent> events_;
    std::vector<std::string> missing_;
    float effectsVolume_ = 1;
    float musicVolume_ = 1;
};

class AudioPlayer {
public:
    // The player the game uses; made on first use.
    static AudioPlayer& shared();

    // Writes the setting "isGalaxyS2" false (after asking the engine's Java
    // activity for the device model when a VM is present; the answer is not
    // used). Starts with the silent backend.
    AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;
    ~AudioPlayer();

    // Replaces the backend (null: the silent one); the old one is destroyed
    // with whatever it was playing.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // Installs a RecordingAudioBackend and returns it (owned by the player).
    RecordingAudioBackend& useRecordingBackend();

    using PathResolver = std::function<std::string(const std::string&)>;
    // An empty function restores the identity.
    void setPathResolver(PathResolver resolver);

    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    // Plays whether or not the file was preloaded. Returns the effect's id
    // for stopEffect, or 0 when nothing plays.
    unsigned playEffect(const std::string& file, bool loop = false);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }

    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float volume);
    float backgroundMusicVolume() const { return musicVolume_; }
    bool isBackgroundMusicPlaying() const;

private:
    std::string resolve(const std::string& file) const;
    void reportUnplayable(const std::string& file, const std::string& path);

    std::unique_ptr<AudioBackend> backend_;
    PathResolver resolver_;
    float effectsVolume_ = 1;
    float musicVolume_ = 1;
    unsigned nextId_ = 1;
};

}  // namespace eng
