/*
 * Registers the joint with the physics world while enabled and asks that world whether it is
 * connected; without a world, it is not.
 */
#include "platform/physics/joint.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace gs {

bool Joint::isConnected() const {
    auto* w = engine().service<PhysicsWorld>();
    return w && w->jointConnected(*this);
}

void Joint::onEnable() {
    if (auto* w = engine().service<PhysicsWorld>()) w->jointEnabled(*this);
}

void Joint::onDisable() {
    if (auto* w = engine().service<PhysicsWorld>()) w->jointDisabled(*this);
}

}  // namespace gs
