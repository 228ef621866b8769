/*
 * Watches the ground below a crate on each physics step and opens the crate once, on a player's
 * touch or a hit. Both routes meet in open(), which sets isDrop; that flag also stops the probing.
 */
#include "game/objectives/air_drop.h"

#include "game/objectives/show_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace gs {

void AirDrop::reflect(Reflect<AirDrop>& r) {
    r.field("Para", &AirDrop::Para);
    r.field("SmokeParticle", &AirDrop::SmokeParticle);
    r.field("isTimer", &AirDrop::isTimer);
    r.field("CrackeExplosion", &AirDrop::CrackeExplosion);
    r.field("timerobject", &AirDrop::timerobject);
    r.field("healthObject", &AirDrop::healthObject);
    r.field("isDrop", &AirDrop::isDrop);
    r.operation("Hit_AirDropItem", &AirDrop::Hit_AirDropItem);
}

void AirDrop::fixedUpdate() {
    if (isDrop) return;
    auto* world = engine().service<PhysicsWorld>();
    if (!world) return;
    // The crate's own colliders are not the ground.
    for (const RaycastHit& h : world->raycastAll(transform().position(), -transform().up(), kProbe)) {
        // A ray from the crate's centre can meet its own parts first, so those are passed over.
        if (isSelfOrBelow(h.object(), gameObject())) continue;
        hit = h;
        log("Did Hit");
        // Landing counts from under 10 units above the surface: 9.5 drops the parachute, 10 does
        // not.
        if (h.distance < kLanding) {
            showObject(Para, false);
            showObject(SmokeParticle, true);
        }
        break;
    }
}

void AirDrop::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("Player")) open();
}

void AirDrop::Hit_AirDropItem() {
    open();
    showObject(Para, false);
    showObject(SmokeParticle, false);
}

void AirDrop::open() {
    // A crate touched and shot in the same frame still leaves one pickup.
    if (isDrop) return;
    if (GameObject* blast = CrackeExplosion.get()) {
        blast->setActive(true);
        // Detached first, so that destroying the crate below does not take the blast with it.
        blast->setParent(nullptr, true);
    }
    if (GameObject* pickup = (isTimer ? timerobject : healthObject).get())
        instantiate(*pickup, transform().position(), identityQuat());
    isDrop = true;
    destroy(gameObject());
}

}  // namespace gs
