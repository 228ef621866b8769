/*
 * Starts a camera shake and schedules Explode, which passes each listed object to the shatter
 * service.
 */
#include "game/environment/shatter_handler.h"

#include "platform/services/shake_service.h"
#include "platform/services/shatter_service.h"

namespace gs {

void ShatterHandler::reflect(Reflect<ShatterHandler>& r) {
    r.field("objectsToExplode", &ShatterHandler::objectsToExplode);
    r.operation("Explode", &ShatterHandler::Explode);
}

void ShatterHandler::start() {
    // The string matches the operation name in reflect; keep the two alike.
    invoke("Explode", kExplodeDelay);
    if (auto* shake = engine().service<ShakeService>())
        shake->shakeOnce(kShakeMagnitude, kShakeRoughness, kShakeFadeIn, kShakeFadeOut);
}

void ShatterHandler::Explode() {
    auto* shatter = engine().service<ShatterService>();
    for (const auto& entry : objectsToExplode) {
        log("Exploding The Objects");
        // Dead entries are skipped, as is everything when the service is absent.
        if (GameObject* o = entry.get(); o && shatter) shatter->shatter(*o);
    }
}

}  // namespace gs
