/*
 * Disables a button on each click and hands it to a routine that enables it again after
 * `delayTiem` seconds. `start` can run the same cycle once for the button on its own object.
 */
#include "game/objectives/button_auto_enable_disable.h"

namespace gs {

void ButtonAutoEnableDisable::reflect(Reflect<ButtonAutoEnableDisable>& r) {
    r.field("autoConfigure", &ButtonAutoEnableDisable::autoConfigure);
    r.field("delayTiem", &ButtonAutoEnableDisable::delayTiem);
    r.operation("ButtonClick", &ButtonAutoEnableDisable::ButtonClick);
}

void ButtonAutoEnableDisable::start() {
    if (autoConfigure) ButtonClick(gameObject().get<Button>());
}

void ButtonAutoEnableDisable::ButtonClick(Button* interactbutton) {
    if (!interactbutton) return;
    interactbutton->setInteractable(false);
    startRoutine("ButtonEnable", ButtonEnable(interactbutton));
}

// Takes a `Ref` so that the button is looked up again after the wait and skipped if null.
Routine ButtonAutoEnableDisable::ButtonEnable(Ref<Button> btn) {
    co_await seconds(delayTiem);
    if (Button* b = btn.get()) b->setInteractable(true);
}

}  // namespace gs
