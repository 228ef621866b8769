#pragma once
// The backend-neutral device feed. A window backend translates its library's events into these
// calls (motion and sticks with y up; keys through keyFromName, so the phone's back key arrives
// as Escape); tests and input scripts call them directly.
#include <string_view>

#include "platform/input/key.h"

namespace gs {

class VirtualControls;

class DeviceEvents {
public:
    virtual ~DeviceEvents() = default;
    virtual void keyDown(Key key) = 0;
    virtual void keyUp(Key key) = 0;
    virtual void mouseMotion(float dx, float dy) = 0;  // pixels, y up
    virtual void mouseButton(MouseKey button, bool down) = 0;
    virtual void wheel(float notches) = 0;  // positive away from the player
    virtual void gamepadAxis(std::string_view axis, float value) = 0;
    virtual void gamepadButton(std::string_view button, bool down) = 0;
    // Everything held is let go (the window lost focus, the pad was unplugged).
    virtual void focusLost() = 0;
};

// Applies the desktop binding table to the virtual controls.
class BoundDeviceEvents final : public DeviceEvents {
public:
    explicit BoundDeviceEvents(VirtualControls& controls) : controls_(controls) {}
    void keyDown(Key key) override { key_(key, true); }
    void keyUp(Key key) override { key_(key, false); }
    void mouseMotion(float dx, float dy) override;
    void mouseButton(MouseKey button, bool down) override;
    void wheel(float notches) override;
    void gamepadAxis(std::string_view axis, float value) override;
    void gamepadButton(std::string_view button, bool down) override;
    void focusLost() override;

private:
    void key_(Key key, bool down);
    VirtualControls& controls_;
};

}  // namespace gs
