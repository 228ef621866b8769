#pragma once
// Mixes voice snapshots into interleaved stereo floats, following each voice's own position
// between snapshots so playback stays sample-accurate while the game thread runs at its pace.
#include <cstdint>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace gs {

class Mixer {
public:
    explicit Mixer(int outputRate, std::size_t maxVoices = 256);
    // Adds `frames` stereo frames of `voices` into `out` (2 * frames floats), clears first.
    // Allocates nothing once constructed (it runs on the audio thread).
    void mix(const std::vector<VoiceState>& voices, float* out, int frames);
    int outputRate() const { return rate_; }
    std::size_t trackedVoices() const { return states_.size(); }

private:
    struct Track {
        std::uint64_t id = 0;
        std::uint32_t seek = 0;
        double position = 0;  // in clip samples
        bool finished = false;
    };
    int rate_;
    std::size_t maxVoices_;
    std::vector<Track> states_, scratch_;
};

}  // namespace gs
