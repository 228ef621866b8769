#include "platform/services/browser_device_services.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/core/engine.h"

namespace gs {

BrowserDeviceServices::BrowserDeviceServices(Engine& engine, DeviceSettings settings)
    : DeviceServices(engine, std::move(settings)) {
    setNetworkReachable(true);
}

bool BrowserDeviceServices::launch(const std::string& url) {
    // The game's page stays where it is; with noopener the new tab gets no handle back to it
    // (and window.open answers null, so there is nothing more to learn).
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
    engine().log("open address " + url);
    return true;
}

}  // namespace gs
#endif
