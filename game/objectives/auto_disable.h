#pragma once
// Hides an object (its own by default) a fixed time after each enabling.
#include "platform/core/behaviour.h"

namespace gs {

class AutoDisable : public Behaviour {
public:
    float disableDelay = 3;
    Ref<GameObject> disablObject;  // optional: the own object when not set

    static void reflect(Reflect<AutoDisable>& r) {
        r.field("disableDelay", &AutoDisable::disableDelay);
        r.field("disablObject", &AutoDisable::disablObject);
    }

    void onEnable() override { startRoutine("AutoDisabler", AutoDisabler()); }
    Routine AutoDisabler();
};

}  // namespace gs
