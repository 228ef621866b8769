#pragma once
// Animated camera and weapon offsets on the camera object: an animator drives the four vectors,
// the camera rig, the aim class and the weapon's roll read them.
#include "platform/core/behaviour.h"

namespace gs {

class CamAndWeapAnims : public Behaviour {
public:
    Vec3 camPosAnim{0, 0, 0};
    Vec3 camAngleAnim{0, 0, 0};
    Vec3 weapPosAnim{0, 0, 0};
    Vec3 weapAngleAnim{0, 0, 0};

    static void reflect(Reflect<CamAndWeapAnims>& r) {
        r.field("camPosAnim", &CamAndWeapAnims::camPosAnim);
        r.field("camAngleAnim", &CamAndWeapAnims::camAngleAnim);
        r.field("weapPosAnim", &CamAndWeapAnims::weapPosAnim);
        r.field("weapAngleAnim", &CamAndWeapAnims::weapAngleAnim);
    }
};

}  // namespace gs
