/*
 * Counts a fuse while the object is shown and then sets off a blast once. onEnable resets the
 * count for each reuse from the pool, and exploded_ keeps Explode to one run per showing, whether
 * the fuse or an outside call triggers it.
 */
#include "platform/kit/thrown_grenade.h"

#include "platform/kit/blast.h"
#include "platform/kit/kit_sound.h"
#include "platform/physics/rigidbody.h"

namespace gs {

void ThrownGrenade::reflect(Reflect<ThrownGrenade>& r) {
    r.field("fuseTime", &ThrownGrenade::fuseTime);
    r.field("radius", &ThrownGrenade::radius);
    r.field("damage", &ThrownGrenade::damage);
    r.field("force", &ThrownGrenade::force);
    r.field("poolIndex", &ThrownGrenade::poolIndex);
    r.field("explosionEffect", &ThrownGrenade::explosionEffect);
    r.field("explosionSound", &ThrownGrenade::explosionSound);
    r.field("bounceSound", &ThrownGrenade::bounceSound);
    r.operation("Explode", &ThrownGrenade::Explode);
}

void ThrownGrenade::onEnable() {
    // Each show is a new throw: the fuse is read live, as the weapon sets it just after spawning.
    elapsed_ = 0;
    exploded_ = false;
}

void ThrownGrenade::update() {
    if (exploded_) return;
    elapsed_ += time().deltaTime;
    if (elapsed_ >= fuseTime) Explode();
}

void ThrownGrenade::onCollisionEnter(const Collision&) {
    playOnObject(gameObject(), bounceSound, 0.6f);
}

void ThrownGrenade::Explode() {
    if (exploded_) return;
    exploded_ = true;
    // The blast is described before the grenade is stopped and hidden. Both velocities are cleared
    // so that a reused copy does not keep its old motion, and the detonation comes last, with the
    // grenade already hidden.
    Blast b = blastOf(*this);
    if (auto* rb = gameObject().get<Rigidbody>()) {
        rb->setVelocity(vec3::zero);
        rb->setAngularVelocity(vec3::zero);
    }
    gameObject().setActive(false);  // back to its pool
    detonate(engine(), b);
}

}  // namespace gs
