#pragma once
// Environment effects: rain shelter and slant, the sky by time of day, and small effect behaviours.
namespace gs {
// Registers the environment classes with the global registry (idempotent).
void registerEnvironmentClasses();
}  // namespace gs
