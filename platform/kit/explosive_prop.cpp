/*
 * Counts hit points down and sets off a single blast when they run out. Direct damage detonates at
 * once, while damage from another blast first arms the prop and can wait for a delayed call. Both
 * paths meet in Detonate.
 */
#include "platform/kit/explosive_prop.h"

#include "platform/kit/blast.h"

namespace gs {

void ExplosiveProp::reflect(Reflect<ExplosiveProp>& r) {
    r.field("hitPoints", &ExplosiveProp::hitPoints);
    r.field("radius", &ExplosiveProp::radius);
    r.field("damage", &ExplosiveProp::damage);
    r.field("force", &ExplosiveProp::force);
    r.field("chainDelay", &ExplosiveProp::chainDelay);
    r.field("explosionEffect", &ExplosiveProp::explosionEffect);
    r.field("explosionSound", &ExplosiveProp::explosionSound);
    r.operation("ApplyDamage", &ExplosiveProp::applyDamage);
    r.operation("Detonate", &ExplosiveProp::Detonate);
}

void ExplosiveProp::applyDamage(float amount) {
    if (exploded_ || amount <= 0) return;
    hitPoints -= amount;
    if (hitPoints <= 0) Detonate();
}

void ExplosiveProp::takeBlast(float amount) {
    if (exploded_ || armed_ || amount <= 0) return;
    hitPoints -= amount;
    if (hitPoints > 0) return;
    armed_ = true;
    if (chainDelay > 0 && gameObject().activeInHierarchy())
        invoke("Detonate", chainDelay);
    else
        Detonate();
}

void ExplosiveProp::Detonate() {
    if (exploded_) return;
    // Set before the blast goes out. A bullet may detonate an armed prop early, and the delayed
    // call still pending then returns at the check above.
    exploded_ = true;
    Blast b = blastOf(*this);
    // Gone before the blast looks around, so it never finds itself.
    gameObject().setActive(false);
    detonate(engine(), b);
}

}  // namespace gs
