#pragma once
// Where mixed sound goes. The game thread keeps the truth about every voice (audio_system.h)
// and hands a snapshot to the backend once a frame; the SDL backend mixes it on the audio
// thread, the silent one only keeps the audio clock.
#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace gs {

// One sounding clip as the game sees it at the end of a frame.
struct VoiceState {
    std::uint64_t id = 0;  // new for every play, so the mixer never confuses two
    ClipRef clip;
    double position = 0;     // seconds into the clip
    std::uint32_t seek = 0;  // bumped when the game moves the position; the mixer then follows it
    float pitch = 1;
    float gainLeft = 1, gainRight = 1;
    bool loop = false;
    bool running = true;  // false while paused or held by the listener pause
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual int sampleRate() const = 0;
    // Whether submit() wants voices at all (the silent backend does not).
    virtual bool wantsVoices() const = 0;
    // Takes this frame's voices; may swap the vector's contents with an older snapshot.
    virtual void submit(std::vector<VoiceState>& voices) = 0;
    // Real seconds that passed this frame (a backend without a device clocks itself on it).
    virtual void advance(double realSeconds) = 0;
    // Samples played since the start: the audio clock.
    virtual std::uint64_t samplesPlayed() const = 0;
    virtual void setSuspended(bool suspended) = 0;
};

}  // namespace gs
