#pragma once
// The touch-controls package: virtual buttons and axes by name, on-screen sticks and buttons,
// and the desktop bindings that feed the same names.
#include "platform/input/bindings.h"
#include "platform/input/control_table.h"
#include "platform/input/desktop_input.h"
#include "platform/input/device_events.h"
#include "platform/input/key.h"
#include "platform/input/virtual_button.h"
#include "platform/input/virtual_controls.h"
#include "platform/input/virtual_stick.h"

namespace gs {

class Engine;

void registerInputClasses();
// Installs the virtual controls (once; later calls keep the first).
VirtualControls& installInput(Engine& engine, bool headless = true);

}  // namespace gs
