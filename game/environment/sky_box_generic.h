#pragma once
// Picks the scene's sky from the device's local clock (night in the evening, day otherwise) and
// can turn it slowly.
#include "platform/core/behaviour.h"
#include "platform/render/material.h"

namespace gs {

class SkyBoxGeneric : public Behaviour {
public:
    static constexpr const char* kRotationProperty = "_Rotation";

    bool allowContinousCheck = false;  // choose one frame after start instead of at start
    float minHourstoCheck = 18;        // first local hour that counts as night
    float maxHourstoCheck = 24;        // last local hour that counts as night
    MaterialRef nightMat;
    MaterialRef dayMat;
    bool useSkyRotation = false;
    bool useSkyRestart = false;  // wrap the turn to 0 instead of -360
    float rotaionValue = 0;      // degrees

    static void reflect(Reflect<SkyBoxGeneric>& r);

    void changeSky();
    Routine SkyBoxCheck();

    void start() override;
    void update() override;
};

}  // namespace gs
