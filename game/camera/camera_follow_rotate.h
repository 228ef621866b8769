#pragma once
// A camera held at a fixed offset from the player, facing it; the optional orbit only turns it.
#include "platform/core/behaviour.h"

namespace gs {

class CameraFollowRotate : public Behaviour {
public:
    bool RotateObject = false;
    float speed = 10;  // degrees per second
    Vec3 RotateAxis{0, 1, 0};
    Ref<GameObject> player;
    Vec3 offset{0, 2, -5};

    static void reflect(Reflect<CameraFollowRotate>& r);

    void start() override;
    void update() override;
};

}  // namespace gs
