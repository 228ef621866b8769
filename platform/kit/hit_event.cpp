/*
 * Raises the authored event list once for each positive amount, and only while the component is
 * enabled.
 */
#include "platform/kit/hit_event.h"

namespace gs {

void HitEvent::reflect(Reflect<HitEvent>& r) {
    r.field("onHit", &HitEvent::onHit);
    r.operation("ApplyDamage", &HitEvent::applyDamage);
}

void HitEvent::applyDamage(float amount) {
    if (amount > 0 && enabled()) onHit.invoke();
}

}  // namespace gs
