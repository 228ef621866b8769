/*
 * Fits an orthographic box around the part of the view frustum within the rain distance.
 * GenerateRainMatrix moves the frustum corners from world to view space, then
 * CreateLightViewProjectionMatrix cuts them to a depth slice, bounds that slice in rain space and
 * returns the box as position, rotation and projection.
 */
#include "game/environment/rain_shelter_matrix_generator.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"

namespace gs {

void RainShelterMatrixGenerator::GenerateRainMatrix(Vec3 rainDirection, float rainDistance, float rainHeight,
                                                    const Camera& currentCamera, Vec3& rainPosition,
                                                    Quat& rainRotation, Mat4& rainProjection) {
    std::array<Vec3, 8> corners;
    GetFrustumCorners(currentCamera, corners);
    Mat4 view = currentCamera.worldToCameraMatrix();
    std::array<Vec3, 8> cornersVS;
    for (std::size_t i = 0; i < corners.size(); ++i) cornersVS[i] = Vec3(view * Vec4(corners[i], 1));
    float minZ = currentCamera.nearClipPlane;
    // The nearer limit wins: a far plane at 300 with rainDistance 50 gives 50, while one at 30
    // stays 30.
    float maxZ = std::min(currentCamera.farClipPlane, rainDistance);
    CreateLightViewProjectionMatrix(rainDirection, currentCamera, cornersVS, minZ, maxZ, rainHeight,
                                    rainPosition, rainRotation, rainProjection);
}

void RainShelterMatrixGenerator::GetFrustumCorners(const Camera& currentCamera,
                                                   std::array<Vec3, 8>& cornersWorldSpace) {
    const float n = currentCamera.nearClipPlane, f = currentCamera.farClipPlane;
    const Vec2 viewport[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Entries k and 4 + k share a viewport corner; the slice code relies on the far ones starting
    // at 4.
    for (std::size_t k = 0; k < 4; ++k) {
        cornersWorldSpace[k] = currentCamera.viewportToWorldPoint(Vec3(viewport[k], n));
        cornersWorldSpace[4 + k] = currentCamera.viewportToWorldPoint(Vec3(viewport[k], f));
    }
}

void RainShelterMatrixGenerator::CreateLightViewProjectionMatrix(Vec3 lightDir, const Camera& currentCamera,
                                                                 const std::array<Vec3, 8>& frustumCornersVS,
                                                                 float minZ, float maxZ, float heightAdjust,
                                                                 Vec3& lightPosition, Quat& lightRotation,
                                                                 Mat4& lightProjection) {
    const float f = currentCamera.farClipPlane;
    // Scaling a view-space point moves it along its ray from the eye, so the far corners scaled
    // give the section of the frustum between the two distances.
    std::array<Vec3, 8> slice;
    // With f at 100, minZ 0.5 and maxZ 50, each far corner is scaled by 0.005 and by 0.5.
    for (std::size_t k = 0; k < 4; ++k) {
        slice[k] = frustumCornersVS[4 + k] * (minZ / f);
        slice[4 + k] = frustumCornersVS[4 + k] * (maxZ / f);
    }
    Mat4 cameraToWorld = currentCamera.cameraToWorldMatrix();
    for (auto& p : slice) p = Vec3(cameraToWorld * Vec4(p, 1));

    // Near-vertical rain makes world up a poor roll reference; world forward takes over.
    Vec3 up = vec3::up;
    // Straight down gives -1, hence the fabs; a 45 degree slant gives about 0.71 and keeps world
    // up. The threshold presumes a lightDir of unit length.
    if (std::fabs(glm::dot(lightDir, up)) > 0.9f) up = vec3::forward;
    Quat rotation = lookRotation(lightDir, up);
    Quat toRain = glm::inverse(rotation);

    // Inverted bounds, so the first corner sets both.
    Vec3 lo(INFINITY), hi(-INFINITY);
    for (auto& p : slice) {
        Vec3 r = toRain * p;
        lo = glm::min(lo, r);
        hi = glm::max(hi, r);
    }
    Vec3 size = hi - lo;
    // Zero width or height would make the orthographic projection divide by zero, so a flat box
    // becomes a unit cube.
    if (size.x == 0 || size.y == 0 || size.z == 0) size = vec3::one;

    // Centred across the box but heightAdjust upstream of it, so shelters above the visible slice
    // still reach the map. The far plane grows to match: depth 40 with height 10 gives 0 to 50.
    Vec3 rainSpacePosition(lo.x + size.x / 2, lo.y + size.y / 2, lo.z - heightAdjust);
    lightPosition = rotation * rainSpacePosition;
    lightRotation = lookRotation(lightDir, up);
    lightProjection =
        orthoMatrix(-size.x / 2, size.x / 2, -size.y / 2, size.y / 2, 0.0f, size.z + heightAdjust);
}

}  // namespace gs
