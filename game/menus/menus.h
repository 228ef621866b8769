#pragma once
// Menus, shop and progression screens: the shop and its upgrade panels, gun selection, the main
// menu, mode, chapter and level selection, and the model turntable.
namespace gs {
// Registers the menu classes with the global registry (idempotent).
void registerMenuClasses();
}  // namespace gs
