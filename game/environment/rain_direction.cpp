#include "game/environment/rain_direction.h"

namespace gs {

void RainDirection::reflect(Reflect<RainDirection>& r) {
    r.field("angle1", &RainDirection::angle1);
    r.field("angle2", &RainDirection::angle2);
    r.field("currentAngle", &RainDirection::currentAngle);
    r.field("desiredAngle", &RainDirection::desiredAngle);
    r.operation("pickAngle1", &RainDirection::pickAngle1);
    r.operation("pickAngle2", &RainDirection::pickAngle2);
}

void RainDirection::start() {
    currentAngle = desiredAngle = angle1;
}

void RainDirection::update() {
    // Per frame, not per second: the slant eases in the same number of frames at any rate.
    currentAngle += (desiredAngle - currentAngle) * kApproachPerFrame;
    transform().setLocalRotation(angleAxis(currentAngle, vec3::right));
}

}  // namespace gs
