/*
 * Resamples each voice's clip to the output rate and sums it into a stereo buffer. Between calls
 * it remembers one track per voice, matched by id, so a snapshot's position counts only for a new
 * voice or a changed seek.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace gs {

Mixer::Mixer(int outputRate, std::size_t maxVoices) : rate_(outputRate), maxVoices_(maxVoices) {
    states_.reserve(maxVoices_);
    scratch_.reserve(maxVoices_);
}

void Mixer::mix(const std::vector<VoiceState>& voices, float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    scratch_.clear();
    for (const VoiceState& v : voices) {
        // Stopping at the reserved size keeps push_back from allocating; later voices go unheard.
        if (scratch_.size() >= maxVoices_) break;
        if (!v.clip || v.clip->samples.empty()) continue;
        const auto& s = v.clip->samples;
        const double n = static_cast<double>(s.size());
        // Keep our own position unless the game moved it or this voice is new.
        Track t;
        auto it = std::find_if(states_.begin(), states_.end(), [&](const Track& x) { return x.id == v.id; });
        if (it != states_.end() && it->seek == v.seek) {
            t = *it;
        } else {
            t.id = v.id;
            t.seek = v.seek;
            t.position = v.position * v.clip->sampleRate;
        }
        if (v.running && !t.finished) {
            // Clip samples per output frame: a 22050 Hz clip at pitch 1 on a 48000 Hz device moves
            // about 0.46.
            const double step = static_cast<double>(v.clip->sampleRate) / rate_ * std::max(0.0f, v.pitch);
            for (int f = 0; f < frames; ++f) {
                if (t.position >= n) {
                    if (!v.loop) {
                        t.finished = true;
                        break;
                    }
                    t.position = std::fmod(t.position, n);
                }
                std::size_t i = static_cast<std::size_t>(t.position);
                float frac = static_cast<float>(t.position - static_cast<double>(i));
                // The last sample blends towards the first when looping, otherwise towards itself.
                std::size_t j = i + 1 < s.size() ? i + 1 : (v.loop ? 0 : i);
                float x = s[i] + (s[j] - s[i]) * frac;
                out[2 * f] += x * v.gainLeft;
                out[2 * f + 1] += x * v.gainRight;
                t.position += step;
            }
        }
        scratch_.push_back(t);
    }
    // Tracks of voices absent from this snapshot are dropped here, and both vectors keep their
    // capacity.
    states_.swap(scratch_);
    for (int k = 0; k < 2 * frames; ++k) out[k] = std::clamp(out[k], -1.0f, 1.0f);
}

}  // namespace gs
