/*
 * Orbits a camera around an object, moves it towards a point beside that object, or does both in
 * one frame, orbit first. The approach is a latch: arriving sets isReached and stops the movement,
 * and only drifting beyond MaxDistance releases it.
 */
#include "game/camera/cam_rotate.h"

#include <glm/gtx/norm.hpp>

namespace gs {

void CamRotate::reflect(Reflect<CamRotate>& r) {
    r.field("RotateObject", &CamRotate::RotateObject);
    r.field("MoveObject", &CamRotate::MoveObject);
    r.field("speed", &CamRotate::speed);
    r.field("followSpeed", &CamRotate::followSpeed);
    r.field("Offset", &CamRotate::Offset);
    r.field("RotateAxis", &CamRotate::RotateAxis);
    r.field("MaxDistance", &CamRotate::MaxDistance);
    r.field("RotateAroundObject", &CamRotate::RotateAroundObject);
    r.field("isReached", &CamRotate::isReached);
}

void CamRotate::update() {
    GameObject* around = RotateAroundObject.get();
    if (!around) return;
    float dt = time().deltaTime;
    Transform& t = transform();
    Vec3 centre = around->transform().position();
    if (RotateObject) {
        t.lookAt(centre);
        t.rotateAround(centre, RotateAxis, speed * dt);
    }
    if (MoveObject) {
        Vec3 goal = centre - Offset;
        if (!isReached) {
            t.setPosition(moveTowards(t.position(), goal, followSpeed * dt));
            if (glm::length2(goal - t.position()) < 1e-10f) isReached = true;
        }
        // The gap between arriving and MaxDistance keeps the camera from chasing small movements:
        // with MaxDistance 5, a goal that shifts 4 units is ignored, one that shifts 6 restarts
        // the approach.
        if (GetAgentDistanceFromTarget() > MaxDistance) isReached = false;
    }
}

float CamRotate::GetAgentDistanceFromTarget() const {
    GameObject* around = RotateAroundObject.get();
    return around ? distance(transform().position(), around->transform().position() - Offset) : 0.0f;
}

}  // namespace gs
