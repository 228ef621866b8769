/*
 * Enters the player-side component classes in the global registry, then hands over to
 * registerKitWorldClasses for the zombies, props and effects, so one call covers both groups.
 */
#include "platform/kit/kit.h"

#include "platform/core/reflect.h"
#include "platform/kit/aim_pivot.h"
#include "platform/kit/ammo_counter.h"
#include "platform/kit/camera_rig.h"
#include "platform/kit/crosshair.h"
#include "platform/kit/damage_indicator.h"
#include "platform/kit/first_person_player.h"
#include "platform/kit/footsteps.h"
#include "platform/kit/kit_world.h"
#include "platform/kit/look_controller.h"
#include "platform/kit/map_marker.h"
#include "platform/kit/player_arsenal.h"
#include "platform/kit/player_motor.h"
#include "platform/kit/third_person_body.h"
#include "platform/kit/weapon_slots.h"

namespace gs {

void registerKitClasses() {
    Registry& r = Registry::global();
    // The string is the key the class is registered under. It does not follow a rename of the C++
    // type, so the two have to be kept in step by hand.
    r.add<FirstPersonPlayer>("FirstPersonPlayer");
    r.add<PlayerMotor>("PlayerMotor");
    r.add<Footsteps>("Footsteps");
    r.add<LookController>("LookController");
    r.add<CameraRig>("CameraRig");
    r.add<AimPivot>("AimPivot");
    r.add<ThirdPersonBody>("ThirdPersonBody");
    r.add<AmmoCounter>("AmmoCounter");
    r.add<PlayerArsenal>("PlayerArsenal");
    r.add<MapMarker>("MapMarker");
    r.add<Crosshair>("Crosshair");
    r.add<WeaponSlots>("WeaponSlots");
    r.add<DamageIndicator>("DamageIndicator");
    // A new zombie, prop or effect class belongs in that function's list rather than in this one.
    registerKitWorldClasses();
}

}  // namespace gs
