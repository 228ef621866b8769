#pragma once
// One call that registers every engine class and installs every module into an engine.
#include "platform/render/render_options.h"

namespace gs {
class Engine;

struct PlatformOptions {
    bool headless = true;  // no window, silent audio
    RenderOptions render;  // the window, when not headless
};

void registerPlatformClasses();
void installPlatform(Engine& engine, const PlatformOptions& options = {});
}  // namespace gs
