/*
 * Groups the references to one weapon's objects, muzzle renderer and effect points, and registers
 * each under its member name.
 */
#pragma once
// One weapon's model parts, as the scenes list them. No game code reads it.
#include "platform/core/reflect.h"
#include "platform/render/mesh_renderer.h"

namespace gs {

struct MultiDimensionalWeapons {
    Ref<GameObject> weaponObject, weaponObject2, weaponObjectBack;
    Ref<MeshRenderer> muzzleFlashRenderer;
    Ref<GameObject> muzzleSmokePos, shellEjectPos;

    // Look-up goes by these strings, not by the C++ names, so a member may be renamed while its
    // string must stay.
    static void reflect(Reflect<MultiDimensionalWeapons>& r) {
        r.field("weaponObject", &MultiDimensionalWeapons::weaponObject);
        r.field("weaponObject2", &MultiDimensionalWeapons::weaponObject2);
        r.field("weaponObjectBack", &MultiDimensionalWeapons::weaponObjectBack);
        r.field("muzzleFlashRenderer", &MultiDimensionalWeapons::muzzleFlashRenderer);
        r.field("muzzleSmokePos", &MultiDimensionalWeapons::muzzleSmokePos);
        r.field("shellEjectPos", &MultiDimensionalWeapons::shellEjectPos);
    }
};

}  // namespace gs
