/*
 * Moves an upright capsule through the physics world by sweeps instead of forces. A move first
 * pushes the capsule out of overlaps, then lifts it, slides it horizontally and settles it down,
 * repeating without the step lift if the landing is bad. The grounded state left by one move
 * decides whether the next may climb a step, so the order of moves matters.
 */
#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/world_impl.h"

namespace gs {

std::uint8_t CharacterController::move(Vec3 motion) {
    // This early return and the next leave the flags, grounded state and velocity of the last
    // completed move in place.
    if (!isActiveAndEnabled()) return kCollidedNone;
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) {
        engine().log("CharacterController: ignored a move that is not a number on " + gameObject().path());
        return kCollidedNone;
    }
    auto* world = engine().service<PhysicsWorld>();
    if (!world) {  // nothing to collide with
        transform().setPosition(transform().position() + motion);
        flags_ = kCollidedNone;
        grounded_ = false;
        return flags_;
    }
    return world->moveCharacter(*this, motion);
}

namespace {

// The deepest overlap of the controller's capsule, to push it out before it moves.
struct PenetrationCollector : btCollisionWorld::ContactResultCallback {
    PenetrationCollector(const PhysicsWorld::Impl& w, QueryFilter f, const btCollisionObject* self)
        : world(w), filter(f), self(self) {}
    const PhysicsWorld::Impl& world;
    QueryFilter filter;
    const btCollisionObject* self;
    float depth = 0;
    btVector3 normal{0, 1, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        return o != self && entryMayPass(entryOf(o), filter);
    }
    // Bullet's distance is negative in an overlap, and depth starts at 0, so merely near contacts
    // are ignored. Its normal points from B to A; it is flipped when the controller is B, so that
    // it always pushes the controller out.
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        bool selfFirst = w0->getCollisionObject() == self;
        const Proxy* p = world.proxyOf(selfFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                       selfFirst ? index1 : index0);
        if (!p || !filter.accepts(*p)) return 0;
        float d = -cp.getDistance();
        if (d > depth) {
            depth = d;
            normal = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }
};

// The surface under a point, seen by a short ray that skips the controller itself.
struct SurfaceProbe : btCollisionWorld::ClosestRayResultCallback {
    SurfaceProbe(const PhysicsWorld::Impl& w, QueryFilter f)
        : ClosestRayResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)), world(w), filter(f) {}
    const PhysicsWorld::Impl& world;
    QueryFilter filter;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return entryMayPass(entryOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        const Proxy* p = world.proxyOf(r.m_collisionObject, child);
        // Returning the current closest fraction leaves the ray unshortened, so a rejected surface
        // does not hide an accepted one behind it.
        if (!p || !filter.accepts(*p)) return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

}  // namespace

std::uint8_t PhysicsWorld::moveCharacter(CharacterController& cc, Vec3 motion) {
    Impl& w = *impl_;
    w.flush();
    auto it = w.proxies.find(&cc);
    // Collider fields may have changed since the proxy was built. It is rebuilt before its shape
    // and scale are used, and looked up again because the earlier iterator may no longer hold.
    if (it != w.proxies.end() && w.proxyOutdated(*it->second)) {
        w.requeue(cc);
        w.flush();
        it = w.proxies.find(&cc);
    }
    if (it == w.proxies.end() || !it->second->object) return kCollidedNone;
    Proxy& p = *it->second;
    auto* shape = static_cast<btCapsuleShape*>(p.btShape.get());
    // Scaled but not rotated, as the capsule stays upright whatever the object's rotation.
    const Vec3 offset = cc.center * p.scale;
    const Vec3 start = cc.transform().position();
    const float skin = std::max(cc.skinWidth, 0.001f);
    const float cosSlope = std::cos(glm::radians(std::clamp(cc.slopeLimit, 0.0f, 90.0f)));
    QueryFilter filter{kAllLayers, false, false, &cc, cc.gameObject().layer(), &w};
    Vec3 pos = start + offset;

    auto sweep = [&](Vec3 delta) -> std::optional<RaycastHit> {
        float len = length(delta);
        // Too short to divide by safely; callers treat it as an unobstructed path.
        if (len < 1e-6f) return std::nullopt;
        SweepCollector cb(w, filter, toBt(delta / len), len, true);
        w.world->convexSweepTest(shape, poseOf(pos, identityQuat()), poseOf(pos + delta, identityQuat()), cb);
        return cb.hit;
    };

    // Spawned or pushed into something: step out of it first.
    for (int i = 0; i < 4; ++i) {
        p.object->setWorldTransform(poseOf(pos, identityQuat()));
        PenetrationCollector pen(w, filter, p.object.get());
        w.world->contactTest(p.object.get(), pen);
        if (pen.depth < 1e-4f) break;
        // Only the deepest contact is resolved per pass, hence the repeats. Depth 0.05 with skin
        // 0.01 moves the capsule 0.055, leaving a small gap.
        pos += toGs(pen.normal) * (pen.depth + skin * 0.5f);
    }

    const Vec3 horizontal{motion.x, 0, motion.z};
    const float upMove = std::max(motion.y, 0.0f), downMove = std::max(-motion.y, 0.0f);
    const Vec3 before = pos;

    // Landing on a rounded contact after a lift: fine on the edge of a step no higher than the
    // step offset, not on a steep slope or a higher ledge.
    const float feet = before.y - (shape->getHalfHeight() + shape->getRadius());
    auto climbableEdge = [&](const RaycastHit& hit, Vec3 wanted) {
        // Probes 0.02 ahead of the contact, from 0.1 above it to 0.2 below, to read the flat top
        // instead of the rounded edge normal. With feet at 0, stepOffset 0.3 and skin 0.01, a top
        // up to 0.31 passes.
        btVector3 from = toBt(hit.point + wanted * 0.02f + Vec3(0, 0.1f, 0)),
                  to = from - btVector3(0, 0.3f, 0);
        SurfaceProbe probe(w, filter);
        probe.m_rayFromWorld = from;
        probe.m_rayToWorld = to;
        w.world->rayTest(from, to, probe);
        if (!probe.hasHit()) return false;
        float top = probe.m_hitPointWorld.y();
        return probe.m_hitNormalWorld.y() >= cosSlope && top <= feet + cc.stepOffset + skin;
    };

    // Lift by `stepUp`, walk, then settle back down. A step that lands on something too steep
    // to stand on (the edge of a higher ledge, a steep slope) is taken back.
    auto attempt = [&](float stepUp, bool& landedBadly) -> std::uint8_t {
        std::uint8_t flags = kCollidedNone;
        // Each attempt starts from the same place, so a second one discards the first completely.
        pos = before;
        landedBadly = false;
        float risen = 0;
        if (upMove + stepUp > 0) {
            float rise = upMove + stepUp;
            auto hit = sweep({0, rise + skin, 0});
            // Stops one skin short of a ceiling: a hit at 0.21 with skin 0.01 allows a rise of
            // 0.2. Only a cut in the requested upward motion is reported as a hit above, not a
            // shortened step lift.
            risen = hit ? std::clamp(hit->distance - skin, 0.0f, rise) : rise;
            if (hit && risen < upMove) flags |= kCollidedAbove;
            pos.y += risen;
        }
        // The part of the rise that must be given back when settling. With upMove 0.1, stepUp 0.3
        // and a free rise of 0.4, 0.3 is returned and the requested 0.1 is kept.
        const float stepRisen = std::max(0.0f, risen - upMove);

        Vec3 remaining = horizontal;
        const Vec3 wanted = normalized(horizontal);
        for (int i = 0; i < 4 && length(remaining) > 1e-6f; ++i) {
            float len = length(remaining);
            Vec3 dir = remaining / len;
            auto hit = sweep(remaining + dir * skin);
            if (!hit) {
                pos += remaining;
                break;
            }
            float travel = std::clamp(hit->distance - skin, 0.0f, len);
            pos += dir * travel;
            Vec3 n = hit->normal;
            if (n.y < cosSlope) {
                // A wall, a ceiling edge or a slope too steep to walk: slide along it level.
                flags |= n.y < -0.1f ? kCollidedAbove : kCollidedSides;
                // A level normal keeps the slide from carrying the capsule up a steep slope.
                // Walkable ground keeps its full normal, so motion follows the incline.
                n = normalized(Vec3(n.x, 0, n.z));
                if (n == Vec3(0)) break;
            } else {
                flags |= kCollidedBelow;
            }
            remaining = dir * (len - travel);
            // Removes the part going into the surface: (1, 0, 0) against normal (-0.6, 0, 0.8)
            // becomes (0.64, 0, 0.48).
            remaining -= n * glm::dot(remaining, n);
            // Ends the slide once it would no longer advance in the requested direction, as in a
            // corner.
            if (glm::dot(remaining, wanted) <= 1e-6f) break;
        }

        const float drop = stepRisen + downMove;
        // Looks two skins beyond the drop so that ground across the resting gap still counts as
        // below, even with no downward motion. The clamp keeps the capsule from moving further
        // than the drop.
        if (auto hit = sweep({0, -(drop + 2 * skin), 0})) {
            pos.y -= std::clamp(hit->distance - skin, 0.0f, drop);
            if (hit->normal.y > 0) flags |= kCollidedBelow;
            if (stepRisen > 0 && hit->normal.y < cosSlope) landedBadly = !climbableEdge(*hit, wanted);
        } else {
            pos.y -= drop;
        }
        return flags;
    };

    // Steps are climbed from the ground only.
    const float stepUp = (cc.grounded_ && length(horizontal) > 1e-6f) ? std::max(cc.stepOffset, 0.0f) : 0.0f;
    bool landedBadly = false;
    std::uint8_t flags = attempt(stepUp, landedBadly);
    // Without a step lift stepRisen is 0, so this attempt cannot be judged a bad landing and its
    // result stands.
    if (landedBadly) flags = attempt(0, landedBadly);

    Vec3 end = pos - offset;
    cc.transform().setPosition(end);
    p.matrix = Mat4(0.0f);
    w.placeStandalone(p);
    float dt = engine_->clock().frameDelta();
    // Measured from the starting position, so being pushed out of an overlap counts towards
    // velocity too.
    cc.velocity_ = dt > 0 ? (end - start) / dt : Vec3(0);
    cc.flags_ = flags;
    cc.grounded_ = (flags & kCollidedBelow) != 0;
    return flags;
}

}  // namespace gs
