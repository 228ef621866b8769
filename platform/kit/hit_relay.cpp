/*
 * Routes one hit to whatever can take it, in a fixed order: an enabled hit zone on the object
 * itself, then a damage receiver found through the parents, then the player, then props. applyHit
 * stops at the first match, while damageProp lets several components on one object react to the
 * same hit.
 */
#include "platform/kit/hit_relay.h"

#include "platform/core/game_object.h"
#include "platform/kit/breakable_prop.h"
#include "platform/kit/crumble_prop.h"
#include "platform/kit/damage_receiver.h"
#include "platform/kit/drop_on_hit.h"
#include "platform/kit/enemy_damage.h"
#include "platform/kit/exploding_barrel.h"
#include "platform/kit/hit_event.h"
#include "platform/kit/hit_zone.h"
#include "platform/kit/land_mine.h"

namespace gs {

bool damageProp(GameObject& target, float amount, bool byBlast) {
    bool took = false;
    if (auto* d = target.get<DropOnHit>(); d && d->enabled()) {
        d->applyDamage(amount);
        took = true;
    }
    // The barrel is stamped before the ExplosiveProp step, so on an object that answers to both
    // the stamp is already in place when the damage arrives.
    if (auto* b = target.get<ExplodingBarrel>(); b && b->enabled()) {
        b->stampHit();
        took = true;
    }
    if (auto* e = target.get<ExplosiveProp>(); e && e->enabled()) {
        if (byBlast)
            e->takeBlast(amount);
        else
            e->applyDamage(amount);
        took = true;
    }
    // An enabled BreakableProp hides a LandMine on the same object; the mine is tried only when
    // the breakable is absent or disabled.
    if (auto* b = target.get<BreakableProp>(); b && b->enabled()) {
        b->applyDamage(amount);
        took = true;
    } else if (auto* m = target.get<LandMine>(); m && m->enabled()) {
        m->applyDamage(amount);
        took = true;
    }
    if (auto* h = target.get<HitEvent>(); h && h->enabled()) {
        h->applyDamage(amount);
        took = true;
    }
    if (auto* c = target.get<CrumbleProp>(); c && c->enabled()) {
        c->crush();
        took = true;
    }
    return took;
}

// True means a taker was found, not that damage was dealt: a zone whose zombie is already dead
// still claims the hit.
bool applyHit(GameObject& target, const HitInfo& hit) {
    // A disabled zone is passed over and the receiver gets the raw amount: 10 through a zone of
    // factor 4 counts as 40, but directly as 10.
    if (auto* zone = target.get<HitZone>(); zone && zone->enabled()) {
        zone->applyDamage(hit.amount, hit.attackDir, hit.attackerPos, hit.attacker, hit.fromPlayer,
                          hit.explosion, hit.hitBody, hit.bodyForce);
        return true;
    }
    if (auto* z = target.getInParent<EnemyDamage>()) {
        z->applyDamage(hit.amount, hit.attackDir, hit.attackerPos, hit.attacker, hit.fromPlayer,
                       hit.explosion, hit.hitBody, hit.bodyForce);
        return true;
    }
    if (GameObject* p = playerRootOf(target)) return damagePlayer(*p, hit.amount, hit.fromMine);
    return damageProp(target, hit.amount, hit.explosion);
}

}  // namespace gs
