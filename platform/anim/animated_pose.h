#pragma once
// A pose an animator can play: its curves write `position` and `angles`, and after the animators
// the target (a child nobody else places, or this object) sits at its rest pose moved and turned
// by them. Gun models kick, draw and dip for a reload this way without fighting the code that
// places and rolls their parents.
#include "platform/core/behaviour.h"

namespace gs {

class AnimatedPose : public Behaviour {
public:
    Vec3 position{0, 0, 0};  // offset from the rest position, in the parent's space
    Vec3 angles{0, 0, 0};    // turn from the rest rotation, degrees about the parent's axes
    Ref<GameObject> target;  // empty: this object

    static void reflect(Reflect<AnimatedPose>& r);

    void awake() override;
    void lateUpdate() override;
    void onDisable() override;  // back to rest, so a holstered gun comes out clean

private:
    GameObject* moved();
    void place(Vec3 offset, Vec3 turn);
    Vec3 restPosition_{0, 0, 0};
    Quat restRotation_{1, 0, 0, 0};
    bool rested_ = false;
};

}  // namespace gs
