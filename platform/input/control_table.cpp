#include "platform/input/control_table.h"

#include <array>

namespace gs {

namespace {
constexpr ControlKind B = ControlKind::Button;
constexpr ControlKind A = ControlKind::Axis;
constexpr ControlKind D = ControlKind::DeltaAxis;

// Sticks ease in over a fifth of a second so a flick of the thumb does not jerk the view; the
// triggers, d-pad and mouse are read as they are (the game compares them with thresholds and 0).
constexpr float kStickRate = 5;

constexpr std::array kControls{
    ControlDef{"Fire", B},
    ControlDef{"Zoom", B},
    ControlDef{"Fire Mode", B},
    ControlDef{"Jump", B},
    ControlDef{"Crouch", B},
    ControlDef{"Prone", B},
    ControlDef{"Sprint", B},
    ControlDef{"Lean Left", B},
    ControlDef{"Lean Right", B},
    ControlDef{"Use", B},
    ControlDef{"Toggle Camera", B},
    ControlDef{"Throw Grenade", B},
    ControlDef{"Melee Attack", B},
    ControlDef{"Toggle Flashlight", B},
    ControlDef{"Holster Weapon", B},
    ControlDef{"Drop Weapon", B},
    ControlDef{"Bullet Time", B},
    ControlDef{"Toggle Deadzone Aiming", B},
    ControlDef{"Help", B},
    ControlDef{"Main Menu", B},
    ControlDef{"Pause", B},
    ControlDef{"Select Next Weapon", B},
    ControlDef{"Select Previous Weapon", B},
    ControlDef{"Select Next Grenade", B},
    ControlDef{"Select Weapon 0", B},
    ControlDef{"Select Weapon 1", B},
    ControlDef{"Select Weapon 2", B},
    ControlDef{"Select Weapon 3", B},
    ControlDef{"Select Weapon 4", B},
    ControlDef{"Select Weapon 5", B},
    ControlDef{"Select Weapon 6", B},
    ControlDef{"Select Weapon 7", B},
    ControlDef{"Select Weapon 8", B},
    ControlDef{"Select Weapon 9", B},
    ControlDef{"Left", B},
    ControlDef{"Right", B},
    ControlDef{"Forward", B},
    ControlDef{"Back", B},
    // Desktop only: reloading is otherwise the on-screen reload button's job.
    ControlDef{"Reload", B},
    ControlDef{"Joystick Move X", A, kStickRate, kStickRate, true},
    ControlDef{"Joystick Move Y", A, kStickRate, kStickRate, true},
    ControlDef{"Joystick Look X", A, kStickRate, kStickRate, true},
    ControlDef{"Joystick Look Y", A, kStickRate, kStickRate, true},
    ControlDef{"Mouse X", D},
    ControlDef{"Mouse Y", D},
    ControlDef{"Mouse Scroll Wheel", D},
    ControlDef{"Xbox R Trigger", A},
    ControlDef{"Xbox L Trigger", A},
    ControlDef{"Xbox Dpad X", A},
    ControlDef{"Xbox Dpad Y", A},
};
}  // namespace

std::span<const ControlDef> controlTable() {
    return kControls;
}

const ControlDef* findControl(std::string_view name) {
    for (auto& c : kControls)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace gs
