/*
 * Registers the on-screen control classes by name for reflection and makes sure the engine has a
 * VirtualControls service.
 */
#include "platform/input/input.h"

#include "platform/core/reflect.h"
#include "platform/input/touch_look_pad.h"

namespace gs {

void registerInputClasses() {
    auto& r = Registry::global();
    r.add<VirtualStick>("VirtualStick");
    r.add<VirtualButton>("VirtualButton");
    r.add<TouchLookPad>("TouchLookPad");
}

VirtualControls& installInput(Engine& engine, bool headless) {
    (void)headless;  // the window backend feeds device() when there is one
    registerInputClasses();
    // An existing service is returned as it is, so references handed out earlier keep pointing at
    // the one in use.
    if (auto* existing = engine.service<VirtualControls>()) return *existing;
    return engine.install(std::make_unique<VirtualControls>(engine));
}

}  // namespace gs
