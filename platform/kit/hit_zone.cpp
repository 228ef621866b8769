/*
 * Scales a hit by the zone's factor and forwards it to the damage receiver found through the
 * parents, sounding the head shot first. The hit is dropped when the zone is disabled, no receiver
 * is found or the receiver is already dead.
 */
#include "platform/kit/hit_zone.h"

#include "platform/kit/enemy_damage.h"
#include "platform/kit/kit_sound.h"

namespace gs {

void HitZone::reflect(Reflect<HitZone>& r) {
    r.field("factor", &HitZone::factor);
    r.field("isHead", &HitZone::isHead);
    r.field("headShotSound", &HitZone::headShotSound);
    r.operation("ApplyDamage", &HitZone::ApplyDamage);
}

EnemyDamage* HitZone::receiver() const {
    return gameObject().getInParent<EnemyDamage>();
}

void HitZone::applyDamage(float amount, Vec3 attackDir, Vec3 attackerPos, Component* attacker,
                          bool fromPlayer, bool explosion, Rigidbody* hitBody, Vec3 bodyForce) {
    if (!enabled()) return;
    EnemyDamage* target = receiver();
    if (!target || target->dead()) return;
    if (isHead && fromPlayer && !explosion) {
        // Looked up on first need and then kept; while no clip is found, the next head shot asks
        // again.
        if (!headShotSound) headShotSound = kitClip(engine(), "headshot");
        playOnObject(target->gameObject(), headShotSound);
    }
    // With factor 4, a hit of 25 arrives as 100.
    target->applyZoneDamage(*this, amount * factor, attackDir, attackerPos, attacker, fromPlayer, explosion,
                            hitBody, bodyForce);
}

}  // namespace gs
