#pragma once
// A sound: mono float samples at a sample rate, made once and shared by every source that
// plays it. Scene fields hold clips as `ClipRef` (clip_ref.h).
#include <memory>
#include <string>
#include <vector>

namespace gs {

struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<float> samples;  // mono, in [-1, 1]

    std::size_t frameCount() const { return samples.size(); }
    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace gs
