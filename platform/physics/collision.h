#pragma once
// What a behaviour learns about a solid contact when it begins.
#include <vector>

#include "platform/core/math.h"

namespace gs {

class Collider;
class Rigidbody;
class GameObject;

struct ContactPoint {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};  // points from the other collider towards this one
    float separation = 0;  // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if it has one
    GameObject* gameObject = nullptr;  // the other body's object, else the other collider's
    Vec3 relativeVelocity{0, 0, 0};    // the other's velocity seen from this one, before impact
    std::vector<ContactPoint> contacts;
};

}  // namespace gs
