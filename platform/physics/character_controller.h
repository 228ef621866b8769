#pragma once
// The player's upright capsule. It is moved only by `move`, which slides along walls, climbs
// steps up to `stepOffset` and stands on slopes up to `slopeLimit`; it never tips over.
#include <cstdint>

#include "platform/physics/collider.h"

namespace gs {

// Where a move touched something.
enum CollisionFlags : std::uint8_t {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4
};

class CharacterController : public Collider {
public:
    float radius = 0.5f;       // authored
    float height = 2.0f;       // authored: end to end
    float slopeLimit = 45.0f;  // authored: degrees
    float stepOffset = 0.3f;   // authored
    float skinWidth = 0.01f;   // gap kept to what it touches

    static void reflect(Reflect<CharacterController>& r) {
        r.inherit<Collider>();
        r.field("radius", &CharacterController::radius);
        r.field("height", &CharacterController::height);
        r.field("slopeLimit", &CharacterController::slopeLimit);
        r.field("stepOffset", &CharacterController::stepOffset);
    }
    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Capsule;
        s.radius = radius;
        s.height = height;
        s.direction = 1;
        return s;
    }

    // Moves by `motion` (world units), stopping at and sliding along solid colliders. Returns
    // where it touched. A disabled controller, or one on an inactive object, does not move.
    std::uint8_t move(Vec3 motion);
    bool isGrounded() const { return grounded_; }
    std::uint8_t collisionFlags() const { return flags_; }
    // Distance actually moved by the last `move`, per second of that frame.
    Vec3 velocity() const { return velocity_; }

private:
    friend class PhysicsWorld;
    bool grounded_ = false;
    std::uint8_t flags_ = kCollidedNone;
    Vec3 velocity_{0, 0, 0};
};

}  // namespace gs
