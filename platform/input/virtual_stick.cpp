/*
 * Turns one finger's drag into a pair of axis values and moves two pictures to match. A press
 * claims the stick and fixes an origin; later drags of that finger go through follow, which
 * measures the offset from the origin, and feed stores the result and hands it to the
 * VirtualControls service. Lifting the finger or disabling the component runs release, which sends
 * zeros and puts the pictures back at the positions read in awake.
 */
#include "platform/input/virtual_stick.h"

#include "platform/input/virtual_controls.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace gs {

void VirtualStick::reflect(Reflect<VirtualStick>& r) {
    r.field("horizontalAxis", &VirtualStick::horizontalAxis);
    r.field("verticalAxis", &VirtualStick::verticalAxis);
    r.field("axesToUse", &VirtualStick::axesToUse);
    r.field("movementRange", &VirtualStick::movementRange);
    r.field("floating", &VirtualStick::floating);
    r.field("background", &VirtualStick::background);
    r.field("handle", &VirtualStick::handle);
}

void VirtualStick::awake() {
    if (auto* b = background.get())
        if (auto* r = b->get<UiRect>()) backgroundRest_ = r->anchoredPosition;
    if (auto* h = handle.get())
        if (auto* r = h->get<UiRect>()) handleRest_ = r->anchoredPosition;
}

bool VirtualStick::onPointerDown(const PointerEvent& e) {
    if (pointer_ != kNone) return true;  // another finger already steers it
    pointer_ = e.pointerId;
    origin_ = e.position;
    // A fixed stick measures from its centre, so a press off centre deflects it at once; a
    // floating one starts at zero.
    if (!floating)
        if (auto* r = gameObject().get<UiRect>()) origin_ = r->screenRect().center();
    follow(e.position);
    return true;
}

bool VirtualStick::onDrag(const PointerEvent& e) {
    if (e.pointerId != pointer_) return false;
    follow(e.position);
    return true;
}

bool VirtualStick::onPointerUp(const PointerEvent& e) {
    // Another finger's lift is consumed but does not let go of the stick.
    if (e.pointerId != pointer_) return true;
    release();
    return true;
}

void VirtualStick::follow(Vec2 position) {
    float scale = 1;
    if (auto* c = gameObject().getInParent<Canvas>()) scale = c->scaleFactor();
    float range = movementRange * scale;
    // Positions are scaled up from canvas units: at scale 2 and range 100, a 150-pixel drag gives
    // 0.75. A range of zero or less gives no deflection instead of a division by zero.
    Vec2 v = range > 0 ? (position - origin_) / range : Vec2(0, 0);
    float len = glm::length(v);
    // Limits the length, not each axis, so a diagonal is no stronger than a straight push: (1.2,
    // 1.6) becomes (0.6, 0.8).
    if (len > 1) v /= len;
    if (axesToUse == StickAxes::OnlyHorizontal) v.y = 0;
    if (axesToUse == StickAxes::OnlyVertical) v.x = 0;
    feed(v);
    showThumb(true);
}

// Reads value_ for the knob, so feed has to run first; the limited value keeps the knob within
// movementRange of the ring.
void VirtualStick::showThumb(bool held) {
    auto* area = gameObject().get<UiRect>();
    if (!area) return;
    float scale = 1;
    if (auto* c = gameObject().getInParent<Canvas>()) scale = c->scaleFactor();
    if (scale <= 0) scale = 1;
    // Canvas units from the stick area's bottom left corner.
    Vec2 origin = (origin_ - area->screenRect().min) / scale;
    if (auto* b = background.get())
        if (auto* r = b->get<UiRect>()) r->anchoredPosition = held ? origin : backgroundRest_;
    if (auto* h = handle.get())
        if (auto* r = h->get<UiRect>())
            r->anchoredPosition = held ? origin + value_ * movementRange : handleRest_;
}

void VirtualStick::feed(Vec2 v) {
    value_ = v;
    auto* controls = engine().service<VirtualControls>();
    if (!controls) return;
    // An axis that is not in use is not written at all, not even with zero.
    if (axesToUse != StickAxes::OnlyVertical) controls->setAxis(horizontalAxis, v.x, this);
    if (axesToUse != StickAxes::OnlyHorizontal) controls->setAxis(verticalAxis, v.y, this);
}

void VirtualStick::release() {
    pointer_ = kNone;
    feed({0, 0});
    showThumb(false);
}

}  // namespace gs
