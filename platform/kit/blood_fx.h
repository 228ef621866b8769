#pragma once
// Blood: sprays where a zombie is hit, a burst where a head goes, and splats that stay on the
// ground (the oldest is reused once a scene holds `kMaxSplats`).
#include "platform/core/math.h"

namespace gs {

class Engine;

namespace blood {
inline constexpr int kMaxSplats = 48;

// A spray out of a wound at `point`, along the shot's `direction`, with splats where it lands.
void spray(Engine& engine, Vec3 point, Vec3 direction, float amount = 1);
// A head shot: a red burst with dark chunks, and splats thrown along `direction`.
void burst(Engine& engine, Vec3 point, Vec3 direction);
// A pool on the ground under `point` (where a body came to rest), `radius` across.
void pool(Engine& engine, Vec3 point, float radius);
// Splats placed in the active scene so far (those still there).
int splatCount(Engine& engine);
}  // namespace blood

}  // namespace gs
