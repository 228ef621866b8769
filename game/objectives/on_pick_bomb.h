#pragma once
// A trigger on the bomb: the player walking in raises the pick-up event.
#include "platform/core/behaviour.h"

namespace gs {

class OnPickBomb : public Behaviour {
public:
    EventList OnPicking;

    static void reflect(Reflect<OnPickBomb>& r) { r.field("OnPicking", &OnPickBomb::OnPicking); }

    void onTriggerEnter(Collider& other) override;
};

}  // namespace gs
