#pragma once
// A showcase camera that orbits an object and/or approaches a point beside it, approaching
// again whenever the object moves too far away.
#include "platform/core/behaviour.h"

namespace gs {

class CamRotate : public Behaviour {
public:
    bool RotateObject = false;
    bool MoveObject = false;
    float speed = 10;       // degrees per second
    float followSpeed = 5;  // units per second
    Vec3 Offset{0, 0, 0};
    Vec3 RotateAxis{0, 1, 0};
    float MaxDistance = 5;
    Ref<GameObject> RotateAroundObject;
    bool isReached = false;

    static void reflect(Reflect<CamRotate>& r);

    void update() override;
    // Distance to the approach point (the object's position less `Offset`); 0 without one.
    float GetAgentDistanceFromTarget() const;
};

}  // namespace gs
