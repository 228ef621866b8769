#include "platform/ui/button.h"

namespace gs {

void Button::reflect(Reflect<Button>& r) {
    r.inherit<Selectable>();
    r.field("onClick", &Button::onClick);
    r.field("onPointerDown", &Button::pressCalls);
    r.field("onPointerUp", &Button::releaseCalls);
}

// Hidden while held: the finger's release will not reach it, so the release is raised now
// (a hold-to-run button must not leave the player running). Not while being destroyed.
void Button::onDisable() {
    Selectable::onDisable();
    bool release = raisedPresses_ > 0 && gameObject().alive();
    raisedPresses_ = 0;
    if (release) releaseCalls.invoke();
}

bool Button::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    if (isInteractable()) {
        ++raisedPresses_;
        pressCalls.invoke();
    }
    return true;
}

bool Button::onPointerUp(const PointerEvent& e) {
    Selectable::onPointerUp(e);
    if (raisedPresses_ > 0) {
        --raisedPresses_;
        releaseCalls.invoke();
    }
    return true;
}

// A button that does not react still takes the click, so it never falls through to what lies
// behind it.
bool Button::onPointerClick(const PointerEvent&) {
    if (isInteractable()) onClick.invoke();
    return true;
}

}  // namespace gs
