/*
 * Switches the body model on and off with the view and, while it is shown, passes the motor's
 * horizontal speed to the animator.
 */
#include "platform/kit/third_person_body.h"

#include "platform/kit/player_motor.h"

namespace gs {

void ThirdPersonBody::reflect(Reflect<ThirdPersonBody>& r) {
    r.field("model", &ThirdPersonBody::model);
    r.field("animator", &ThirdPersonBody::animator);
    r.field("motor", &ThirdPersonBody::motor);
    r.operation("show", &ThirdPersonBody::show);
}

void ThirdPersonBody::awake() {
    if (!motor) motor = gameObject().getInParent<PlayerMotor>();
    // First person is the starting view.
    show(false);
}

void ThirdPersonBody::show(bool visible) {
    shown_ = visible;
    if (auto* m = model.get()) m->setActive(visible);
}

void ThirdPersonBody::update() {
    Animator* a = animator.get();
    PlayerMotor* m = motor.get();
    if (!a || !m || !shown_) return;
    // A negative id means the animator has no such parameter, so controllers without it are left
    // alone.
    int id = a->parameterId("Speed");
    if (id >= 0) a->setFloat(id, m->horizontalSpeed());
}

}  // namespace gs
