#pragma once
// What the menus sold, put to work as a level starts: the health bought on the main menu and in
// the weapon shop, the shop's per-gun damage, magazine and scope upgrades, and the statistic
// levels raised on the gun selection screen. Every stored key keeps its meaning; this only reads.
namespace gs {

class FirstPersonPlayer;
class SettingsStore;
class WeaponBehavior;

// The menus start the player at 40 health; every 20 bought adds half the level's hit points again.
void applyBoughtHealth(FirstPersonPlayer& player, const SettingsStore& store);

// Gun `gun` of the gun selection list (weapon slot gun + 2; shop gun `gun` for 0 to 4).
void applyBoughtUpgrades(WeaponBehavior& weapon, const SettingsStore& store, int gun);

}  // namespace gs
