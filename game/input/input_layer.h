#pragma once
// The game's input layer module.
namespace gs {
// Registers InputControl (idempotent).
void registerInputLayerClasses();
}  // namespace gs
