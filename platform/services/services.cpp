/*
 * Chooses the device and web client for the build and run mode, then installs them in the engine
 * along with the tween, shake and shatter services. Class registration comes first.
 */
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
        auto web = std::make_unique<OfflineWebClient>();
        // Must come before the move below, which leaves web null.
        serveRemoteData(*web);
        engine.install<WebClient>(std::move(web));
    } else {
        engine.install<DeviceServices>(std::make_unique<DesktopDeviceServices>(engine));
        // The curl client sees only addresses without a prepared reply, so the remote data address
        // served next is answered locally even on a desktop with a network.
        auto web = std::make_unique<OfflineWebClient>(std::make_unique<CurlWebClient>());
        serveRemoteData(*web);
        engine.install<WebClient>(std::move(web));
    }
    // Subsystems are ticked by pointer: installing one twice would leave the engine a stale one.
    if (!engine.service<TweenService>()) engine.install(std::make_unique<TweenService>(engine));
    if (!engine.service<ShakeService>()) engine.install(std::make_unique<ShakeService>(engine));
    engine.install<ShatterService>(std::make_unique<BasicShatterService>(engine));
}

}  // namespace gs
