/*
 * Turns a shot, a scene event or the player's entry into one explosion, since each route ends in
 * the private detonate and its exploded_ flag lets just the first through.
 */
#include "platform/kit/land_mine.h"

#include "platform/kit/blast.h"
#include "platform/kit/damage_receiver.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace gs {

void LandMine::reflect(Reflect<LandMine>& r) {
    r.field("damage", &LandMine::damage);
    r.field("radius", &LandMine::radius);
    r.field("force", &LandMine::force);
    r.field("explosionEffect", &LandMine::explosionEffect);
    r.field("explosionSound", &LandMine::explosionSound);
    r.operation("ApplyDamage", &LandMine::applyDamage);
    r.operation("Detonate", &LandMine::Detonate);
}

void LandMine::applyDamage(float amount) {
    if (amount > 0) detonate(true);
}

void LandMine::Detonate() {
    detonate(false);
}

void LandMine::onTriggerEnter(Collider& other) {
    if (!enabled()) return;
    GameObject* who = &other.gameObject();
    // The collider may sit on a child of the moving body, so the search for the player starts from
    // the rigidbody's object.
    if (auto* rb = other.attachedRigidbody()) who = &rb->gameObject();
    if (playerRootOf(*who)) detonate(false);
}

void LandMine::detonate(bool byPlayerShot) {
    if (exploded_) return;
    // Set before the blast goes out, so a call that comes back during it returns at once.
    exploded_ = true;
    Blast b = blastOf(*this);
    b.fromPlayer = byPlayerShot;
    b.fromMine = true;
    gameObject().setActive(false);
    ::gs::detonate(engine(), b);
}

}  // namespace gs
