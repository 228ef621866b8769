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
};

}  // namespace gs
