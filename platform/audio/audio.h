#pragma once
// The audio module: clips, AudioSource and AudioListener, and the AudioSystem service.
namespace gs {
class Engine;

void registerAudioClasses();
// Installs the AudioSystem: SDL audio unless `headless` (falling back to silence, with one log
// line, when no device opens), the silent backend when headless.
void installAudio(Engine& engine, bool headless);
}  // namespace gs
