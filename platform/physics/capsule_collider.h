#pragma once
// A capsule along one of the object's axes; `height` runs end to end, caps included.
#include "platform/physics/collider.h"

namespace gs {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  // authored
    float height = 2.0f;  // authored
    int direction = 1;    // authored: 0 x, 1 y, 2 z

    static void reflect(Reflect<CapsuleCollider>& r) {
        r.inherit<Collider>();
        r.field("radius", &CapsuleCollider::radius);
        r.field("height", &CapsuleCollider::height);
        r.field("direction", &CapsuleCollider::direction);
    }
    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Capsule;
        s.radius = radius;
        s.height = height;
        s.direction = direction;
        return s;
    }
};

}  // namespace gs
