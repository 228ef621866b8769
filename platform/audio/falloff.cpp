/*
 * Computes left and right gains for a source from its distance and direction to the listener,
 * blended with its flat volume and pan.
 */
#include "platform/audio/falloff.h"

#include <algorithm>

namespace gs {

float distanceGain(float distance, float minDistance, float maxDistance) {
    // Keeps the division below away from zero. With a range of 1 to 500, distance 4 gives 0.25 and
    // anything past 500 stays at 0.002.
    minDistance = std::max(minDistance, 1e-4f);
    maxDistance = std::max(maxDistance, minDistance);
    if (distance <= minDistance) return 1;
    return minDistance / std::min(distance, maxDistance);
}

StereoGain spatialGain(const SpatialInput& in) {
    float blend = clamp01(in.spatialBlend);
    float gain = 1, pan3d = in.panStereo;
    if (in.hasListener && blend > 0) {
        Vec3 offset = in.sourcePosition - in.listenerPosition;
        gain = distanceGain(length(offset), in.minDistance, in.maxDistance);
        // Undoing the listener's rotation makes x the sideways part of the direction.
        Vec3 local = glm::inverse(in.listenerRotation) * offset;
        pan3d = length(local) > 1e-5f ? normalized(local).x : 0.0f;
    }
    float volume = std::max(0.0f, in.volume) * lerp(1.0f, gain, blend);
    float pan = std::clamp(lerp(in.panStereo, pan3d, blend), -1.0f, 1.0f);
    // Balance, not constant power: centred sounds play at their full volume in both ears.
    return {volume * std::min(1.0f, 1 - pan), volume * std::min(1.0f, 1 + pan)};
}

}  // namespace gs
