#pragma once
// The desktop bindings: keyboard keys, mouse buttons and axes, gamepad buttons and axes, each
// mapped to a virtual control name. One table, read by BoundDeviceEvents.
#include <span>
#include <string_view>

#include "platform/input/key.h"

namespace gs {

// The phone's back key, as the menus poll it.
inline constexpr Key kBackKey = Key::Escape;

// `axisValue` 0 holds a button; anything else adds that value to an axis while held.
struct KeyBinding {
    Key key;
    std::string_view control;
    float axisValue = 0;
};

struct MouseButtonBinding {
    MouseKey button;
    std::string_view control;
};

enum class MouseAxis { X, Y, Wheel };

// Mouse motion in pixels (y up) and wheel notches, times `scale`, for one frame.
struct MouseAxisBinding {
    MouseAxis axis;
    std::string_view control;
    float scale;
};

// Gamepad axes and buttons by their common names ("leftx", "righttrigger", "a", "dpleft"...).
// Stick values arrive as -1..1 with up positive, triggers as 0..1.
struct GamepadAxisBinding {
    std::string_view axis;
    std::string_view control;
    float scale;
};

struct GamepadButtonBinding {
    std::string_view button;
    std::string_view control;
    float axisValue = 0;
};

std::span<const KeyBinding> keyBindings();
std::span<const MouseButtonBinding> mouseButtonBindings();
std::span<const MouseAxisBinding> mouseAxisBindings();
std::span<const GamepadAxisBinding> gamepadAxisBindings();
std::span<const GamepadButtonBinding> gamepadButtonBindings();

}  // namespace gs
