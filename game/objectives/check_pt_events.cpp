/*
 * Raises `checkPtEvent` on every entry by the player, not just the first.
 */
#include "game/objectives/check_pt_events.h"

#include "platform/physics/collider.h"

namespace gs {

void CheckPtEvents::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("Player")) checkPtEvent.invoke();
}

}  // namespace gs
