#pragma once
// Objectives and level actors: kill rewards, hostages, the bomb, air drops and pickups,
// checkpoints and triggers, pumpkins, parachuting zombies, trains, level-wise switching, and
// the cut scene events.
namespace gs {

// Registers the objective classes (and the cut scene) with the global registry (idempotent).
void registerObjectiveClasses();

}  // namespace gs
