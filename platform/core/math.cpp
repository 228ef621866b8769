/*
 * Implements rotation, vector, angle, smoothing and matrix helpers on top of glm. Angles come in
 * and go out in degrees and become radians only for glm and trigonometry. Zero axes and directions
 * give the identity rotation, which relies on `normalized` returning an exact zero for tiny
 * vectors. Interpolation clamps t to [0, 1].
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace gs {

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;
constexpr float kRad = 180.0f / 3.14159265358979323846f;

// fmod keeps the sign, so -30 needs 360 added to become 330. For a tiny negative that sum can
// round to 360 itself, which the last test turns into 0.
float positiveAngle(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
}  // namespace

Quat angleAxis(float degrees, Vec3 axis) {
    Vec3 n = normalized(axis);
    if (n == Vec3(0)) return identityQuat();
    return glm::angleAxis(degrees * kDeg, n);
}

Quat fromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = normalized(from), b = normalized(to);
    if (a == Vec3(0) || b == Vec3(0)) return identityQuat();
    float d = glm::dot(a, b);
    // Nearly opposite directions have a cross product too small to give an axis. Turn half a
    // circle about an axis perpendicular to `a` instead, built from X, or from Y when `a` lies
    // close to X.
    if (d < -0.9999f) {
        Vec3 side = std::abs(a.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        return angleAxis(180.0f, glm::cross(a, side));
    }
    Vec3 c = glm::cross(a, b);
    // This is the half-angle quaternion times a common factor that normalizing removes. For a 90
    // degree turn w and the length of c are both 1, matching cos 45 = sin 45.
    return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

// The rightmost factor acts first. eulerFromQuat reads back this same order, so the two must
// change together.
Quat quatFromEuler(Vec3 d) {
    return angleAxis(d.y, vec3::up) * angleAxis(d.x, vec3::right) * angleAxis(d.z, vec3::forward);
}

Vec3 eulerFromQuat(Quat q) {
    // Rotation matrix of q = Ry * Rx * Rz; read the angles back from its entries.
    Mat4 m = glm::mat4_cast(glm::normalize(q));
    // m[col][row]
    float sx = -m[2][1];  // -(row 1, col 2)
    // Rounding can push the entry just past 1, where asin gives NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near x = 90 or -90 the cosine of x vanishes, and with it the entries both atan2 calls read.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {positiveAngle(x * kRad), positiveAngle(y * kRad), positiveAngle(z * kRad)};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = normalized(forward);
    if (f == Vec3(0)) return identityQuat();
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Forward parallel to up: pick any right axis.
        r = glm::cross(std::fabs(f.y) < 0.99f ? vec3::up : vec3::forward, f);
    }
    r = glm::normalize(r);
    // Rebuilds up at a right angle to forward, so a tilted `up` only sets the roll. f and r are
    // perpendicular unit vectors, so u has length 1 already.
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quat slerp(Quat a, Quat b, float t) {
    return glm::normalize(glm::slerp(a, b, clamp01(t)));
}

float angleBetween(Quat a, Quat b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped; its acos is half
    // the angle.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    return 2.0f * std::acos(d) * kRad;
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = angleBetween(from, to);
    if (angle <= 0.0001f) return to;
    // Rotations 90 degrees apart with a limit of 30 give t = 1/3.
    return slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float length(Vec3 v) {
    return std::sqrt(glm::dot(v, v));
}
float distance(Vec3 a, Vec3 b) {
    return length(a - b);
}
Vec3 normalized(Vec3 v) {
    float l = length(v);
    return l > 1e-5f ? v / l : Vec3(0);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float l = length(d);
    if (l <= maxDelta || l < 1e-12f) return target;
    return current + d / l * maxDelta;
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * clamp01(t);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Turns the direction and blends the length separately: halfway from (2, 0, 0) to (0, 4, 0) points
// 45 degrees between them with length 3.
Vec3 slerpVectors(Vec3 a, Vec3 b, float t) {
    t = clamp01(t);
    float la = length(a), lb = length(b);
    if (la < 1e-6f || lb < 1e-6f) return lerp(a, b, t);
    Vec3 na = a / la, nb = b / lb;
    float dot = std::clamp(glm::dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(dot) * t;
    Vec3 rel = nb - na * dot;
    Vec3 dir;
    // Parallel or opposite vectors define no plane to turn in, so the direction of `a` stays and
    // only the length changes.
    if (length(rel) < 1e-6f) {
        dir = na;
    } else {
        rel = glm::normalize(rel);
        dir = na * std::cos(theta) + rel * std::sin(theta);
    }
    return dir * (la + (lb - la) * t);
}

// 270 becomes -90, and -180 becomes 180.
float wrapAngle(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

// From 350 to 10 the remainder is -340, which becomes 20. Exactly half a circle comes out as +180.
float deltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    float d = deltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // Goes the short way without wrapping: from 350 towards 10 by 15 gives 365.
    return moveTowards(current, current + d, maxDelta);
}

// `velocity` carries the state from one step to the next, so the caller must keep one per smoothed
// value.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x), the decay over this step, by a polynomial.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits the distance chased, and so the speed: maxSpeed 10 with smoothTime 0.5 allows 5
    // units.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // The step reached or passed the real target: stop there with zero velocity. The deltaTime
    // test avoids 0 / 0.
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        velocity = deltaTime > 0 ? (out - original) / deltaTime : 0;
    }
    return out;
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime) {
    return {smoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
            smoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
            smoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // Puts the target within half a turn of `current`: 350 and 10 become 350 and 370.
    target = current + deltaAngle(current, target);
    return smoothDamp(current, target, velocity, smoothTime, deltaTime);
}

// Relies on the default floating-point rounding mode, where 2.5 gives 2 and 3.5 gives 4.
float roundHalfEven(float v) {
    return std::nearbyint(v);
}

// Scaling the columns applies scale before rotation; the translation comes last.
Mat4 trs(Vec3 p, Quat r, Vec3 s) {
    Mat4 m = glm::mat4_cast(glm::normalize(r));
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(p, 1.0f);
    return m;
}

Mat4 orthoMatrix(float l, float r, float b, float t, float n, float f) {
    return glm::ortho(l, r, b, t, n, f);
}

Mat4 perspectiveMatrix(float fovY, float aspect, float n, float f) {
    return glm::perspective(fovY * kDeg, aspect, n, f);
}

Mat4 worldToCameraMatrix(Vec3 position, Quat rotation) {
    // Camera space looks along -z: flip z after taking the inverse of the camera's pose.
    Mat4 flip(1.0f);
    // A point 5 units ahead of the camera ends up at z = -5.
    flip[2][2] = -1.0f;
    return flip * glm::inverse(trs(position, rotation, vec3::one));
}

}  // namespace gs
