#pragma once
// The first-person character kit: player, movement, look, camera, arsenal, zombies and props.
namespace gs {
void registerKitClasses();
}  // namespace gs
