#pragma once
// Keyboard keys and mouse buttons, named the same whatever the window library calls them. The
// phone's back key arrives as Escape.
#include <string_view>

namespace gs {

enum class Key {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Escape,
    Delete,
    Backspace,
    Tab,
    Return,
    Space,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    Up,
    Down,
    Left,
    Right,
    LeftBracket,
    RightBracket,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// Mouse buttons, as the bindings name them.
enum class MouseKey { Left, Right, Middle };

// "A", "1", "Escape", "Left Shift"... (the window library's own key names); "AC Back", the
// phone's back key, reads as Escape. "Unknown" for anything else.
std::string_view keyName(Key key);
Key keyFromName(std::string_view name);

}  // namespace gs
