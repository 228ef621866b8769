#pragma once
// The weapon pivot: the object between the camera and the weapon holder. The aim class sets an
// animation offset target; the pivot eases toward it so view-model motion never snaps.
#include "platform/core/behaviour.h"

namespace gs {

class AimPivot : public Behaviour {
public:
    Vec3 animOffset{0, 0, 0};      // target offset from the rest position, in the parent's space
    bool deadZoneZooming = false;  // aiming inside the dead zone while zoomed
    float smoothTime = 0.08f;      // seconds to close most of the gap to the target

    static void reflect(Reflect<AimPivot>& r);

    void awake() override;
    void update() override;

    Vec3 restPosition() const { return restPosition_; }

private:
    Vec3 restPosition_{0, 0, 0};
    Vec3 offset_{0, 0, 0};
    Vec3 velocity_{0, 0, 0};
};

}  // namespace gs
