/*
 * Routes sound requests from one shared player to a replaceable backend. AudioPlayer turns file
 * names into paths through an optional resolver, keeps the two clamped volumes, hands out effect
 * ids and logs files that fail to play. The silent backend makes no sound but tracks whether music
 * would be playing. The recording backend builds on that state and stores the calls it gets as
 * AudioEvents, which can be filtered by kind or printed as lines. A backend installed through
 * setBackend is given the current volumes before the player sends it anything else.
 */
#include "eng/audio_player.h"

#include <algorithm>

#include "eng/jni_support.h"
#include "eng/log.h"
#include "eng/settings.h"

namespace eng {
namespace {

// Keeps volumes within 0 to 1: 1.5 becomes 1 and -0.2 becomes 0.
float clampVolume(float v) {
    if (!(v > 0)) return 0;  // NaN too
    return v > 1 ? 1 : v;
}

const char* kindName(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::PreloadEffect:
            return "preloadEffect";
        case AudioEvent::Kind::UnloadEffect:
            return "unloadEffect";
        case AudioEvent::Kind::PlayEffect:
            return "playEffect";
        case AudioEvent::Kind::StopEffect:
            return "stopEffect";
        case AudioEvent::Kind::StopAllEffects:
            return "stopAllEffects";
        case AudioEvent::Kind::SetEffectsVolume:
            return "setEffectsVolume";
        case AudioEvent::Kind::PlayMusic:
            return "playMusic";
        case AudioEvent::Kind::StopMusic:
            return "stopMusic";
        case AudioEvent::Kind::PauseMusic:
            return "pauseMusic";
        case AudioEvent::Kind::ResumeMusic:
            return "resumeMusic";
        case AudioEvent::Kind::SetMusicVolume:
            return "setMusicVolume";
    }
    return "?";
}

}  // namespace

// --- backends ---------------------------------------------------------------

void AudioBackend::attach(float, float) {}

// Reports success so that the player logs nothing, just as playEffect() does so that callers still
// get a nonzero id.
bool SilentAudioBackend::preloadEffect(const std::string&, const std::string&) {
    return true;
}
void SilentAudioBackend::unloadEffect(const std::string&, const std::string&) {}
bool SilentAudioBackend::playEffect(unsigned, const std::string&, const std::string&, bool, float) {
    return true;
}
void SilentAudioBackend::stopEffect(unsigned) {}
void SilentAudioBackend::stopAllEffects() {}
void SilentAudioBackend::setEffectsVolume(float) {}

// The music state is kept although nothing sounds, so isMusicPlaying() answers as the calls imply.
// A new track also clears an earlier pause.
bool SilentAudioBackend::playMusic(const std::string&, const std::string&, bool, float) {
    hasMusic_ = true;
    musicPaused_ = false;
    return true;
}

void SilentAudioBackend::stopMusic() {
    hasMusic_ = false;
    musicPaused_ = false;
}

void SilentAudioBackend::pauseMusic() {
    // Without music a pause is ignored, so musicPaused_ is true only while hasMusic_ is.
    if (hasMusic_) musicPaused_ = true;
}

void SilentAudioBackend::resumeMusic() {
    musicPaused_ = false;
}
void SilentAudioBackend::setMusicVolume(float) {}
bool SilentAudioBackend::isMusicPlaying() const {
    return hasMusic_ && !musicPaused_;
}

// Gives the kind first, then the fields that matter for it. A looping effect at volume 0.5 whose
// file was missing reads "playEffect hit.wav loop volume=0.5 missing".
std::string AudioEvent::describe() const {
    std::string out = kindName(kind);
    switch (kind) {
        case Kind::StopEffect:
            out += " " + std::to_string(id);
            return out;
        case Kind::StopAllEffects:
        case Kind::StopMusic:
        case Kind::PauseMusic:
        case Kind::ResumeMusic:
            return out;
        case Kind::SetEffectsVolume:
        case Kind::SetMusicVolume:
            return out + format(" %g", volume);
        // Preload, unload and the two play kinds go on to the part below, which needs a file name.
        default:
            break;
    }
    out += " " + file;
    if (loop) out += " loop";
    if (kind == Kind::PlayEffect || kind == Kind::PlayMusic) out += format(" volume=%g", volume);
    if (!ok) out += " missing";
    return out;
}

// Takes over the player's volumes without recording an event, so the switch itself does not show
// up in the log.
void RecordingAudioBackend::attach(float effectsVolume, float musicVolume) {
    effectsVolume_ = effectsVolume;
    musicVolume_ = musicVolume;
}

// Compares the name as the caller gave it, not the resolved path.
bool RecordingAudioBackend::isMissing(const std::string& name) const {
    return std::find(missing_.begin(), missing_.end(), name) != missing_.end();
}

// The returned reference points into events_; callers fill in the fields of their kind before
// another event is appended.
AudioEvent& RecordingAudioBackend::add(AudioEvent::Kind kind, float volume) {
    AudioEvent& e = events_.emplace_back();
    e.kind = kind;
    e.volume = volume;
    return e;
}

bool RecordingAudioBackend::preloadEffect(const std::string& name, const std::string& path) {
    AudioEvent& e = add(AudioEvent::Kind::PreloadEffect, effectsVolume_);
    e.file = name;
    e.path = path;
    e.ok = !isMissing(name);
    return e.ok;
}

void RecordingAudioBackend::unloadEffect(const std::string& name, const std::string& path) {
    AudioEvent& e = add(AudioEvent::Kind::UnloadEffect, effectsVolume_);
    e.file = name;
    e.path = path;
}

bool RecordingAudioBackend::playEffect(unsigned id, const std::string& name, const std::string& path,
                                       bool loop, float volume) {
    AudioEvent& e = add(AudioEvent::Kind::PlayEffect, volume);
    e.file = name;
    e.path = path;
    e.id = id;
    e.loop = loop;
    e.ok = !isMissing(name);
    return e.ok;
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    add(AudioEvent::Kind::StopEffect, effectsVolume_).id = id;
}

void RecordingAudioBackend::stopAllEffects() {
    add(AudioEvent::Kind::StopAllEffects, effectsVolume_);
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    add(AudioEvent::Kind::SetEffectsVolume, volume);
}

bool RecordingAudioBackend::playMusic(const std::string& name, const std::string& path, bool loop,
                                      float volume) {
    // Kept for later events such as PauseMusic, which are given no volume of their own.
    musicVolume_ = volume;
    AudioEvent& e = add(AudioEvent::Kind::PlayMusic, volume);
    e.file = name;
    e.path = path;
    e.loop = loop;
    e.ok = !isMissing(name);
    // The qualified calls change only the inherited playing state; the plain stopMusic() here
    // would record a StopMusic event too. Stopping first means that a missing file leaves no music
    // playing, even if another track was playing before.
    SilentAudioBackend::stopMusic();
    if (e.ok) SilentAudioBackend::playMusic(name, path, loop, volume);
    return e.ok;
}

void RecordingAudioBackend::stopMusic() {
    add(AudioEvent::Kind::StopMusic, musicVolume_);
    SilentAudioBackend::stopMusic();
}

void RecordingAudioBackend::pauseMusic() {
    add(AudioEvent::Kind::PauseMusic, musicVolume_);
    SilentAudioBackend::pauseMusic();
}

void RecordingAudioBackend::resumeMusic() {
    add(AudioEvent::Kind::ResumeMusic, musicVolume_);
    SilentAudioBackend::resumeMusic();
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = volume;
    add(AudioEvent::Kind::SetMusicVolume, volume);
}

std::string RecordingAudioBackend::lastError() const {
    return "no such file (recording backend)";
}

std::vector<AudioEvent> RecordingAudioBackend::events(AudioEvent::Kind kind) const {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : events_) {
        if (e.kind == kind) out.push_back(e);
    }
    return out;
}

std::vector<std::string> RecordingAudioBackend::lines() const {
    std::vector<std::string> out;
    out.reserve(events_.size());
    for (const AudioEvent& e : events_) out.push_back(e.describe());
    return out;
}

// --- player -----------------------------------------------------------------

AudioPlayer& AudioPlayer::shared() {
    static AudioPlayer player;
    return player;
}

AudioPlayer::AudioPlayer() : backend_(std::make_unique<SilentAudioBackend>()) {
    // The Java side is asked for the device model, but no device needs its own handling:
    // the answer goes unused and "isGalaxyS2" stays false.
    if (jni::javaVM())
        jni::callStaticString(jni::kEngineActivityClass, "getDeviceModel", "()Ljava/lang/String;");
    Settings::shared().setBool("isGalaxyS2", false);
}

AudioPlayer::~AudioPlayer() = default;

void AudioPlayer::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Null selects silence, so backend_ is not left empty; the methods below use it without a
    // check.
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    backend_->attach(effectsVolume_, musicVolume_);
}

RecordingAudioBackend& AudioPlayer::useRecordingBackend() {
    auto recording = std::make_unique<RecordingAudioBackend>();
    // Taken before ownership moves into backend_; it stays valid until the backend is replaced or
    // the player is destroyed.
    RecordingAudioBackend& ref = *recording;
    setBackend(std::move(recording));
    return ref;
}

void AudioPlayer::setPathResolver(PathResolver resolver) {
    resolver_ = std::move(resolver);
}

std::string AudioPlayer::resolve(const std::string& file) const {
    return resolver_ ? resolver_(file) : file;
}

// If resolving left the name unchanged, the path in brackets is dropped. An empty lastError() is
// replaced by a general reason.
void AudioPlayer::reportUnplayable(const std::string& file, const std::string& path) {
    const std::string why = backend_->lastError();
    const std::string where = path == file ? std::string() : " (" + path + ")";
    logOnce("audio " + file, "audio: cannot play %s%s: %s", file.c_str(), where.c_str(),
            why.empty() ? "missing or not decodable" : why.c_str());
}

void AudioPlayer::preloadEffect(const std::string& file) {
    const std::string path = resolve(file);
    if (!backend_->preloadEffect(file, path)) reportUnplayable(file, path);
}

void AudioPlayer::unloadEffect(const std::string& file) {
    backend_->unloadEffect(file, resolve(file));
}

unsigned AudioPlayer::playEffect(const std::string& file, bool loop) {
    // Drawn before the backend is asked, so a failed start uses up an id as well.
    const unsigned id = nextId_++;
    // 0 is the failure result, so the counter skips it when the unsigned value wraps around.
    if (nextId_ == 0) nextId_ = 1;
    const std::string path = resolve(file);
    if (!backend_->playEffect(id, file, path, loop, effectsVolume_)) {
        reportUnplayable(file, path);
        return 0;
    }
    return id;
}

// Ignores 0, so the result of a failed playEffect() can be passed in unchecked.
void AudioPlayer::stopEffect(unsigned id) {
    if (id != 0) backend_->stopEffect(id);
}

void AudioPlayer::stopAllEffects() {
    backend_->stopAllEffects();
}

// The clamped value is stored as well as sent on, since later playEffect() calls and later
// backends are given it.
void AudioPlayer::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    backend_->setEffectsVolume(effectsVolume_);
}

// Music has no id and a failure is only logged; a caller who needs to know can ask
// isBackgroundMusicPlaying().
void AudioPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    const std::string path = resolve(file);
    if (!backend_->playMusic(file, path, loop, musicVolume_)) reportUnplayable(file, path);
}

void AudioPlayer::stopBackgroundMusic() {
    backend_->stopMusic();
}
void AudioPlayer::pauseBackgroundMusic() {
    backend_->pauseMusic();
}
void AudioPlayer::resumeBackgroundMusic() {
    backend_->resumeMusic();
}

void AudioPlayer::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    backend_->setMusicVolume(musicVolume_);
}

bool AudioPlayer::isBackgroundMusicPlaying() const {
    return backend_->isMusicPlaying();
}

}  // namespace eng
