#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace gs {

Rigidbody* Collider::attachedRigidbody() const {
    // Walked in place: asked for every ray hit, so it builds no list on the heap.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->enabled()) return rb;
    return nullptr;
}

void Collider::onEnable() {
    if (auto* w = engine().service<PhysicsWorld>()) w->colliderEnabled(*this);
}

void Collider::onDisable() {
    if (auto* w = engine().service<PhysicsWorld>()) w->colliderDisabled(*this);
}

}  // namespace gs
