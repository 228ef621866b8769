#pragma once
// The weapons module: the weapon record and its work, the aim class and the shared records.
namespace gs {
// Registers WeaponBehavior, Ironsights and CamAndWeapAnims (idempotent).
void registerWeaponClasses();
}  // namespace gs
