#include "platform/platform.h"

#include "platform/core/engine.h"

namespace gs {

void registerPlatformClasses() {}

void installPlatform(Engine& engine, const PlatformOptions& options) {
    (void)engine;
    (void)options;
    registerPlatformClasses();
}

}  // namespace gs
