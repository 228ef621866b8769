/*
 * Puts the weapon, aim and camera animation classes in the global registry, each under its own
 * class name.
 */
#include "game/weapons/weapons.h"

#include "game/weapons/cam_and_weap_anims.h"
#include "game/weapons/ironsights.h"
#include "game/weapons/weapon_behavior.h"

namespace gs {

void registerWeaponClasses() {
    Registry& r = Registry::global();
    r.add<WeaponBehavior>("WeaponBehavior");
    r.add<Ironsights>("Ironsights");
    r.add<CamAndWeapAnims>("CamAndWeapAnims");
}

}  // namespace gs
