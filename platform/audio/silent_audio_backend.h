#pragma once
// No sound card: nothing is mixed, but the audio clock runs on real time like a device would.
#include "platform/audio/audio_backend.h"

namespace gs {

class SilentAudioBackend : public AudioBackend {
public:
    explicit SilentAudioBackend(int sampleRate = 48000) : rate_(sampleRate) {}
    const char* name() const override { return "silent"; }
    int sampleRate() const override { return rate_; }
    bool wantsVoices() const override { return false; }
    void submit(std::vector<VoiceState>&) override {}
    void advance(double realSeconds) override;
    std::uint64_t samplesPlayed() const override { return samples_; }
    void setSuspended(bool suspended) override { suspended_ = suspended; }

private:
    int rate_;
    double pending_ = 0;  // fraction of a sample carried to the next frame
    std::uint64_t samples_ = 0;
    bool suspended_ = false;
};

}  // namespace gs
