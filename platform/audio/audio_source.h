#pragma once
// A source of sound on an object: its own clip (play, pause, stop, loop) plus any number of
// fire-and-forget one-shots. Playback runs on real time times the pitch, so the pause time scale
// does not freeze a sound; the global listener pause does, unless the source ignores it.
#include <cstdint>
#include <vector>

#include "platform/audio/clip_ref.h"
#include "platform/core/behaviour.h"

namespace gs {

class AudioSystem;

class AudioSource : public Component {
public:
    // Authored.
    ClipRef clip;
    float volume = 1;
    float pitch = 1;  // playback rate; 0 holds, below 0 counts as 0
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` whenever the source is enabled
    float spatialBlend = 0;   // 0: flat (2D), 1: fully placed in the world (3D)
    float panStereo = 0;      // -1 left .. 1 right, for the flat part
    float minDistance = 1;    // full volume within this distance of the listener
    float maxDistance = 500;  // no further falloff beyond this
    bool ignoreListenerPause = false;
    bool mute = false;

    static void reflect(Reflect<AudioSource>& r);

    void play();  // `clip` from the start
    void playOneShot(const ClipRef& oneShot, float volumeScale = 1);
    void stop();   // the clip and every one-shot
    void pause();  // holds everything in place
    void unPause();
    // The clip or a one-shot is sounding (or held by the listener pause); false while paused.
    bool isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }
    bool isPaused() const { return paused_; }
    float time() const { return static_cast<float>(main_.position); }  // seconds into `clip`
    void setTime(float seconds);
    std::size_t oneShotCount() const { return oneShots_.size(); }

    void onEnable() override;
    void onDisable() override;

    // Called by the audio system once a frame with the real seconds that passed.
    void advance(double realSeconds, bool listenerPaused);

private:
    friend class AudioSystem;
    struct Voice {
        ClipRef clip;
        double position = 0;  // seconds
        float volumeScale = 1;
        std::uint64_t id = 0;
        std::uint32_t seek = 0;
    };
    AudioSystem* system() const;
    bool canPlay();  // logs once why not
    void stopClip();
    void log(const std::string& line) const;

    Voice main_;
    std::vector<Voice> oneShots_;
    bool playing_ = false;
    bool paused_ = false;
    bool warnedDisabled_ = false;
    int slot_ = -1;  // place in the audio system's list
};

}  // namespace gs
