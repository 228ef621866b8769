#pragma once
// A timed break: shakes the camera at once and shatters its objects a fifth of a second later.
#include <vector>

#include "platform/core/behaviour.h"

namespace gs {

class ShatterHandler : public Behaviour {
public:
    static constexpr float kExplodeDelay = 0.2f;  // game seconds
    // The shake: magnitude, roughness, fade-in and fade-out seconds.
    static constexpr float kShakeMagnitude = 7, kShakeRoughness = 1.5f, kShakeFadeIn = 1, kShakeFadeOut = 1;

    std::vector<Ref<GameObject>> objectsToExplode;

    static void reflect(Reflect<ShatterHandler>& r);

    void Explode();
    void start() override;
};

}  // namespace gs
