#pragma once
// Turning the view onto a point with the look axes alone, the way a thumb on the look stick does:
// each frame a look command proportional to what is left to turn, capped, read back from the
// camera the next frame. The camera's own sensitivity and zoom only change how fast it settles.
#include "platform/core/math.h"

namespace gs {

struct LookStep {
    float x = 0, y = 0;  // look commands (mouse units: degrees at sensitivity 1)
    float error = 0;     // degrees between the view and the point
};

struct BotAim {
    float gain = 0.5f;      // share of the remaining angle turned per frame
    float maxStep = 12.0f;  // look units per frame, at most

    // Yaw and pitch of a direction, degrees (yaw 0 along +Z, growing toward +X; pitch up).
    static float yawOf(Vec3 dir);
    static float pitchOf(Vec3 dir);
    // Degrees between two directions.
    static float angle(Vec3 a, Vec3 b);

    LookStep toward(Vec3 eye, Vec3 forward, Vec3 target) const;
    // Turns only about the vertical, levelling the view (walking, searching).
    LookStep turnFlat(Vec3 forward, Vec3 direction) const;
};

}  // namespace gs
