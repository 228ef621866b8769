#include "platform/services/services.h"

#include "platform/services/browser_device_services.h"

namespace gs {

void registerServicesClasses() {
    Registry::global().add<ShatterDebris>("ShatterDebris");
}

void installServices(Engine& engine, bool headless) {
    registerServicesClasses();
#ifdef __EMSCRIPTEN__
    if (!headless) {
        engine.install<DeviceServices>(std::make_unique<BrowserDeviceServices>(engine));
        engine.install<WebClient>(std::make_unique<OfflineWebClient>());
    } else
#endif
    if (headless) {
        engine.install<DeviceServices>(std::make_unique<HeadlessDeviceServices>(engine));
        engine.install<WebClient>(std::make_unique<OfflineWebClient>());
    } else {
        engine.install<DeviceServices>(std::make_unique<DesktopDeviceServices>(engine));
        engine.install<WebClient>(std::make_unique<CurlWebClient>());
    }
    // Subsystems are ticked by pointer: installing one twice would leave the engine a stale one.
    if (!engine.service<TweenService>()) engine.install(std::make_unique<TweenService>(engine));
    if (!engine.service<ShakeService>()) engine.install(std::make_unique<ShakeService>(engine));
    engine.install<ShatterService>(std::make_unique<BasicShatterService>(engine));
}

}  // namespace gs
