/*
 * Moves a camera behind a target with its heading and height damped, then aims it at the target.
 * The distance itself is not damped, so the camera keeps up with the target's travel at once.
 */
#include "game/camera/smooth_follow.h"

namespace gs {

void SmoothFollow::reflect(Reflect<SmoothFollow>& r) {
    r.field("target", &SmoothFollow::target);
    r.field("distance", &SmoothFollow::distance);
    r.field("height", &SmoothFollow::height);
    r.field("heightDamping", &SmoothFollow::heightDamping);
    r.field("rotationDamping", &SmoothFollow::rotationDamping);
    r.operation("LateUpdateWork", &SmoothFollow::LateUpdateWork);
}

void SmoothFollow::LateUpdateWork() {
    if (GameObject* t = target.get())
        follow(transform(), t->transform(), distance, height, heightDamping, rotationDamping,
               time().deltaTime);
}

void SmoothFollow::follow(Transform& self, const Transform& target, float distance, float height,
                          float heightDamping, float rotationDamping, float dt) {
    const Vec3 goal = target.position();
    // The angle takes the short way round, so 350 to 10 degrees is a 20 degree turn; damping 3
    // over 0.02 seconds covers 6 percent of it, 1.2 degrees. The clamp stops a long frame from
    // overshooting.
    const float yaw = lerpAngle(self.eulerAngles().y, target.eulerAngles().y, clamp01(rotationDamping * dt));
    const float h = lerp(self.position().y, goal.y + height, clamp01(heightDamping * dt));
    Vec3 pos = goal - (quatFromEuler({0, yaw, 0}) * vec3::forward) * distance;
    pos.y = h;
    self.setPosition(pos);
    self.lookAt(goal);
}

}  // namespace gs
