/*
 * Holds an on/off state, shows or hides the check mark to match, and tells listeners when it
 * flips.
 */
#include "platform/ui/toggle.h"

namespace gs {

void Toggle::reflect(Reflect<Toggle>& r) {
    r.inherit<Selectable>();
    r.field("isOn", &Toggle::isOn_);
    r.field("onValueChanged", &Toggle::onValueChanged);
    r.field("graphic", &Toggle::graphic);
    r.operation("setIsOn", &Toggle::setIsOn);
}

void Toggle::awake() {
    Selectable::awake();
    updateVisuals();
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    updateVisuals();
    // Raised last, so listeners find the state and check mark already updated.
    onValueChanged.invoke(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    updateVisuals();
}

void Toggle::updateVisuals() {
    if (auto* g = graphic.get()) g->setEnabled(isOn_);
}

bool Toggle::onPointerClick(const PointerEvent&) {
    // A disabled toggle keeps its state but still takes the click.
    if (isInteractable()) setIsOn(!isOn_);
    return true;
}

}  // namespace gs
