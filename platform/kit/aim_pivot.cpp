/*
 * Eases an object's local position toward its rest position plus animOffset, taking the rest
 * position from awake.
 */
#include "platform/kit/aim_pivot.h"

namespace gs {

void AimPivot::reflect(Reflect<AimPivot>& r) {
    r.field("animOffset", &AimPivot::animOffset);
    r.field("deadZoneZooming", &AimPivot::deadZoneZooming);
    r.field("smoothTime", &AimPivot::smoothTime);
}

void AimPivot::awake() {
    restPosition_ = transform().localPosition();
}

void AimPivot::update() {
    float dt = time().deltaTime;
    // With no time step there is nothing to ease, so offset and velocity stay as they are.
    if (dt <= 0) return;
    offset_ = smoothDamp(offset_, animOffset, velocity_, smoothTime, dt);
    transform().setLocalPosition(restPosition_ + offset_);
}

}  // namespace gs
