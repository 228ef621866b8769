#pragma once
// The rain camera's fit: an orthographic camera looking along the rain that covers the part of
// the player camera's view frustum where rain is drawn. Stateless math.
#include <array>

#include "platform/core/math.h"

namespace gs {

class Camera;

class RainShelterMatrixGenerator {
public:
    // Position, rotation and glOrtho-form projection of the rain camera for `currentCamera`.
    static void GenerateRainMatrix(Vec3 rainDirection, float rainDistance, float rainHeight,
                                   const Camera& currentCamera, Vec3& rainPosition, Quat& rainRotation,
                                   Mat4& rainProjection);
    // Entries 0 to 3 on the near plane, 4 to 7 on the far plane, in world space.
    static void GetFrustumCorners(const Camera& currentCamera, std::array<Vec3, 8>& cornersWorldSpace);
    static void CreateLightViewProjectionMatrix(Vec3 lightDir, const Camera& currentCamera,
                                                const std::array<Vec3, 8>& frustumCornersVS, float minZ,
                                                float maxZ, float heightAdjust, Vec3& lightPosition,
                                                Quat& lightRotation, Mat4& lightProjection);
};

}  // namespace gs
