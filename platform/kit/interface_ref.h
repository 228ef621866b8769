#pragma once
// A handle to a component reached through one of the kit's game-facing interfaces
// (PlayerCommands, ArsenalWeapon, AimController). The interfaces are not engine objects, so the
// handle keeps the component and casts on each use; it reads as null once the component is gone.
#include "platform/core/game_object.h"

namespace gs {

// The first component of `object` that implements interface I.
template <class I>
Component* findInterface(const GameObject& object) {
    for (auto& c : object.components())
        if (dynamic_cast<I*>(c.get())) return c.get();
    return nullptr;
}

// This object first, then its children depth first (inactive ones included).
template <class I>
Component* findInterfaceInChildren(const GameObject& object) {
    if (auto* c = findInterface<I>(object)) return c;
    for (auto* child : object.children())
        if (auto* c = findInterfaceInChildren<I>(*child)) return c;
    return nullptr;
}

// This object first, then its parents.
template <class I>
Component* findInterfaceInParents(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto* c = findInterface<I>(*o)) return c;
    return nullptr;
}

template <class I>
I* asInterface(const Ref<Component>& ref) {
    Component* c = ref.get();
    return c ? dynamic_cast<I*>(c) : nullptr;
}

}  // namespace gs
