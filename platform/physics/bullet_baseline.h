#pragma once
// The yardstick for our query layer: the same shapes placed straight into a bare Bullet
// collision world, with Bullet's own closest-hit ray. Used by the physics benchmark only.
#include <memory>

#include "platform/core/math.h"

namespace gs {

class BulletBaseline {
public:
    BulletBaseline();
    ~BulletBaseline();
    void addBox(Vec3 position, Quat rotation, Vec3 size);
    void addSphere(Vec3 position, float radius);
    void addCapsule(Vec3 position, Quat rotation, float radius, float height);
    // Distance to the nearest hit, or a negative value for none.
    float raycast(Vec3 origin, Vec3 direction, float maxDistance) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace gs
