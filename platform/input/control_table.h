#pragma once
// Every virtual control the game polls, by name, in one table: buttons, smoothed axes, and
// per-frame delta axes (mouse motion, wheel).
#include <span>
#include <string_view>

namespace gs {

enum class ControlKind {
    Button,
    Axis,       // -1..1, held until changed
    DeltaAxis,  // movement of one frame, unclamped; reads 0 the frame after
};

struct ControlDef {
    std::string_view name;
    ControlKind kind;
    // Smoothing of axis(): units per second toward a target further from 0 (sensitivity) and
    // back toward 0 (gravity). 0 reads the raw value. `snap` jumps to 0 on a reversal.
    float sensitivity = 0;
    float gravity = 0;
    bool snap = false;
};

std::span<const ControlDef> controlTable();
const ControlDef* findControl(std::string_view name);

}  // namespace gs
