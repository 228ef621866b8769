#pragma once
// Something that is not a zombie or a prop but should know when it is shot (a hostage, a target):
// every hit raises its event list, which the scene wires to whatever reacts.
#include "platform/core/behaviour.h"
#include "platform/core/event_list.h"

namespace gs {

class HitEvent : public Behaviour {
public:
    EventList onHit;  // authored

    static void reflect(Reflect<HitEvent>& r);

    void applyDamage(float amount);
};

}  // namespace gs
