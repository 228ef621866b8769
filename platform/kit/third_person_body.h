#pragma once
// The player's body as seen from the third-person camera: shown while the camera rig is in
// third person, hidden in first person, with an optional animator fed the walking speed.
#include "platform/anim/animator.h"
#include "platform/core/behaviour.h"

namespace gs {

class PlayerMotor;

class ThirdPersonBody : public Behaviour {
public:
    Ref<GameObject> model;   // authored: the body model, shown and hidden (not this object)
    Ref<Animator> animator;  // optional: gets "Speed" (metres per second) when it declares it
    Ref<PlayerMotor> motor;  // defaults to the motor in this object's parents

    static void reflect(Reflect<ThirdPersonBody>& r);

    void awake() override;
    void update() override;

    // Called by the camera rig when the view changes.
    void show(bool visible);
    bool shown() const { return shown_; }

private:
    bool shown_ = false;
};

}  // namespace gs
