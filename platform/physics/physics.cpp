/*
 * Adds the collider, body and joint classes to the global registry under fixed names, then gives
 * the engine its PhysicsWorld.
 */
#include "platform/physics/physics.h"

#include "platform/core/engine.h"
#include "platform/core/reflect.h"

namespace gs {

void registerPhysicsClasses() {
    Registry& r = Registry::global();
    r.add<Collider>("Collider");
    r.add<BoxCollider>("BoxCollider");
    r.add<SphereCollider>("SphereCollider");
    r.add<CapsuleCollider>("CapsuleCollider");
    r.add<MeshCollider>("MeshCollider");
    r.add<CharacterController>("CharacterController");
    r.add<Rigidbody>("Rigidbody");
    r.add<Joint>("Joint");
}

void installPhysics(Engine& engine, bool headless) {
    (void)headless;
    registerPhysicsClasses();
    // A repeated call keeps the world already installed, along with its bodies and contacts.
    if (!engine.service<PhysicsWorld>()) engine.install(std::make_unique<PhysicsWorld>(engine));
}

}  // namespace gs
