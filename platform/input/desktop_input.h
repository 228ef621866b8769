#pragma once
// Routes a desktop or phone window's events: fingers to the UI, keys, mouse and pads to the
// bindings. The window backend's event sink forwards each call here unchanged (positions in
// pixels from the bottom left, motion and sticks with y up, keys by the window library's names).
#include <string_view>

#include "platform/input/key.h"
#include "platform/ui/pointer_event.h"

namespace gs {

class UiService;
class VirtualControls;

class DesktopInput {
public:
    // The mouse's pointer id in the UI, apart from any finger id.
    static constexpr PointerId kMousePointer = -1;

    DesktopInput(VirtualControls& controls, UiService* ui) : controls_(controls), ui_(ui) {}

    void keyDown(std::string_view key, bool repeat);
    void keyUp(std::string_view key);
    void mouseMotion(Vec2 position, Vec2 delta);
    // The left button acts on the UI where it lands on UI, and fires where it lands on the
    // world or on an on-screen stick area (which is the world's view on a phone).
    void mouseButton(MouseKey button, bool down, Vec2 position);
    void wheel(Vec2 delta);
    void touchDown(PointerId finger, Vec2 position);
    void touchMove(PointerId finger, Vec2 position);
    void touchUp(PointerId finger, Vec2 position);
    void gamepadAxis(std::string_view axis, float value);
    void gamepadButton(std::string_view button, bool down);
    void resized(int width, int height);
    void focus(bool gained);

private:
    bool landsOnUi(Vec2 position) const;
    VirtualControls& controls_;
    UiService* ui_;
    bool leftOnUi_ = false;  // the current left press went to the UI
};

}  // namespace gs
