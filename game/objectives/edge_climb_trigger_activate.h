#pragma once
// Entering this trigger arms a second one (the top of a climb).
#include "platform/core/behaviour.h"
#include "platform/physics/box_collider.h"

namespace gs {

class EdgeClimbTriggerActivate : public Behaviour {
public:
    Ref<BoxCollider> triggerToActivate;

    static void reflect(Reflect<EdgeClimbTriggerActivate>& r) {
        r.field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
    }

    void onTriggerEnter(Collider&) override {
        if (BoxCollider* box = triggerToActivate.get()) box->setEnabled(true);
    }
};

}  // namespace gs
