/*
 * Chooses nightMat or dayMat by the local hour and writes it to the active scene's render
 * settings. start calls changeSky directly or through SkyBoxCheck one frame later, and update
 * turns whichever skybox is set.
 */
#include "game/environment/sky_box_generic.h"

#include "platform/render/scene_lighting.h"
#include "platform/services/device_services.h"

namespace gs {

void SkyBoxGeneric::reflect(Reflect<SkyBoxGeneric>& r) {
    r.field("allowContinousCheck", &SkyBoxGeneric::allowContinousCheck);
    r.field("minHourstoCheck", &SkyBoxGeneric::minHourstoCheck);
    r.field("maxHourstoCheck", &SkyBoxGeneric::maxHourstoCheck);
    r.field("nightMat", &SkyBoxGeneric::nightMat);
    r.field("dayMat", &SkyBoxGeneric::dayMat);
    r.field("useSkyRotation", &SkyBoxGeneric::useSkyRotation);
    r.field("useSkyRestart", &SkyBoxGeneric::useSkyRestart);
    r.field("rotaionValue", &SkyBoxGeneric::rotaionValue);
    r.operation("changeSky", &SkyBoxGeneric::changeSky);
}

void SkyBoxGeneric::start() {
    if (allowContinousCheck)
        startRoutine("SkyBoxCheck", SkyBoxCheck());
    else
        changeSky();
}

// Checks once and ends; there is no loop to follow the clock.
Routine SkyBoxGeneric::SkyBoxCheck() {
    co_await nextFrame();
    changeSky();
}

void SkyBoxGeneric::changeSky() {
    const DeviceServices* device = engine().service<DeviceServices>();
    int hour = (device ? device->localTime() : DeviceServices::systemLocalTime()).hour;
    // Both ends count: with 18 and 24, hour 18 is night and hour 0 is day. The minimum must not
    // exceed the maximum, so one range cannot span midnight.
    bool night = minHourstoCheck <= hour && hour <= maxHourstoCheck;
    RenderSettings* settings = renderSettings(engine().activeScene());
    // A scene without authored lighting gets the neutral settings on this object, so the sky shows.
    if (!settings) settings = &gameObject().add<SceneLighting>();
    settings->skybox = night ? nightMat : dayMat;
}

void SkyBoxGeneric::update() {
    if (!useSkyRotation) return;
    rotaionValue += time().deltaTime;
    // The angle grows one degree per second of deltaTime. Both 0 and -360 are the same heading as
    // 360, so the sky does not visibly jump.
    if (rotaionValue >= 360) rotaionValue = useSkyRestart ? 0.0f : -360.0f;
    if (RenderSettings* settings = renderSettings(engine().activeScene()))
        if (settings->skybox) settings->skybox->setFloat(kRotationProperty, rotaionValue);
}

}  // namespace gs
