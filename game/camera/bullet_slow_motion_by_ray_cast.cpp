/*
 * Flies a bullet as a physics body and hands its hit to the weapon. The start step gives it a
 * single push along the weapon's look direction, relying on the weapon that awake looked up. Each
 * fixed step then ages the bullet and casts a ray along its velocity, which feeds only the log.
 * The collision callback settles the outcome: a hit box stops the bullet, tells the weapon and
 * swaps cameras, while other contacts destroy it.
 */
#include "game/camera/bullet_slow_motion_by_ray_cast.h"

#include <sstream>

#include "game/weapons/weapon_behavior.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"

namespace gs {

void BulletSlowMotionByRayCast::reflect(Reflect<BulletSlowMotionByRayCast>& r) {
    r.field("PlayerComponent", &BulletSlowMotionByRayCast::PlayerComponent);
    r.field("WB", &BulletSlowMotionByRayCast::WB);
    r.field("hitobj", &BulletSlowMotionByRayCast::hitobj);
    r.field("cam", &BulletSlowMotionByRayCast::cam);
    r.field("cam1", &BulletSlowMotionByRayCast::cam1);
    r.field("BulletLife", &BulletSlowMotionByRayCast::BulletLife);
    r.field("_currentLife", &BulletSlowMotionByRayCast::_currentLife);
}

void BulletSlowMotionByRayCast::awake() {
    PlayerComponent = engine().findObjectOfType<FirstPersonPlayer>();
    WB = engine().findObjectOfType<WeaponBehavior>();
}

void BulletSlowMotionByRayCast::start() {
    reportHit();
    if (auto* body = gameObject().get<Rigidbody>())
        if (WeaponBehavior* weapon = WB.get()) body->addForce(weapon->lookDirection * 10000.0f);
}

void BulletSlowMotionByRayCast::fixedUpdate() {
    _currentLife += time().frameDelta();
    if (_currentLife > BulletLife) destroy(gameObject());
    reportHit();
}

void BulletSlowMotionByRayCast::reportHit() {
    // The name is read only after closeToHit returned true, which guarantees that _hitInfo holds a
    // hit with a collider.
    if (closeToHit()) log("Bullet Hit " + _hitInfo->object().name());
}

bool BulletSlowMotionByRayCast::closeToHit() {
    auto* body = gameObject().get<Rigidbody>();
    auto* world = engine().service<PhysicsWorld>();
    if (!body || !world) return false;
    const Vec3 velocity = body->velocity();
    _hitInfo = world->raycast(transform().position(), normalized(velocity));
    if (!_hitInfo || !_hitInfo->collider) return false;
    const float step = time().frameDelta();
    std::ostringstream line;
    line << "Bullet Distance:" << _hitInfo->object().name() << "|" << _hitInfo->distance << "|(" << velocity.x
         << ", " << velocity.y << ", " << velocity.z << ")|" << step;
    log(line.str());
    // The reach is two steps of travel: at 100 units per second and a 0.02 second step, a contact
    // nearer than 4 units counts as close.
    return _hitInfo->distance < length(velocity) * step * CHECK_MULTIPLIER;
}

void BulletSlowMotionByRayCast::onCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    // Either the tag or the layer is enough to count as a hit; both must be missing for the bullet
    // to vanish here.
    if (!other->compareTag("HitBox") && other->layer() != 13) {
        destroy(gameObject());
        return;
    }
    hitobj = other;
    if (auto* body = gameObject().get<Rigidbody>()) body->isKinematic = true;
    if (WeaponBehavior* weapon = WB.get()) weapon->BulletHit(other);
    if (auto* mesh = gameObject().get<MeshRenderer>()) mesh->setEnabled(false);
    if (Camera* c = cam.get()) c->gameObject().setActive(false);
    if (Camera* c = cam1.get()) c->gameObject().setActive(true);
    // The hidden bullet lingers up to 3 seconds, but fixedUpdate keeps ageing it, so BulletLife
    // can end it sooner.
    destroy(gameObject(), 3);
}

}  // namespace gs
