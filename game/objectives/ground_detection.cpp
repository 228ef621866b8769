/*
 * Moves a parachuting figure down each frame and looks below it for the ground. `update` calls
 * `PostWork` on landing, while `parachuteDie` ends the descent early; both can release the live
 * zombie, and `oneTime` is the shared flag that keeps a landing from following either.
 */
#include "game/objectives/ground_detection.h"

#include "game/objectives/show_object.h"
#include "platform/physics/physics_world.h"

namespace gs {

void GroundDetection::reflect(Reflect<GroundDetection>& r) {
    r.field("isGamePlayEnemy", &GroundDetection::isGamePlayEnemy);
    r.field("TagtoDetuct", &GroundDetection::TagtoDetuct);
    r.field("EnemyParent", &GroundDetection::EnemyParent);
    r.field("paraChuteDummyEnemy", &GroundDetection::paraChuteDummyEnemy);
    r.field("InsTentiateAble", &GroundDetection::InsTentiateAble);
    r.field("paraChuete", &GroundDetection::paraChuete);
    r.field("oneTime", &GroundDetection::oneTime);
    r.field("Smoke", &GroundDetection::Smoke);
    r.field("minGroundDistance", &GroundDetection::minGroundDistance);
    r.field("RaycastDistance", &GroundDetection::RaycastDistance);
    r.field("detroyableTime", &GroundDetection::detroyableTime);
    r.field("parachuteTransformSpeed", &GroundDetection::parachuteTransformSpeed);
    r.operation("PostWork", &GroundDetection::PostWork);
    r.operation("parachuteDie", &GroundDetection::parachuteDie);
    r.operation("Damage", &GroundDetection::Damage);
}

void GroundDetection::update() {
    if (auto* world = engine().service<PhysicsWorld>()) {
        // The nearest thing below that is not the parachuting figure itself.
        for (const RaycastHit& h : world->raycastAll(transform().position(), vec3::down)) {
            if (isSelfOrBelow(h.object(), gameObject())) continue;
            // With the default distance of 1, ground 0.8 below counts as landed and ground exactly
            // 1 below does not yet.
            if (h.distance < minGroundDistance && !oneTime && h.object().compareTag(TagtoDetuct)) {
                PostWork();
                oneTime = true;
            }
            // Only the first foreign hit is judged, so an object without the ground tag lying in
            // between holds off the landing.
            break;
        }
    }
    // Sinks along the figure's own up axis, so a tilted one also drifts sideways. At speed 2 a
    // frame of 0.02 seconds moves it 0.04 units. This step still runs in the landing frame.
    transform().setPosition(transform().position() -
                            transform().up() * (parachuteTransformSpeed * time().deltaTime));
}

void GroundDetection::releaseZombie() {
    if (GameObject* zombie = InsTentiateAble.get()) {
        // Moved to the new parent first, so that destroying this object later does not take along
        // a zombie that was placed below it.
        zombie->setParent(EnemyParent.get(), true);
        zombie->setActive(true);
    }
}

void GroundDetection::PostWork() {
    if (isGamePlayEnemy) {
        releaseZombie();
        showObject(paraChuteDummyEnemy, false);
        destroy(gameObject(), detroyableTime);
    } else {
        showObject(paraChuteDummyEnemy, true);
        setEnabled(false);
    }
    showObject(Smoke, true);
    showObject(paraChuteDummyEnemy, true);
    showObject(paraChuete, false);
    // Stops `update`, so the figure no longer sinks while a delayed destroy is pending.
    setEnabled(false);
}

// Releases the live zombie whatever `isGamePlayEnemy` says, unlike a landing.
void GroundDetection::parachuteDie() {
    releaseZombie();
    showObject(paraChuteDummyEnemy, false);
    showObject(paraChuete, false);
    // The live zombie is out: a landing in the last second must not release it again.
    oneTime = true;
    destroy(gameObject(), 1);
}

}  // namespace gs
