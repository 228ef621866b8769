#pragma once
// The engine's small math vocabulary over glm, with the game's conventions:
// left-handed, Y up, Z forward, X right; Euler angles in degrees applied about Z, then X, then Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gs {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

namespace vec3 {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 down{0, -1, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 back{0, 0, -1};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 left{-1, 0, 0};
}  // namespace vec3

inline Quat identityQuat() {
    return Quat(1, 0, 0, 0);
}

// Rotation from Euler angles in degrees (about Z, then X, then Y).
Quat quatFromEuler(Vec3 degrees);
// Euler angles in degrees, each in [0, 360).
Vec3 eulerFromQuat(Quat q);
// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
Quat lookRotation(Vec3 forward, Vec3 up = vec3::up);
Quat angleAxis(float degrees, Vec3 axis);
// The shortest turn that takes direction `from` onto direction `to`.
Quat fromToRotation(Vec3 from, Vec3 to);
Quat slerp(Quat a, Quat b, float t);  // t clamped to [0, 1]
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
float angleBetween(Quat a, Quat b);  // degrees

float length(Vec3 v);
float distance(Vec3 a, Vec3 b);
Vec3 normalized(Vec3 v);  // zero for tiny vectors
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
float moveTowards(float current, float target, float maxDelta);
Vec3 lerp(Vec3 a, Vec3 b, float t);          // t clamped to [0, 1]
Vec3 slerpVectors(Vec3 a, Vec3 b, float t);  // spherical interpolation about the origin
float lerp(float a, float b, float t);       // t clamped
float clamp01(float v);
float wrapAngle(float degrees);                 // to (-180, 180]
float deltaAngle(float current, float target);  // shortest signed difference in degrees
float lerpAngle(float a, float b, float t);
float moveTowardsAngle(float current, float target, float maxDelta);
// Critically damped smoothing, as a game developer expects from a "smooth damp".
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime);
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime);
// Banker's rounding (ties to even), as the game's timers and displays use.
float roundHalfEven(float v);

// A position and a rotation, as authored points and start positions are.
struct Pose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
};

// A ray from an origin along a direction (not necessarily unit length).
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Vec3 at(float d) const { return origin + normalized(direction) * d; }
};

// Matrices in the OpenGL form: camera space looks along -z.
Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
Mat4 orthoMatrix(float left, float right, float bottom, float top, float zNear, float zFar);
Mat4 perspectiveMatrix(float fovYDegrees, float aspect, float zNear, float zFar);
// World-to-camera matrix of a camera at `position` with `rotation` (looking along its +Z).
Mat4 worldToCameraMatrix(Vec3 position, Quat rotation);

}  // namespace gs
