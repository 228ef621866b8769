/*
 * Turns a posed set of bones into falling physics bodies and, once they lie still, back into plain
 * objects. goLimp only stores the push and queues build for the end of the frame; build adds the
 * components, update watches speed and time, and freeze removes what build added. The flags limp_,
 * built_ and settled_ only ever go from false to true here, so one instance falls once.
 */
#include "platform/kit/ragdoll.h"

#include <algorithm>
#include <limits>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace gs {

void Ragdoll::reflect(Reflect<Ragdoll>& r) {
    r.field("settleSpeed", &Ragdoll::settleSpeed);
    r.field("settleSeconds", &Ragdoll::settleSeconds);
    r.field("maxSeconds", &Ragdoll::maxSeconds);
    r.field("drag", &Ragdoll::drag);
    r.field("angularDrag", &Ragdoll::angularDrag);
}

// Null for an index out of range, for a part whose bone was missing, and for every index before
// build and after freeze, when bodies_ is empty.
Rigidbody* Ragdoll::body(std::size_t i) const {
    return i < bodies_.size() ? bodies_[i].get() : nullptr;
}

void Ragdoll::goLimp(Vec3 velocity, Vec3 impulse, Vec3 point) {
    if (limp_) return;
    limp_ = true;
    velocity_ = velocity;
    impulse_ = impulse;
    point_ = point;
    if (!engine().service<PhysicsWorld>()) {
        settled_ = true;  // no world to fall in: it stays as it stands
        return;
    }
    // The closure holds a Ref instead of a bare this, and the build is skipped if it no longer
    // resolves by the end of the frame.
    Ref<Ragdoll> self(this);
    engine().atEndOfFrame([self] {
        if (Ragdoll* r = self.get()) r->build();
    });
}

void Ragdoll::build() {
    if (built_) return;
    built_ = true;
    // One slot per part, left null where the bone is missing, so that a part's parent index is
    // also valid in bodies_.
    bodies_.assign(parts_.size(), nullptr);
    // Bodies first, so each collider joins its own part's body and not one above it.
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        GameObject* bone = parts_[i].bone.get();
        if (!bone) continue;
        auto& rb = bone->add<Rigidbody>();
        rb.mass = parts_[i].mass;
        rb.drag = drag;
        rb.angularDrag = angularDrag;
        rb.maxAngularVelocity = 20;
        rb.centerOfMass = parts_[i].center;
        rb.setVelocity(velocity_);
        bodies_[i] = &rb;
        added_.emplace_back(&rb);
    }
    std::vector<Collider*> own;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const RagdollPart& p = parts_[i];
        GameObject* bone = p.bone.get();
        if (!bone) continue;
        Collider* c = nullptr;
        switch (p.shape) {
            case RagdollPart::Shape::Capsule: {
                auto& cap = bone->add<CapsuleCollider>();
                cap.radius = p.radius;
                cap.height = p.height;
                c = &cap;
                break;
            }
            case RagdollPart::Shape::Sphere: {
                auto& s = bone->add<SphereCollider>();
                s.radius = p.radius;
                c = &s;
                break;
            }
            case RagdollPart::Shape::Box: {
                auto& b = bone->add<BoxCollider>();
                b.size = p.size;
                c = &b;
                break;
            }
        }
        // Each of the three shapes sets c above; a new shape needs its own case, or c is still
        // null here.
        c->center = p.center;
        own.push_back(c);
        added_.emplace_back(c);
        // A root, a parent that does not come earlier in the list, or a parent without a body gets
        // no joint, and the part falls on its own.
        if (p.parent < 0 || p.parent >= static_cast<int>(i) || !bodies_[p.parent]) continue;
        auto& j = bone->add<Joint>();
        j.connectedBody = bodies_[p.parent].get();
        j.kind = p.joint;
        j.axis = p.axis;
        j.swingLimit = p.swing;
        j.twistLimit = p.twist;
        j.lowLimit = p.low;
        j.highLimit = p.high;
        j.limitsFromRest = true;
        added_.emplace_back(&j);
    }
    auto* world = engine().service<PhysicsWorld>();
    // The dead do not trip the living player up.
    if (GameObject* player = engine().findWithTag("Player"))
        for (Collider* theirs : player->getAllInChildren<Collider>(true))
            for (Collider* mine : own) world->ignoreCollision(*mine, *theirs);
    // With no impulse, as for a blast that moves the whole body, the search is skipped. Distance
    // is measured to each bone's origin, not to its collider's centre.
    if (length(impulse_) > 0) {
        std::size_t nearest = 0;
        float best = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            Rigidbody* rb = bodies_[i].get();
            if (!rb) continue;
            float d = distance(rb->transform().position(), point_);
            if (d < best) {
                best = d;
                nearest = i;
            }
        }
        if (Rigidbody* rb = body(nearest)) rb->addForceAtPosition(impulse_, point_, ForceMode::Impulse);
    }
}

void Ragdoll::update() {
    if (!built_ || settled_) return;
    float dt = time().deltaTime;
    limpFor_ += dt;
    float fastest = 0;
    // Sleeping bodies count as still, and if no body exists the speed stays 0 and counts as still
    // too.
    for (auto& ref : bodies_)
        if (Rigidbody* rb = ref.get(); rb && !rb->isSleeping())
            fastest = std::max(fastest, length(rb->velocity()));
    // A moment to get going before stillness counts: it starts at rest when it dies standing.
    stillFor_ = (fastest < settleSpeed && limpFor_ > 0.3f) ? stillFor_ + dt : 0;
    // A single fast frame sets stillFor_ back to 0. With the defaults the earliest freeze is about
    // 0.9 seconds after the build (0.3 to get going plus 0.6 still) and the latest is 6.
    if (stillFor_ >= settleSeconds || limpFor_ >= maxSeconds) freeze();
}

// Bodies turn kinematic at once because their removal waits for the end of the frame. added_ is
// walked backwards: for a root and one child it holds body 0, body 1, collider 0, collider 1,
// joint 1, so the joint goes before what it ties together.
void Ragdoll::freeze() {
    settled_ = true;
    log("Ragdoll came to rest: " + gameObject().path());
    for (auto& ref : bodies_)
        if (Rigidbody* rb = ref.get()) rb->isKinematic = true;
    // Joints first, then colliders, then bodies: each goes at the end of this frame.
    for (auto it = added_.rbegin(); it != added_.rend(); ++it)
        if (Component* c = it->get()) engine().destroy(*c);
    added_.clear();
    bodies_.clear();
}

}  // namespace gs
