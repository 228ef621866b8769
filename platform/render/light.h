#pragma once
// Lights: the sun (directional, along the object's forward), and point and spot lights.
#include "platform/core/behaviour.h"

namespace gs {

enum class LightType { Directional, Point, Spot };
GS_ENUM_NAMES(LightType, "Directional", "Point", "Spot");

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    float range = 10;      // point and spot: distance where the light fades out
    float spotAngle = 30;  // spot: full cone angle, degrees
    float flicker = 0;     // 0 steady, up to 1: the intensity wavers like a flame's

    static void reflect(Reflect<Light>& r) {
        r.field("type", &Light::type);
        r.field("color", &Light::color);
        r.field("intensity", &Light::intensity);
        r.field("range", &Light::range);
        r.field("spotAngle", &Light::spotAngle);
        r.field("flicker", &Light::flicker);
    }
};

}  // namespace gs
