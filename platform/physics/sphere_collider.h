#pragma once
// A sphere around the collider's center.
#include "platform/physics/collider.h"

namespace gs {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // authored: before the object's largest scale

    static void reflect(Reflect<SphereCollider>& r) {
        r.inherit<Collider>();
        r.field("radius", &SphereCollider::radius);
    }
    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Sphere;
        s.radius = radius;
        return s;
    }
};

}  // namespace gs
