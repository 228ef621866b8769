#pragma once
// Reads and writes fields of another game class by their registered names, checked against the
// field's type. The weapon reaches classes of later work (the kill bullet, its camera, the
// parachuting zombie) this way, so they plug in by registering the names they already have.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace gs {

// The float field of that name; null when the class has none (or it is not a float).
float* floatField(Component& c, std::string_view name);
// The object a reference field of that name points at; null when there is none.
GameObject* objectField(Component& c, std::string_view name);
// Points a reference field of that name (to an object or to any component class) at `target`;
// false when the class has no such field or the target does not fit its type.
bool setReferenceField(Component& c, std::string_view name, Object* target);
// The first component of that registered class on `object` or its parents.
Component* findInParentsByClass(const GameObject& object, std::string_view className);

}  // namespace gs
