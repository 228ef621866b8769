#pragma once
// A body-part relay on one of a zombie's colliders: scales the damage of a hit on that part
// (head 4, body 1, limbs 0.75) and hands it to the zombie's damage receiver above it.
#include "platform/audio/clip_ref.h"
#include "platform/core/behaviour.h"

namespace gs {

class EnemyDamage;
class Rigidbody;

class HitZone : public Behaviour {
public:
    // Authored.
    float factor = 1;
    bool isHead = false;
    ClipRef headShotSound;  // falls back to the library's "headshot"

    static void reflect(Reflect<HitZone>& r);

    void applyDamage(float amount, Vec3 attackDir, Vec3 attackerPos, Component* attacker = nullptr,
                     bool fromPlayer = true, bool explosion = false, Rigidbody* hitBody = nullptr,
                     Vec3 bodyForce = vec3::zero);
    void ApplyDamage(float amount) { applyDamage(amount, vec3::zero, vec3::zero); }

    EnemyDamage* receiver() const;
};

}  // namespace gs
