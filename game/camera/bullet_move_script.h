#pragma once
// A plain mover: flies its object straight along its own forward axis.
#include "platform/core/behaviour.h"

namespace gs {

class BulletMoveScript : public Behaviour {
public:
    float bulletTransformSpeed = 0;  // units per game second

    static void reflect(Reflect<BulletMoveScript>& r) {
        r.field("bulletTransformSpeed", &BulletMoveScript::bulletTransformSpeed);
    }

    void update() override;
    // One step of straight flight along the object's own forward axis; the kill bullet flies by it too.
    static void fly(Transform& t, float speed, float dt);
};

}  // namespace gs
