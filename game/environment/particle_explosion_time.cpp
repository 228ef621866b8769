/*
 * Sleeps for Time, then activates child 0 if there is one.
 */
#include "game/environment/particle_explosion_time.h"

namespace gs {

Routine ParticleExplosionTime::EnableChild() {
    co_await seconds(Time);
    if (GameObject* first = gameObject().child(0)) first->setActive(true);
}

}  // namespace gs
