#pragma once
// Sound through SDL2 audio: a stereo float device mixed on SDL's audio thread. The game thread
// hands over a voice snapshot under a lock the callback only tries to take, so a busy game
// thread never makes the device wait (it mixes the previous snapshot instead).
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/audio_backend.h"
#include "platform/audio/mixer.h"

namespace gs {

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the default device; on failure `error` says why and the backend is not usable.
    static std::unique_ptr<SdlAudioBackend> open(std::string& error, int sampleRate = 48000);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }
    int sampleRate() const override { return rate_; }
    bool wantsVoices() const override { return true; }
    void submit(std::vector<VoiceState>& voices) override;
    void advance(double) override {}
    std::uint64_t samplesPlayed() const override { return samples_.load(std::memory_order_relaxed); }
    void setSuspended(bool suspended) override;

private:
    SdlAudioBackend(unsigned device, int rate);
    static void callback(void* self, unsigned char* stream, int bytes);

    unsigned device_;
    int rate_;
    Mixer mixer_;
    std::mutex handover_;
    std::vector<VoiceState> pending_;  // guarded by handover_
    bool fresh_ = false;               // guarded by handover_
    std::vector<VoiceState> playing_;  // audio thread only
    std::atomic<std::uint64_t> samples_{0};
    SdlAudioBackend** holder_ = nullptr;  // what the callback sees
};

}  // namespace gs
