#pragma once
// One hit handed to whatever on an object takes damage: a zombie's hit zone or damage receiver,
// the player, or a prop. Arrows and other projectiles use it, so they hurt what a bullet hurts.
#include "platform/core/math.h"

namespace gs {

class Component;
class GameObject;
class Rigidbody;

struct HitInfo {
    float amount = 0;
    Vec3 attackDir{0, 0, 0};
    Vec3 attackerPos{0, 0, 0};
    Component* attacker = nullptr;
    bool fromPlayer = true;
    bool explosion = false;
    bool fromMine = false;  // a land mine's blast (the player's death is a mine death)
    Rigidbody* hitBody = nullptr;
    Vec3 bodyForce{0, 0, 0};
};

// True when something on `target` (or, for zombies and the player, above it) took the hit.
bool applyHit(GameObject& target, const HitInfo& hit);

// Props: the ones a hit or a blast can break, set off or knock down.
bool damageProp(GameObject& target, float amount, bool byBlast);

}  // namespace gs
