#pragma once
// Explosion effects: reveals the effect's first child a moment after each time it is shown.
#include "platform/core/behaviour.h"

namespace gs {

class ParticleExplosionTime : public Behaviour {
public:
    float Time = 2;  // game seconds

    static void reflect(Reflect<ParticleExplosionTime>& r) { r.field("Time", &ParticleExplosionTime::Time); }

    void onEnable() override { startRoutine("EnableChild", EnableChild()); }
    Routine EnableChild();
};

}  // namespace gs
