/*
 * Splits window events between the UI and the bound device feed. Fingers go straight to the UI,
 * while keys, wheel and gamepad go to the device feed. The left mouse button goes to one or the
 * other, chosen at the press and remembered in leftOnUi_ until the release. The UI may be null; UI
 * events are then dropped and the left button always reaches the bindings.
 */
#include "platform/input/desktop_input.h"

#include "platform/input/device_events.h"
#include "platform/input/touch_look_pad.h"
#include "platform/input/virtual_controls.h"
#include "platform/input/virtual_stick.h"
#include "platform/ui/ui_service.h"

namespace gs {

void DesktopInput::keyDown(std::string_view key, bool repeat) {
    // Auto-repeat is dropped, so a held key counts as one press.
    if (!repeat) controls_.device().keyDown(keyFromName(key));
}

void DesktopInput::keyUp(std::string_view key) {
    controls_.device().keyUp(keyFromName(key));
}

void DesktopInput::mouseMotion(Vec2 position, Vec2 delta) {
    controls_.device().mouseMotion(delta.x, delta.y);
    // The UI follows the mouse only during a left press that began on it.
    if (ui_ && leftOnUi_) ui_->pointerMove(kMousePointer, position);
}

// While the pointer is held for look the cursor is hidden: a click is a shot, never a UI press.
bool DesktopInput::landsOnUi(Vec2 position) const {
    if (!ui_ || !ui_->currentEventSystem() || controls_.pointerCaptured()) return false;
    GameObject* hit = ui_->raycast(position);
    return hit && !hit->getInParent<VirtualStick>() && !hit->getInParent<TouchLookPad>();
}

void DesktopInput::mouseButton(MouseKey button, bool down, Vec2 position) {
    if (button == MouseKey::Left) {
        // Only a press decides the target. A press on the UI dragged off it still ends in
        // pointerUp, and a shot released over a UI element still releases its binding.
        if (down) leftOnUi_ = landsOnUi(position);
        if (leftOnUi_) {
            if (down)
                ui_->pointerDown(kMousePointer, position);
            else
                ui_->pointerUp(kMousePointer, position);
            if (!down) leftOnUi_ = false;
            return;
        }
    }
    controls_.device().mouseButton(button, down);
}

void DesktopInput::wheel(Vec2 delta) {
    controls_.device().wheel(delta.y);
}

void DesktopInput::touchDown(PointerId finger, Vec2 position) {
    if (ui_) ui_->pointerDown(finger, position);
}
void DesktopInput::touchMove(PointerId finger, Vec2 position) {
    if (ui_) ui_->pointerMove(finger, position);
}
void DesktopInput::touchUp(PointerId finger, Vec2 position) {
    if (ui_) ui_->pointerUp(finger, position);
}

void DesktopInput::gamepadAxis(std::string_view axis, float value) {
    controls_.device().gamepadAxis(axis, value);
}

void DesktopInput::gamepadButton(std::string_view button, bool down) {
    controls_.device().gamepadButton(button, down);
}

void DesktopInput::resized(int width, int height) {
    if (ui_) ui_->setScreenSize({static_cast<float>(width), static_cast<float>(height)});
}

// Keys released while the window was away never arrive: let go of everything.
void DesktopInput::focus(bool gained) {
    if (gained) return;
    controls_.device().focusLost();
    // Ends the open UI press at a point outside the screen, whose origin is the bottom left
    // corner. The flag is cleared afterwards so a late button release goes to the bindings
    // instead.
    if (ui_ && leftOnUi_) ui_->pointerUp(kMousePointer, {-1, -1});
    leftOnUi_ = false;
}

}  // namespace gs
