/*
 * Raises the pick-up event whenever a collider tagged Player enters the trigger.
 */
#include "game/objectives/on_pick_bomb.h"

#include "platform/physics/collider.h"

namespace gs {

void OnPickBomb::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    OnPicking.invoke();
    log("Player Has Picked The Bomb !");
}

}  // namespace gs
