#pragma once
// The UI module: canvases, rects, texts, images with fill, buttons, sliders, toggles, the event
// system and pointer dispatch.
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_script.h"
#include "platform/ui/ui_service.h"

namespace gs {

void registerUiClasses();
// Installs the UI service (once; later calls keep the first). Headless and windowed builds share
// it: only the device backend feeding it differs.
UiService& installUi(Engine& engine, bool headless = true);

}  // namespace gs
