#pragma once
// One hit of a ray, sphere or line cast.
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace gs {

class Collider;
class Rigidbody;

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;

    // The body's object when the collider belongs to one, else the collider's own object: the
    // object whose tag the game reads.
    GameObject& object() const;
};

}  // namespace gs
