#pragma once
// The first-person character kit: player, movement, look, camera, arsenal, zombies and props.
namespace gs {
// Registers every kit class (idempotent).
void registerKitClasses();
}  // namespace gs
