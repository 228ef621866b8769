#pragma once
// A damped chase camera behind and above a target, stepped by whoever calls LateUpdateWork.
#include "platform/core/behaviour.h"

namespace gs {

class SmoothFollow : public Behaviour {
public:
    Ref<GameObject> target;
    float distance = 10;
    float height = 5;
    float heightDamping = 2;
    float rotationDamping = 3;

    static void reflect(Reflect<SmoothFollow>& r);

    void LateUpdateWork();
    // One damped step behind and above `target`; the bullet camera's damped mode chases by it too.
    static void follow(Transform& self, const Transform& target, float distance, float height,
                       float heightDamping, float rotationDamping, float dt);
};

}  // namespace gs
