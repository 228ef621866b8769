/*
 * Converts between Key values and their text names through one table indexed by the enum's value.
 */
#include "platform/input/key.h"

#include <array>

namespace gs {

namespace {
// The order must follow the Key enum exactly, as in Key::A = 1 and kNames[1] = "A". A key added to
// the enum needs its name at the same place, or the names after it shift.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames{
    "Unknown",   "A",          "B",        "C",         "D",   "E",      "F",     "G",          "H",
    "I",         "J",          "K",        "L",         "M",   "N",      "O",     "P",          "Q",
    "R",         "S",          "T",        "U",         "V",   "W",      "X",     "Y",          "Z",
    "0",         "1",          "2",        "3",         "4",   "5",      "6",     "7",          "8",
    "9",         "Escape",     "Delete",   "Backspace", "Tab", "Return", "Space", "Left Shift", "Right Shift",
    "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt", "Up",  "Down",   "Left",  "Right",      "[",
    "]",         "F1",         "F2",       "F3",        "F4",  "F5",     "F6",    "F7",         "F8",
    "F9",        "F10",        "F11",      "F12"};
}  // namespace

std::string_view keyName(Key key) {
    auto i = static_cast<std::size_t>(key);
    // Key::Count and other values outside the table read as "Unknown".
    return i < kNames.size() ? kNames[i] : kNames[0];
}

Key keyFromName(std::string_view name) {
    // This alias works one way: keyName(Key::Escape) gives "Escape". Matching is exact, including
    // case.
    if (name == "AC Back") return Key::Escape;
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return Key::Unknown;
}

}  // namespace gs
