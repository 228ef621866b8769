/*
 * Sets up physics at a fixed 0.02 s frame before a test body runs. Builders return references, so
 * tests can add bodies, tags or logs afterwards.
 */
#pragma once
// A headless engine with the physics world installed, and one-line builders for test scenes.
#include "platform/physics/physics.h"
#include "tests/support/engine_fixture.h"

namespace gs::test {

class PhysicsFixture : public EngineFixture {
public:
    // The comma expression installs physics first, because the service lookup that binds the
    // reference depends on it.
    PhysicsFixture() : EngineFixture(0.02f), world((installPhysics(e()), *e().service<PhysicsWorld>())) {}

    GameObject& box(std::string name, Vec3 position, Vec3 size, int layer = 0, GameObject* parent = nullptr) {
        GameObject& o = spawn(std::move(name), parent);
        o.setLayer(layer);
        o.transform().setPosition(position);
        o.add<BoxCollider>().size = size;
        return o;
    }
    GameObject& ball(std::string name, Vec3 position, float radius, int layer = 0) {
        GameObject& o = spawn(std::move(name));
        o.setLayer(layer);
        o.transform().setPosition(position);
        o.add<SphereCollider>().radius = radius;
        return o;
    }
    // Half the height of 1 above the centre puts the walking surface at y = 0.
    GameObject& floor() { return box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }

    PhysicsWorld& world;
};

}  // namespace gs::test
