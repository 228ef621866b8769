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
    GameObject* t = target.get();
    if (!t) return;
    float dt = time().deltaTime;
    Transform& self = transform();
    Vec3 goal = t->transform().position();
    float yaw =
        lerpAngle(self.eulerAngles().y, t->transform().eulerAngles().y, clamp01(rotationDamping * dt));
    float h = lerp(self.position().y, goal.y + height, clamp01(heightDamping * dt));
    Vec3 pos = goal - (quatFromEuler({0, yaw, 0}) * vec3::forward) * distance;
    pos.y = h;
    self.setPosition(pos);
    self.lookAt(goal);
}

}  // namespace gs
