#include "platform/input/touch_look_pad.h"

#include "platform/input/virtual_controls.h"
#include "platform/ui/canvas.h"

namespace gs {

void TouchLookPad::reflect(Reflect<TouchLookPad>& r) {
    r.field("horizontalAxis", &TouchLookPad::horizontalAxis);
    r.field("verticalAxis", &TouchLookPad::verticalAxis);
    r.field("lookPerUnit", &TouchLookPad::lookPerUnit);
}

bool TouchLookPad::onPointerDown(const PointerEvent& e) {
    if (pointer_ != kNone) return true;  // another finger already looks
    pointer_ = e.pointerId;
    last_ = e.position;
    return true;
}

bool TouchLookPad::onDrag(const PointerEvent& e) {
    if (e.pointerId != pointer_) return false;
    float scale = 1;
    if (auto* c = gameObject().getInParent<Canvas>()) scale = c->scaleFactor();
    // Canvas units, so a swipe across the same part of the screen turns as far on every phone.
    Vec2 moved = (e.position - last_) / (scale > 0 ? scale : 1.0f);
    last_ = e.position;
    if (auto* controls = engine().service<VirtualControls>()) {
        controls->addAxisDelta(horizontalAxis, moved.x * lookPerUnit);
        controls->addAxisDelta(verticalAxis, moved.y * lookPerUnit);
    }
    return true;
}

bool TouchLookPad::onPointerUp(const PointerEvent& e) {
    if (e.pointerId == pointer_) pointer_ = kNone;
    return true;
}

}  // namespace gs
