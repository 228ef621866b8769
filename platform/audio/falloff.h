#pragma once
// How loud a placed source is for the listener, and where it sits between the ears.
#include "platform/core/math.h"

namespace gs {

// Logarithmic falloff: 1 within `minDistance`, then minDistance / distance, held from
// `maxDistance` on.
float distanceGain(float distance, float minDistance, float maxDistance);

struct StereoGain {
    float left = 1, right = 1;
};

// Flat volume and pan blended with the placed ones by `spatialBlend`; without a listener the
// placed part equals the flat part.
struct SpatialInput {
    float volume = 1, panStereo = 0, spatialBlend = 0, minDistance = 1, maxDistance = 500;
    Vec3 sourcePosition{0, 0, 0};
    bool hasListener = false;
    Vec3 listenerPosition{0, 0, 0};
    Quat listenerRotation{1, 0, 0, 0};
};
StereoGain spatialGain(const SpatialInput& in);

}  // namespace gs
