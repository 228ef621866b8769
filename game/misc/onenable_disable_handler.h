#pragma once
// Relays the moments its object is shown and hidden to authored event lists.
#include "platform/core/behaviour.h"

namespace gs {

class OnenableDisableHandler : public Behaviour {
public:
    EventList OnEnabler;
    EventList OnDisabler;

    static void reflect(Reflect<OnenableDisableHandler>& r) {
        r.field("OnEnabler", &OnenableDisableHandler::OnEnabler);
        r.field("OnDisabler", &OnenableDisableHandler::OnDisabler);
    }

    void onEnable() override { OnEnabler.invoke(); }
    void onDisable() override { OnDisabler.invoke(); }
};

}  // namespace gs
