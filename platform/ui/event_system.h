#pragma once
// The switch for UI pointer input: while no event system is active, every pointer is ignored
// (the game turns it off during the bullet camera so that no button reacts).
#include "platform/core/behaviour.h"

namespace gs {

class EventSystem : public Component {
public:
    float dragThreshold = 10;  // pixels a pointer moves before a drag begins

    static void reflect(Reflect<EventSystem>& r);
    void onEnable() override;
    void onDisable() override;
    // The event system in charge: the first active and enabled one in the scenes; null if none.
    static EventSystem* current(const Engine& engine);
};

}  // namespace gs
