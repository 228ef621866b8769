/*
 * Flies a pooled projectile on a rigid body, finds its first hit and leaves it attached to what it
 * struck. InitializeProjectile resets the state and starts the flight, after which two detectors
 * run side by side: a swept ray in fixedUpdate and the physics contact in onCollisionEnter.
 * Whichever finds a hit first calls strike, and the stuck_ flag set there makes the other return
 * early. Pose and visibleDelay must be set before InitializeProjectile, which reads them.
 */
#include "platform/kit/arrow_projectile.h"

#include "platform/kit/damage_receiver.h"
#include "platform/kit/hit_relay.h"
#include "platform/kit/kit_sound.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"

namespace gs {

void ArrowProjectile::reflect(Reflect<ArrowProjectile>& r) {
    r.field("damage", &ArrowProjectile::damage);
    r.field("lifetime", &ArrowProjectile::lifetime);
    r.field("hitForce", &ArrowProjectile::hitForce);
    r.field("hitMask", &ArrowProjectile::hitMask);
    r.field("hitSound", &ArrowProjectile::hitSound);
    r.field("addedDamage", &ArrowProjectile::addedDamage);
    r.field("speedFactor", &ArrowProjectile::speedFactor);
    r.field("poolIndex", &ArrowProjectile::poolIndex);
    r.field("visibleDelay", &ArrowProjectile::visibleDelay);
    r.operation("InitializeProjectile", &ArrowProjectile::InitializeProjectile);
    r.operation("HideProjectile", &ArrowProjectile::HideProjectile);
}

void ArrowProjectile::awake() {
    body_ = gameObject().get<Rigidbody>();
}

void ArrowProjectile::setVisible(bool visible) {
    for (auto* m : gameObject().getAllInChildren<MeshRenderer>(true)) m->setEnabled(visible);
}

// Undoes what strike left behind: the parent, the disabled colliders and the kinematic body.
void ArrowProjectile::InitializeProjectile() {
    stuck_ = false;
    stuckTo_ = nullptr;
    if (gameObject().parent()) gameObject().setParent(nullptr, true);
    for (auto* c : gameObject().getAllInChildren<Collider>(true)) c->setEnabled(true);
    if (auto* rb = body_.get()) {
        rb->isKinematic = false;
        rb->wakeUp();
    }
    launchPosition_ = lastPosition_ = transform().position();
    flightDir_ = transform().forward();
    tracking_ = true;
    hiddenFor_ = visibleDelay;
    setVisible(hiddenFor_ <= 0);
    // A reused arrow may still have the hide of its last flight pending, which would cut this one
    // short.
    cancelInvoke("HideProjectile");
    invoke("HideProjectile", lifetime);
}

void ArrowProjectile::HideProjectile() {
    tracking_ = false;
    gameObject().setActive(false);
}

void ArrowProjectile::update() {
    if (hiddenFor_ > 0) {
        hiddenFor_ -= time().deltaTime;
        if (hiddenFor_ <= 0) setVisible(true);
    }
}

void ArrowProjectile::fixedUpdate() {
    if (stuck_ || !tracking_) return;
    Vec3 pos = transform().position();
    if (auto* rb = body_.get()) {
        Vec3 v = rb->velocity();
        // At very low speed the velocity gives no dependable heading, so the last direction is
        // kept; strike uses it too.
        if (length(v) > 0.5f) {
            flightDir_ = normalized(v);
            transform().setRotation(lookRotation(flightDir_));  // nose first along the arc
        }
    }
    // The body may pass through a thin zombie in one step; the swept line does not.
    Vec3 step = pos - lastPosition_;
    float len = length(step);
    auto* world = engine().service<PhysicsWorld>();
    if (world && len > 1e-4f) {
        for (const RaycastHit& h : world->raycastAll(
                 lastPosition_, step, len, static_cast<LayerMask>(hitMask), QueryTriggers::Ignore)) {
            GameObject& o = h.collider->gameObject();
            // Passes over the arrow itself, its children and anything belonging to a player, then
            // strikes the first hit left in the order returned.
            if (&o == &gameObject() || o.isChildOf(gameObject()) || playerRootOf(h.object())) continue;
            strike(*h.collider, h.point);
            return;
        }
    }
    // Reached only when nothing was struck; the next sweep starts where this one ended, so the
    // path has no gaps.
    lastPosition_ = pos;
}

void ArrowProjectile::onCollisionEnter(const Collision& collision) {
    if (stuck_ || !tracking_ || !collision.collider) return;
    if (collision.gameObject && playerRootOf(*collision.gameObject)) return;
    // A collision without contact points falls back to the arrow's own position.
    Vec3 point = collision.contacts.empty() ? transform().position() : collision.contacts.front().point;
    strike(*collision.collider, point);
}

void ArrowProjectile::strike(Collider& collider, Vec3 point) {
    stuck_ = true;
    GameObject& target = collider.gameObject();
    HitInfo hit;
    hit.amount = damage + addedDamage;
    hit.attackDir = flightDir_;
    hit.attackerPos = launchPosition_;
    hit.attacker = this;
    hit.fromPlayer = true;
    applyHit(target, hit);
    // Even a barely drawn shot pushes with a fifth of the force: with hitForce 3, a speedFactor of
    // 0.1 gives an impulse of 0.6 and a full draw gives 3.
    if (auto* rb = collider.attachedRigidbody(); rb && !rb->isKinematic)
        rb->addForceAtPosition(flightDir_ * hitForce * std::max(speedFactor, 0.2f), point,
                               ForceMode::Impulse);
    playAtPoint(engine(), hitSound, point);

    // Stick: stop the body, stop touching things, and ride along with what was struck.
    if (auto* rb = body_.get()) {
        // Clearing the motion here also keeps it from carrying over when the body is made dynamic
        // again for the next launch.
        rb->setVelocity(vec3::zero);
        rb->setAngularVelocity(vec3::zero);
        rb->isKinematic = true;
    }
    for (auto* c : gameObject().getAllInChildren<Collider>(true)) c->setEnabled(false);
    transform().setPositionAndRotation(point, lookRotation(flightDir_));
    // The hit may have hidden or removed the target, as a breaking prop hides itself. The arrow
    // then stays unparented at the strike point, since a child of an inactive object would vanish
    // with it.
    if (target.activeInHierarchy() && target.alive()) {
        gameObject().setParent(&target, true);
        stuckTo_ = &target;
    }
}

}  // namespace gs
