/*
 * Turns directions into yaw and pitch and works out one frame's look command from the angle still
 * left. Nothing is kept between calls, so the caller must pass the camera's current forward each
 * frame for the turn to close in.
 */
#include "game/bot/bot_aim.h"

#include <algorithm>
#include <cmath>

namespace gs {

namespace {
constexpr float kDegrees = 57.29577951f;
}

float BotAim::yawOf(Vec3 dir) {
    return std::atan2(dir.x, dir.z) * kDegrees;
}

float BotAim::pitchOf(Vec3 dir) {
    float l = length(dir);
    // Rounding can carry the ratio just past 1, where asin gives NaN.
    return l < 1e-6f ? 0 : std::asin(std::clamp(dir.y / l, -1.0f, 1.0f)) * kDegrees;
}

float BotAim::angle(Vec3 a, Vec3 b) {
    Vec3 na = normalized(a), nb = normalized(b);
    if (length(na) == 0 || length(nb) == 0) return 0;
    return std::acos(std::clamp(glm::dot(na, nb), -1.0f, 1.0f)) * kDegrees;
}

LookStep BotAim::toward(Vec3 eye, Vec3 forward, Vec3 target) const {
    Vec3 want = target - eye;
    LookStep s;
    // With the default gain and cap, 10 degrees left gives 5, while 90 gives 45, cut to 12.
    s.x = std::clamp(deltaAngle(yawOf(forward), yawOf(want)) * gain, -maxStep, maxStep);
    s.y = std::clamp((pitchOf(want) - pitchOf(forward)) * gain, -maxStep, maxStep);
    s.error = angle(forward, want);
    return s;
}

LookStep BotAim::turnFlat(Vec3 forward, Vec3 direction) const {
    LookStep s;
    float yawError = deltaAngle(yawOf(forward), yawOf(direction));
    s.x = std::clamp(yawError * gain, -maxStep, maxStep);
    s.y = std::clamp(-pitchOf(forward) * gain, -maxStep, maxStep);
    s.error = std::abs(yawError);
    return s;
}

}  // namespace gs
