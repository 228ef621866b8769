/*
 * Reacts only to colliders tagged `Player`, and leaving the trigger does not hide the scene again.
 */
#include "game/objectives/bomb_planting.h"

#include "game/objectives/show_object.h"
#include "platform/physics/collider.h"

namespace gs {

void BombPlanting::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    log("Player Has Started Planting  !");
    showObject(_plantingScene, true);
}

}  // namespace gs
