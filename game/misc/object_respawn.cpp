#include "game/misc/object_respawn.h"

namespace gs {

void ObjectRespawn::update() {
    // Only the anchor's own children count: a template with children still yields one copy.
    if (gameObject().childCount() != 0) return;
    if (GameObject* prefab = PrefebObj.get())
        instantiate(*prefab, transform().position(), identityQuat(), &gameObject());
}

}  // namespace gs
