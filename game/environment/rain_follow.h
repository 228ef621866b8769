#pragma once
// Keeps the rain emitter around the player: drags its root along at a fixed local offset.
#include "platform/core/behaviour.h"

namespace gs {

class RainFollow : public Behaviour {
public:
    Ref<GameObject> rainRoot;
    Vec3 offset{0, 4, 0};  // in this object's local space

    static void reflect(Reflect<RainFollow>& r) {
        r.field("rainRoot", &RainFollow::rainRoot);
        r.field("offset", &RainFollow::offset);
    }

    void update() override;
};

}  // namespace gs
