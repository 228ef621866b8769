#pragma once
// The audio service: the clip library (sounds made from assets/sounds/ on first use), the
// global listener pause, the audio clock, and the per-frame advance of every enabled source,
// whose voices it hands to the backend (SDL audio, or silent when headless).
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"

namespace gs {

class AudioSource;
class AudioListener;

class AudioSystem : public Subsystem {
public:
    AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend,
                std::filesystem::path soundsFolder = {});
    ~AudioSystem() override;

    // The clip of that name, made on first use; null with one log line (once) when there is no
    // such definition or it is malformed.
    ClipRef clip(const std::string& name);
    // The same without logging: null and `error` set.
    ClipRef findClip(const std::string& name, std::string& error);
    void addClip(ClipRef clip);                        // clips made in code
    std::vector<std::string> definitionNames() const;  // sounds shipped in the folder
    // assets/sounds/ of the game's assets folder, unless set here.
    std::filesystem::path soundsFolder() const;
    void setSoundsFolder(std::filesystem::path folder) { folder_ = std::move(folder); }

    // Pausing the listener holds every source in place except those that ignore it.
    void setListenerPaused(bool paused) { listenerPaused_ = paused; }
    bool listenerPaused() const { return listenerPaused_; }
    // Ducking: every source that heeds the listener pause is turned down to `level` at once, so
    // one moment (the kill shot) stands alone; release() brings them back up over `seconds` of
    // real time. Sources that ignore the listener pause are never ducked.
    void duck(float level);
    void releaseDuck(float seconds);
    float duckGain() const { return duckGain_; }
    // While suspended (the app is in the background) nothing advances, not even the clock.
    void setSuspended(bool suspended);
    bool suspended() const { return suspended_; }
    // Seconds of audio played since start, counted in whole samples.
    double dspTime() const;

    AudioBackend& backend() { return *backend_; }
    AudioListener* activeListener() const { return listeners_.empty() ? nullptr : listeners_.back(); }
    std::size_t sourceCount() const { return sources_.size() - holes_; }

    void endFrame() override;

    // Called by the components.
    void attach(AudioSource& s);
    void detach(AudioSource& s);
    void attach(AudioListener& l);
    void detach(AudioListener& l);
    std::uint64_t newVoiceId() { return ++lastVoiceId_; }
    // With logging on, every clip a source starts writes one line: sound "CLIP" from PATH.
    void setLogSounds(bool on) { logSounds_ = on; }
    bool logSounds() const { return logSounds_; }
    void soundStarted(const AudioSource& source, const AudioClip& clip);

private:
    void handVoicesOver();

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::filesystem::path folder_;
    struct Entry {
        ClipRef clip;
        std::string error;
        bool reported = false;
    };
    std::unordered_map<std::string, Entry> library_;
    std::vector<AudioSource*> sources_;
    std::size_t holes_ = 0;
    std::vector<AudioListener*> listeners_;
    std::vector<VoiceState> voices_;
    std::uint64_t lastVoiceId_ = 0;
    bool listenerPaused_ = false;
    bool suspended_ = false;
    bool logSounds_ = false;
    float duckGain_ = 1, duckRise_ = 0;  // gain now, and its rise per real second while released
};

}  // namespace gs
