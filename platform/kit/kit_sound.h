#pragma once
// Sounds the zombies and props play: a clip from the audio library by name, and a one-shot at a
// point in the world that outlives the object that made it (an exploded barrel is hidden at once).
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/math.h"

namespace gs {

class Engine;
class GameObject;

// The library clip of that name, or null when no audio system is installed.
ClipRef kitClip(Engine& engine, const std::string& name);
// Plays `clip` once on the first audio source of `object` (or its children); false when none.
bool playOnObject(GameObject& object, const ClipRef& clip, float volume = 1);
// Plays `clip` once from a short-lived object at `position`.
void playAtPoint(Engine& engine, const ClipRef& clip, Vec3 position, float volume = 1);

}  // namespace gs
