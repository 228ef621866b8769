/*
 * Finds clips by name and plays them once, either through an audio source an object already has or
 * through a temporary object made for the sound. A null clip plays nothing, so callers can pass on
 * the result of kitClip unchecked.
 */
#include "platform/kit/kit_sound.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/behaviour.h"

namespace gs {

ClipRef kitClip(Engine& engine, const std::string& name) {
    auto* audio = engine.service<AudioSystem>();
    return audio ? audio->clip(name) : nullptr;
}

bool playOnObject(GameObject& object, const ClipRef& clip, float volume) {
    if (!clip) return false;
    auto* source = object.getInChildren<AudioSource>();
    // Only the first source found is considered; if it is inactive, no other is tried.
    if (!source || !source->isActiveAndEnabled()) return false;
    source->playOneShot(clip, volume);
    return true;
}

void playAtPoint(Engine& engine, const ClipRef& clip, Vec3 position, float volume) {
    if (!clip || !engine.service<AudioSystem>()) return;
    GameObject& o = engine.activeScene().create("OneShotSound");
    o.transform().setPosition(position);
    auto& source = o.add<AudioSource>();
    source.playOnAwake = false;
    source.spatialBlend = 1;
    source.minDistance = 3;
    source.playOneShot(clip, volume);
    // The object outlasts its clip by 0.1 s so the end is not cut off: a 2 s clip keeps it for 2.1
    // s.
    engine.destroy(o, clip->length() + 0.1f);
}

}  // namespace gs
