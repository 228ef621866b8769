/*
 * Counts the samples a device would have played in the elapsed time, carrying fractions between
 * calls.
 */
#include "platform/audio/silent_audio_backend.h"

#include <cmath>

namespace gs {

void SilentAudioBackend::advance(double realSeconds) {
    if (suspended_ || realSeconds <= 0) return;
    pending_ += realSeconds * rate_;
    double whole = std::floor(pending_);
    samples_ += static_cast<std::uint64_t>(whole);
    pending_ -= whole;
}

}  // namespace gs
