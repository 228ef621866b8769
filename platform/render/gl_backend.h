#pragma once
// The OpenGL 3.3 core backend in an SDL2 window.
#include <memory>
#include <string>

#include "platform/render/render_backend.h"
#include "platform/render/render_options.h"

namespace gs {

// Opens the window and its context; null with `error` filled when there is no display or no GL 3.3.
std::unique_ptr<RenderBackend> openGlBackend(const RenderOptions& options, std::string* error);

}  // namespace gs
