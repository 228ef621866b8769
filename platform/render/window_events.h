#pragma once
// What the window hears from the player, in terms that do not depend on the window library.
// Positions are pixels from the bottom left of the window, as viewport points are.
#include <cstdint>
#include <string_view>

#include "platform/core/math.h"

namespace gs {

enum class MouseButton { Left, Middle, Right, Other };

class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    // Keys by name: "W", "A", "Space", "Escape", "Return", "Left Shift", "Left", "Up", "F1", "AC Back"...
    virtual void keyDown(std::string_view key, bool repeat) {}
    virtual void keyUp(std::string_view key) {}
    virtual void textInput(std::string_view utf8) {}
    virtual void mouseMotion(Vec2 position, Vec2 delta) {}
    virtual void mouseButton(MouseButton button, bool down, Vec2 position) {}
    virtual void wheel(Vec2 delta) {}
    // Fingers by id; positions in window pixels.
    virtual void touchDown(std::int64_t finger, Vec2 position) {}
    virtual void touchMove(std::int64_t finger, Vec2 position) {}
    virtual void touchUp(std::int64_t finger, Vec2 position) {}
    // Pads by id; axes "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger" in [-1, 1]
    // (up on a stick is positive); buttons "a", "b", "x", "y", "back", "start", "leftshoulder"...
    virtual void gamepadAxis(int pad, std::string_view axis, float value) {}
    virtual void gamepadButton(int pad, std::string_view button, bool down) {}
    virtual void gamepadAdded(int pad) {}
    virtual void gamepadRemoved(int pad) {}
    virtual void resized(int width, int height) {}
    virtual void focus(bool gained) {}
    // Asked once per pump: whether the pointer should be held for relative look.
    virtual bool wantsPointerCapture() const { return false; }
    // The window was closed; return false to keep running (the default ends the game).
    virtual bool quit() { return true; }
};

}  // namespace gs
