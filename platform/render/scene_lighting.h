#pragma once
// A scene's render settings (sky, ambient light, fog), authored on a SceneLighting component.
#include "platform/core/behaviour.h"
#include "platform/render/material.h"

namespace gs {

struct RenderSettings {
    MaterialRef skybox;  // a "Sky" material; its "_Rotation" turns it (degrees)
    Color ambientLight{0.35f, 0.37f, 0.42f, 1};
    bool fog = false;
    Color fogColor{0.5f, 0.55f, 0.6f, 1};
    float fogDensity = 0.01f;  // exponential fog: 1 / density metres take away two thirds
    // While rain falls (a "Rain" sheet is shown) the haze thickens to this, over a few seconds;
    // 0 leaves it as it is.
    float rainFogDensity = 0;
    // A torch in the player's hands: a spot light from the main camera, along its view.
    bool flashlight = false;
    float flashlightIntensity = 2.2f;
    float flashlightRange = 30;
};

class SceneLighting : public Component, public RenderSettings {
public:
    static void reflect(Reflect<SceneLighting>& r) {
        r.field<MaterialRef>("skybox", &SceneLighting::skybox);
        r.field<Color>("ambientLight", &SceneLighting::ambientLight);
        r.field<bool>("fog", &SceneLighting::fog);
        r.field<Color>("fogColor", &SceneLighting::fogColor);
        r.field<float>("fogDensity", &SceneLighting::fogDensity);
        r.field<float>("rainFogDensity", &SceneLighting::rainFogDensity);
        r.field<bool>("flashlight", &SceneLighting::flashlight);
        r.field<float>("flashlightIntensity", &SceneLighting::flashlightIntensity);
        r.field<float>("flashlightRange", &SceneLighting::flashlightRange);
    }
};

// The scene's settings: its first SceneLighting (active or not); null when it has none.
RenderSettings* renderSettings(const Scene& scene);

}  // namespace gs
