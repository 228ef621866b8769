#pragma once
// Small general-purpose behaviours: timed hide and removal, enable and disable relays, objects
// kept across loads, respawning anchors.
namespace gs {
// Registers the small behaviours with the global registry (idempotent).
void registerMiscClasses();
}  // namespace gs
