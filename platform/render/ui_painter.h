#pragma once
// Turns the screen-space canvases of the running scenes into flat quads: panels and images
// (with their fill), texts in the UI font, tinted by the state of the button, slider or toggle
// that targets them.
#include "platform/core/math.h"
#include "platform/render/ui_draw_list.h"

namespace gs {

class Engine;
class FontAtlas;

void paintUi(const Engine& engine, UiDrawList& out);

}  // namespace gs
