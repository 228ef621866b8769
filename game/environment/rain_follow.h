#pragma once
// Keeps the rain emitter around the view: drags its root along at a fixed local offset. The
// player carries one, and so do the cameras that take the view away from the player (a level's
// intro camera during the briefing, the blast camera); of the followers that are on, the one on
// the camera drawn on top leads, so the rain is always around what is on screen.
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

    void onEnable() override;
    void onDisable() override;
    void update() override;
    // True when this follower leads the rain it drags.
    bool leads() const;

private:
    float rank() const;
};

}  // namespace gs
