/*
 * Translates device events into calls on VirtualControls by scanning the binding tables. The scans
 * do not stop at the first match, so one key or button can drive several controls. Buttons and
 * axes are set with a holder, while mouse motion and wheel are added as deltas that need no
 * release.
 */
#include "platform/input/device_events.h"

#include "platform/input/bindings.h"
#include "platform/input/virtual_controls.h"

namespace gs {

namespace {
// Each binding entry holds its control as a holder of its own, so a key and a finger on the same
// control do not release each other.
template <class B>
void apply(VirtualControls& c, const B& b, bool down, float axisValue) {
    // A zero axis value marks a button. Otherwise a press sets the value and a release sets 0 for
    // the same holder: S gives -1, then 0.
    if (axisValue == 0)
        c.setButton(b.control, down, &b);
    else
        c.setAxis(b.control, down ? axisValue : 0.0f, &b);
}
}  // namespace

void BoundDeviceEvents::key_(Key key, bool down) {
    // The raw key state is set even for keys that have no binding.
    controls_.setKey(key, down);
    for (auto& b : keyBindings())
        if (b.key == key) apply(controls_, b, down, b.axisValue);
}

void BoundDeviceEvents::mouseMotion(float dx, float dy) {
    for (auto& b : mouseAxisBindings()) {
        if (b.axis == MouseAxis::X) controls_.addAxisDelta(b.control, dx * b.scale);
        if (b.axis == MouseAxis::Y) controls_.addAxisDelta(b.control, dy * b.scale);
    }
}

void BoundDeviceEvents::mouseButton(MouseKey button, bool down) {
    for (auto& b : mouseButtonBindings())
        if (b.button == button) controls_.setButton(b.control, down, &b);
}

void BoundDeviceEvents::wheel(float notches) {
    for (auto& b : mouseAxisBindings())
        if (b.axis == MouseAxis::Wheel) controls_.addAxisDelta(b.control, notches * b.scale);
}

void BoundDeviceEvents::gamepadAxis(std::string_view axis, float value) {
    for (auto& b : gamepadAxisBindings())
        if (b.axis == axis) controls_.setAxis(b.control, value * b.scale, &b);
}

void BoundDeviceEvents::gamepadButton(std::string_view button, bool down) {
    for (auto& b : gamepadButtonBindings())
        if (b.button == button) apply(controls_, b, down, b.axisValue);
}

void BoundDeviceEvents::focusLost() {
    // Clears through the controls themselves, since no releases will arrive to undo each entry's
    // hold.
    controls_.releaseAll();
}

}  // namespace gs
