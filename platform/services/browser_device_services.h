#pragma once
// The browser build's device: addresses open in a new tab of the player's browser. The advert
// and remote-data services stay the offline ones there, so the network counts as reachable, as
// it does headless.
#include "platform/services/device_services.h"

namespace gs {

class BrowserDeviceServices : public DeviceServices {
public:
    explicit BrowserDeviceServices(Engine& engine, DeviceSettings settings = {});

protected:
    bool launch(const std::string& url) override;
};

}  // namespace gs
