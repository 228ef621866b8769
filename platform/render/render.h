#pragma once
// The render module: cameras, meshes, materials, lights, lines, particles, post effects, the
// window and its event pump.
#include "platform/render/render_options.h"

namespace gs {
class Engine;
class Renderer;

void registerRenderClasses();
// Installs the Renderer with the OpenGL window, or the null backend when headless. A window that
// cannot open is logged and the null backend stands in, so the game still runs.
Renderer& installRender(Engine& engine, const RenderOptions& options);
void installRender(Engine& engine, bool headless);
}  // namespace gs
