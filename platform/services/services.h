#pragma once
// The outside services: the device, the web, tweens, camera shakes and shattering.
#include "platform/services/device_services.h"
#include "platform/services/offline_web_client.h"
#include "platform/services/record_json.h"
#include "platform/services/shake_service.h"
#include "platform/services/shatter_service.h"
#include "platform/services/tween_service.h"
#include "platform/services/web_request.h"

namespace gs {

void registerServicesClasses();
// Installs DeviceServices, WebClient, TweenService, ShakeService and ShatterService. Headless
// engines get the recording device and the offline web.
void installServices(Engine& engine, bool headless);

}  // namespace gs
