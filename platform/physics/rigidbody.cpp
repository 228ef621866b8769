/*
 * Passes a body's velocity, force, sleep and enable calls to the engine's physics world, which is
 * looked up anew on every call. Without a world, velocities live in the body's own fields, while
 * forces and wake-ups do nothing.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"

namespace gs {

namespace {
// Null when the engine has no physics service, so callers must test the result.
PhysicsWorld* worldOf(const Rigidbody& rb) {
    return rb.engine().service<PhysicsWorld>();
}
}  // namespace

Vec3 Rigidbody::velocity() const {
    auto* w = worldOf(*this);
    return w ? w->bodyVelocity(*this, false) : velocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
    if (auto* w = worldOf(*this))
        w->setBodyVelocity(*this, v, false);
    else
        velocity_ = v;
}

Vec3 Rigidbody::angularVelocity() const {
    auto* w = worldOf(*this);
    return w ? w->bodyVelocity(*this, true) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 v) {
    if (auto* w = worldOf(*this))
        w->setBodyVelocity(*this, v, true);
    else
        angularVelocity_ = v;
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    // Dropped without a world: unlike a velocity, a force is not stored for later.
    if (auto* w = worldOf(*this)) w->applyToBody(*this, force, {}, false, false, mode);
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 point, ForceMode mode) {
    if (auto* w = worldOf(*this)) w->applyToBody(*this, force, point, true, false, mode);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (auto* w = worldOf(*this)) w->applyToBody(*this, torque, {}, false, true, mode);
}

void Rigidbody::addRelativeTorque(Vec3 torque, ForceMode mode) {
    // Turns the torque from the object's axes to world axes: after a half turn about y, (1, 0, 0)
    // becomes (-1, 0, 0).
    addTorque(transform().rotation() * torque, mode);
}

bool Rigidbody::isSleeping() const {
    auto* w = worldOf(*this);
    // Without a world the body counts as awake.
    return w && w->bodySleeping(*this);
}

void Rigidbody::wakeUp() {
    if (auto* w = worldOf(*this)) w->wakeBody(*this);
}

void Rigidbody::onEnable() {
    if (auto* w = worldOf(*this)) w->bodyEnabled(*this);
}

void Rigidbody::onDisable() {
    if (auto* w = worldOf(*this)) w->bodyDisabled(*this);
}

}  // namespace gs
