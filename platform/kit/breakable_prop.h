#pragma once
// A prop that breaks when its hit points run out: it is hidden and a debris copy takes its place.
#include "platform/audio/clip_ref.h"
#include "platform/core/behaviour.h"

namespace gs {

class BreakableProp : public Behaviour {
public:
    // Authored.
    float hitPoints = 40;
    Ref<GameObject> debris;    // template copied at the prop's pose when it breaks
    float debrisLifetime = 6;  // seconds before the debris copy is removed (below 0: kept)
    float debrisForce = 3;     // outward kick given to the debris' loose bodies
    ClipRef breakSound;

    static void reflect(Reflect<BreakableProp>& r);

    void applyDamage(float amount);
    void Break();
    bool broken() const { return broken_; }

private:
    bool broken_ = false;
};

}  // namespace gs
