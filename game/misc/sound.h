#pragma once
// Music and ambience that carry on across scene loads: keeps its object for the rest of the run.
#include "platform/core/behaviour.h"

namespace gs {

class Sound : public Behaviour {
public:
    // Each copy persists, so a scene loaded again adds another one.
    void start() override { engine().keepAcrossLoads(gameObject()); }
};

}  // namespace gs
