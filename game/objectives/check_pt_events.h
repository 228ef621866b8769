#pragma once
// A trigger volume that raises its scene event when the player walks in.
#include "platform/core/behaviour.h"

namespace gs {

class CheckPtEvents : public Behaviour {
public:
    EventList checkPtEvent;

    static void reflect(Reflect<CheckPtEvents>& r) { r.field("checkPtEvent", &CheckPtEvents::checkPtEvent); }

    void onTriggerEnter(Collider& other) override;
};

}  // namespace gs
