#pragma once
// A box around the collider's center.
#include "platform/physics/collider.h"

namespace gs {

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};  // authored: full size before the object's scale

    static void reflect(Reflect<BoxCollider>& r) {
        r.inherit<Collider>();
        r.field("size", &BoxCollider::size);
    }
    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Box;
        s.size = size;
        return s;
    }
};

}  // namespace gs
