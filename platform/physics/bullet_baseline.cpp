/*
 * Puts boxes, spheres and capsules as plain collision objects into a Bullet world that is never
 * stepped, then asks that world for the nearest ray hit. The add methods convert sizes to Bullet's
 * conventions and share one path that stores the shape and its object together.
 */
#include "platform/physics/bullet_baseline.h"

#include <btBulletCollisionCommon.h>

#include <vector>

namespace gs {

struct BulletBaseline::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    // The world and the object keep raw pointers, so the two vectors own what they point at for as
    // long as the world exists.
    void add(std::unique_ptr<btCollisionShape> shape, Vec3 p, Quat q) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape.get());
        o->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)));
        world.addCollisionObject(o.get());
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(o));
    }
    ~Impl() {
        // The vectors are destroyed before the world, so the objects must leave it while they are
        // still alive.
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

BulletBaseline::BulletBaseline() : impl_(std::make_unique<Impl>()) {}
BulletBaseline::~BulletBaseline() = default;

void BulletBaseline::addBox(Vec3 position, Quat rotation, Vec3 size) {
    impl_->add(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f), position, rotation);
}

void BulletBaseline::addSphere(Vec3 position, float radius) {
    impl_->add(std::make_unique<btSphereShape>(radius), position, Quat(1, 0, 0, 0));
}

void BulletBaseline::addCapsule(Vec3 position, Quat rotation, float radius, float height) {
    // Bullet's height excludes the caps: radius 0.5 and height 2 give a middle part of 1.
    impl_->add(std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2 * radius)), position,
               rotation);
}

float BulletBaseline::raycast(Vec3 origin, Vec3 direction, float maxDistance) const {
    Vec3 d = normalized(direction);
    btVector3 from(origin.x, origin.y, origin.z);
    btVector3 to = from + btVector3(d.x, d.y, d.z) * maxDistance;
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    impl_->world.rayTest(from, to, cb);
    // The direction was normalized, so a fraction of 0.25 with maxDistance 100 is a distance of
    // 25.
    return cb.hasHit() ? cb.m_closestHitFraction * maxDistance : -1.0f;
}

}  // namespace gs
