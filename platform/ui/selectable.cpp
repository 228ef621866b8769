/*
 * Counts the pointers holding a control and turns that count, with the interactable flag, into a
 * tint.
 */
#include "platform/ui/selectable.h"

namespace gs {

void Selectable::reflect(Reflect<Selectable>& r) {
    r.field("interactable", &Selectable::interactable);
    r.field("targetGraphic", &Selectable::targetGraphic);
    r.field("normalColor", &Selectable::normalColor);
    r.field("pressedColor", &Selectable::pressedColor);
    r.field("disabledColor", &Selectable::disabledColor);
    r.operation("setInteractable", &Selectable::setInteractable);
}

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = gameObject().get<Graphic>();
}

Color Selectable::currentColor() const {
    if (!interactable) return disabledColor;
    return isPressed() ? pressedColor : normalColor;
}

bool Selectable::onPointerDown(const PointerEvent&) {
    // A count rather than a flag: with two fingers down, lifting one still leaves it pressed.
    ++pressedPointers_;
    return true;
}

bool Selectable::onPointerUp(const PointerEvent&) {
    // Disabling resets the count, so a release arriving afterwards must not take it below zero.
    if (pressedPointers_ > 0) --pressedPointers_;
    return true;
}

}  // namespace gs
