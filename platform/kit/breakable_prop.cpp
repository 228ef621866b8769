/*
 * Wears down a prop's hit points and, when they run out, swaps it once for a debris copy whose
 * loose bodies are kicked outward.
 */
#include "platform/kit/breakable_prop.h"

#include "platform/kit/blast.h"
#include "platform/kit/kit_sound.h"
#include "platform/physics/rigidbody.h"

namespace gs {

void BreakableProp::reflect(Reflect<BreakableProp>& r) {
    r.field("hitPoints", &BreakableProp::hitPoints);
    r.field("debris", &BreakableProp::debris);
    r.field("debrisLifetime", &BreakableProp::debrisLifetime);
    r.field("debrisForce", &BreakableProp::debrisForce);
    r.field("breakSound", &BreakableProp::breakSound);
    r.operation("ApplyDamage", &BreakableProp::applyDamage);
    r.operation("Break", &BreakableProp::Break);
}

void BreakableProp::applyDamage(float amount) {
    // Zero and negative amounts are ignored, so damage cannot raise the hit points.
    if (broken_ || amount <= 0) return;
    hitPoints -= amount;
    if (hitPoints <= 0) Break();
}

void BreakableProp::Break() {
    if (broken_) return;
    // Set before the sound and debris, so a further Break or applyDamage call returns early and
    // the prop breaks only once.
    broken_ = true;
    Vec3 pos = transform().position();
    playAtPoint(engine(), breakSound, pos);
    if (GameObject* d = debris.get()) {
        GameObject& copy = spawnCopy(engine(), *d, pos, transform().rotation(), debrisLifetime);
        Random& rnd = engine().random();
        for (auto* rb : copy.getAllInChildren<Rigidbody>()) {
            // Away from the prop's position, with some random spread and a lift. Normalizing gives
            // each piece the same impulse however far out it lies.
            Vec3 out = rb->transform().position() - pos + rnd.insideUnitSphere() * 0.3f + vec3::up * 0.5f;
            rb->addForce(normalized(out) * debrisForce, ForceMode::Impulse);
        }
    }
    // Hidden, not destroyed: scene references to the prop stay valid.
    gameObject().setActive(false);
}

}  // namespace gs
