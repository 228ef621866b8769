#pragma once
// Tilts the rain (this object's forward axis) smoothly between two angles about its local x axis.
#include "platform/core/behaviour.h"

namespace gs {

class RainDirection : public Behaviour {
public:
    static constexpr float kApproachPerFrame = 0.05f;  // share of the remaining gap closed each frame

    float angle1 = 90;  // degrees; 90 is straight down
    float angle2 = 45;
    float currentAngle = 0;
    float desiredAngle = 0;

    static void reflect(Reflect<RainDirection>& r);

    void pickAngle1() { desiredAngle = angle1; }
    void pickAngle2() { desiredAngle = angle2; }

    void start() override;
    void update() override;
};

}  // namespace gs
