#pragma once
// An explosion: hurts every zombie, the player and every prop within `radius` once, with the
// damage falling off to a quarter at the edge, and pushes the loose bodies away from the centre.
#include "platform/audio/clip_ref.h"
#include "platform/core/transform.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace gs {

class Component;
class Engine;
class GameObject;

struct Blast {
    Vec3 center{0, 0, 0};
    float radius = 6;
    float damage = 200;
    float force = 12;        // impulse at the centre, falling off like the damage
    bool fromPlayer = true;  // the player set it off (grenade, shot barrel)
    bool fromMine = false;   // a land mine: the player's death is a mine death
    Component* source = nullptr;
    const GameObject* effect = nullptr;  // template copied at the centre, removed after 4 s
    ClipRef sound;                       // falls back to the library's "explosion"
};

// The blast of an exploding behaviour, from its own authored `radius`, `damage`, `force`,
// `explosionEffect` and `explosionSound`, centred on its object.
template <class Exploding>
Blast blastOf(Exploding& self) {
    Blast b;
    b.center = self.transform().position();
    b.radius = self.radius;
    b.damage = self.damage;
    b.force = self.force;
    b.source = &self;
    b.effect = self.explosionEffect.get();
    b.sound = self.explosionSound;
    return b;
}

// Damage at distance `d` from the centre of a blast of `radius`.
float blastFalloff(float damage, float d, float radius);
// Sets the blast off now; returns how many receivers it hurt.
int detonate(Engine& engine, const Blast& blast);

}  // namespace gs

namespace gs {
// A copy of `original` at a pose, shown, removed after `lifetime` seconds (below 0: kept).
GameObject& spawnCopy(Engine& engine, const GameObject& original, Vec3 position, Quat rotation,
                      float lifetime);
}  // namespace gs
