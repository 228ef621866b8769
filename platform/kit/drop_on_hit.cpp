#include "platform/kit/drop_on_hit.h"

#include "platform/physics/rigidbody.h"

namespace gs {

void DropOnHit::reflect(Reflect<DropOnHit>& r) {
    r.operation("ApplyDamage", &DropOnHit::applyDamage);
}

void DropOnHit::applyDamage(float amount) {
    if (dropped_ || amount <= 0) return;
    Rigidbody* rb = gameObject().getInParent<Rigidbody>();
    if (!rb) rb = &gameObject().add<Rigidbody>();
    dropped_ = true;
    rb->isKinematic = false;
    rb->useGravity = true;
    rb->wakeUp();
}

}  // namespace gs
