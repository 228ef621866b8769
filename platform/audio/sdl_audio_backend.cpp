/*
 * Opens an SDL device whose callback mixes the latest voice snapshot. Snapshots move by swapping
 * vectors: submit fills pending_, the callback trades it for playing_, and the mixer reads
 * playing_ outside the lock. The count of mixed frames serves as the clock.
 */
#include "platform/audio/sdl_audio_backend.h"

#include <SDL.h>

namespace gs {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& error, int sampleRate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::callback;
    // The callback needs the backend, which needs the device id: open paused, then hand over.
    auto* holder = new SdlAudioBackend*(nullptr);
    want.userdata = holder;
    SDL_AudioSpec have{};
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev == 0) {
        error = SDL_GetError();
        delete holder;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL may grant another frequency than the one asked for, so the mixer takes the rate from
    // have.
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend(dev, have.freq));
    // The device lock keeps the callback from running while the pointer it reads is set.
    SDL_LockAudioDevice(dev);
    *holder = b.get();
    SDL_UnlockAudioDevice(dev);
    b->holder_ = holder;
    SDL_PauseAudioDevice(dev, 0);
    return b;
}

SdlAudioBackend::SdlAudioBackend(unsigned device, int rate) : device_(device), rate_(rate), mixer_(rate) {
    pending_.reserve(256);
    playing_.reserve(256);
}

SdlAudioBackend::~SdlAudioBackend() {
    // Closing comes first: once it returns the callback no longer runs, and holder_ can be freed.
    SDL_CloseAudioDevice(device_);
    delete holder_;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::submit(std::vector<VoiceState>& voices) {
    std::lock_guard<std::mutex> lock(handover_);
    pending_.swap(voices);
    fresh_ = true;
}

void SdlAudioBackend::setSuspended(bool suspended) {
    SDL_PauseAudioDevice(device_, suspended ? 1 : 0);
}

void SdlAudioBackend::callback(void* userdata, unsigned char* stream, int bytes) {
    auto* self = *static_cast<SdlAudioBackend**>(userdata);
    auto* out = reinterpret_cast<float*>(stream);
    int frames = bytes / static_cast<int>(2 * sizeof(float));
    if (!self) {
        SDL_memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    if (self->handover_.try_lock()) {
        // Without fresh_, a second callback before the next submit would swap the older snapshot
        // back in.
        if (self->fresh_) {
            self->playing_.swap(self->pending_);
            self->fresh_ = false;
        }
        self->handover_.unlock();
    }
    self->mixer_.mix(self->playing_, out, frames);
    self->samples_.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

}  // namespace gs
