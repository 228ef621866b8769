/*
 * Holds the fixed tables that tie physical keys, buttons and axes to virtual control names, and
 * hands them out as read-only spans. BoundDeviceEvents scans a table for entries matching an event
 * and passes the entry's control name and value on to VirtualControls. The address of an entry
 * also identifies who holds the control, so the tables must stay in static storage. Control names
 * are plain text and have to equal the names in the control table exactly.
 */
#include "platform/input/bindings.h"

#include <array>

namespace gs {

namespace {
// A third value makes the entry drive an axis: W puts 1 on "Joystick Move Y" and S puts -1.
// Entries without it hold a button, so a new entry for an axis control needs a nonzero value. Both
// shift keys name "Sprint" but are separate entries, hence separate holders: letting go of one
// does not let go of the other.
constexpr std::array kKeys{
    KeyBinding{Key::W, "Joystick Move Y", 1},
    KeyBinding{Key::S, "Joystick Move Y", -1},
    KeyBinding{Key::A, "Joystick Move X", -1},
    KeyBinding{Key::D, "Joystick Move X", 1},
    KeyBinding{Key::Up, "Forward"},
    KeyBinding{Key::Down, "Back"},
    KeyBinding{Key::Left, "Left"},
    KeyBinding{Key::Right, "Right"},
    KeyBinding{Key::Space, "Jump"},
    KeyBinding{Key::LeftShift, "Sprint"},
    KeyBinding{Key::RightShift, "Sprint"},
    KeyBinding{Key::C, "Crouch"},
    KeyBinding{Key::X, "Prone"},
    KeyBinding{Key::R, "Reload"},
    KeyBinding{Key::Q, "Lean Left"},
    KeyBinding{Key::E, "Lean Right"},
    KeyBinding{Key::F, "Use"},
    KeyBinding{Key::P, "Toggle Camera"},
    KeyBinding{Key::G, "Throw Grenade"},
    KeyBinding{Key::V, "Melee Attack"},
    KeyBinding{Key::L, "Toggle Flashlight"},
    KeyBinding{Key::H, "Holster Weapon"},
    KeyBinding{Key::K, "Drop Weapon"},
    KeyBinding{Key::B, "Fire Mode"},
    KeyBinding{Key::T, "Bullet Time"},
    KeyBinding{Key::Z, "Toggle Deadzone Aiming"},
    KeyBinding{Key::N, "Select Next Grenade"},
    KeyBinding{Key::RightBracket, "Select Next Weapon"},
    KeyBinding{Key::LeftBracket, "Select Previous Weapon"},
    KeyBinding{Key::F1, "Help"},
    KeyBinding{Key::Tab, "Main Menu"},
    KeyBinding{Key::Escape, "Pause"},
    KeyBinding{Key::Num1, "Select Weapon 1"},
    KeyBinding{Key::Num2, "Select Weapon 2"},
    KeyBinding{Key::Num3, "Select Weapon 3"},
    KeyBinding{Key::Num4, "Select Weapon 4"},
    KeyBinding{Key::Num5, "Select Weapon 5"},
    KeyBinding{Key::Num6, "Select Weapon 6"},
    KeyBinding{Key::Num7, "Select Weapon 7"},
    KeyBinding{Key::Num8, "Select Weapon 8"},
    KeyBinding{Key::Num9, "Select Weapon 9"},
    KeyBinding{Key::Num0, "Select Weapon 0"},
};

// These entries have no axis value, so a mouse button can only hold a button control.
constexpr std::array kMouseButtons{
    MouseButtonBinding{MouseKey::Left, "Fire"},
    MouseButtonBinding{MouseKey::Right, "Zoom"},
    MouseButtonBinding{MouseKey::Middle, "Melee Attack"},
};

// The scale turns pixels or notches into axis movement: 20 pixels to the right add 20 * 0.1 = 2 to
// "Mouse X".
constexpr std::array kMouseAxes{
    MouseAxisBinding{MouseAxis::X, "Mouse X", 0.1f},
    MouseAxisBinding{MouseAxis::Y, "Mouse Y", 0.1f},
    MouseAxisBinding{MouseAxis::Wheel, "Mouse Scroll Wheel", 0.1f},
};

// A scale of 1 passes the stick or trigger value through; a negative one would flip its direction.
// The left stick shares its two controls with W, A, S and D.
constexpr std::array kPadAxes{
    GamepadAxisBinding{"leftx", "Joystick Move X", 1},
    GamepadAxisBinding{"lefty", "Joystick Move Y", 1},
    GamepadAxisBinding{"rightx", "Joystick Look X", 1},
    GamepadAxisBinding{"righty", "Joystick Look Y", 1},
    GamepadAxisBinding{"lefttrigger", "Xbox L Trigger", 1},
    GamepadAxisBinding{"righttrigger", "Xbox R Trigger", 1},
};

// The d-pad's four buttons form two axes by opposite signs, such as -1 for "dpleft" and 1 for
// "dpright"; the other entries hold buttons.
constexpr std::array kPadButtons{
    GamepadButtonBinding{"a", "Jump"},
    GamepadButtonBinding{"b", "Crouch"},
    GamepadButtonBinding{"x", "Reload"},
    GamepadButtonBinding{"y", "Select Next Weapon"},
    GamepadButtonBinding{"leftshoulder", "Throw Grenade"},
    GamepadButtonBinding{"rightshoulder", "Melee Attack"},
    GamepadButtonBinding{"leftstick", "Sprint"},
    GamepadButtonBinding{"rightstick", "Toggle Camera"},
    GamepadButtonBinding{"start", "Pause"},
    GamepadButtonBinding{"back", "Main Menu"},
    GamepadButtonBinding{"dpleft", "Xbox Dpad X", -1},
    GamepadButtonBinding{"dpright", "Xbox Dpad X", 1},
    GamepadButtonBinding{"dpup", "Xbox Dpad Y", 1},
    GamepadButtonBinding{"dpdown", "Xbox Dpad Y", -1},
};
}  // namespace

// The span views the static table, so it never dangles and each call exposes the same entry
// addresses. A release relies on this to name the same holder as its press.
std::span<const KeyBinding> keyBindings() {
    return kKeys;
}
std::span<const MouseButtonBinding> mouseButtonBindings() {
    return kMouseButtons;
}
std::span<const MouseAxisBinding> mouseAxisBindings() {
    return kMouseAxes;
}
std::span<const GamepadAxisBinding> gamepadAxisBindings() {
    return kPadAxes;
}
std::span<const GamepadButtonBinding> gamepadButtonBindings() {
    return kPadButtons;
}

}  // namespace gs
