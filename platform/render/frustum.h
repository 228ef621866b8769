/*
 * Builds inward-facing planes once from sums and differences of the matrix's rows, then tests
 * spheres by signed distance.
 */
#pragma once
// The six planes of a view-projection matrix, for culling bounding spheres.
#include "platform/core/math.h"

namespace gs {

struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        Vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            // Only the normal's length is divided out, so the plane test gives distances
            // comparable with the radius.
            float l = glm::length(Vec3(raw[i]));
            planes[i] = l > 0 ? raw[i] / l : raw[i];
        }
    }
    bool visible(Vec3 c, float r) const {
        for (auto& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        // A sphere just outside a corner can still pass.
        return true;
    }
};

}  // namespace gs
