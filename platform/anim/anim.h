#pragma once
// The animation module: the Animator component and the service that advances animators.
namespace gs {
class Engine;

void registerAnimClasses();
// Installs the AnimSystem; `headless` changes nothing here (animation is pure state).
void installAnim(Engine& engine, bool headless);
}  // namespace gs
