#pragma once
// Showing and hiding authored objects that may be missing or already gone.
#include "platform/core/game_object.h"

namespace gs {

inline void showObject(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}

// True when `object` is `root` or lies under it (casts must not see the caster itself).
inline bool isSelfOrBelow(const GameObject& object, const GameObject& root) {
    return &object == &root || object.isChildOf(root);
}

}  // namespace gs
