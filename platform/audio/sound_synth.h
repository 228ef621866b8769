#pragma once
// Our sounds are made at load time from small JSON definitions (assets/sounds/<name>.json):
// layers of noise or tones, each with its own timing, envelope, sweep, filter and drive, mixed
// and normalised to a peak. Nothing is recorded; everything is ours.
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/audio/audio_clip.h"

namespace gs {

class SoundDefinitionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws SoundDefinitionError with one line naming the sound and what is wrong.
std::shared_ptr<AudioClip> synthesizeSound(const nlohmann::json& definition, const std::string& name);
std::shared_ptr<AudioClip> synthesizeSoundFile(const std::string& path, const std::string& name);
// The same, made once per process and shared: every scene load makes a fresh engine, and the
// longer loops take a good part of a second to make. A definition edited since is made afresh.
ClipRef sharedSoundFile(const std::string& path, const std::string& name);

}  // namespace gs
