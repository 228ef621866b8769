/*
 * Picks a pool index from the surface that was hit, spawns that object and lists it in timed_
 * until its due time, when update hides it. Impact effects, marks and tracers all go through
 * place, which appends the entry and makes room when the marks are at their limit. marks_ has to
 * equal the number of listed entries flagged as marks, so every push and erase of a mark adjusts
 * it too. Objects are deactivated rather than destroyed, because they belong to the pool.
 */
#include "platform/kit/impact_fx.h"

#include "platform/kit/pooled_spawner.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"

namespace gs {

namespace {
// A pooled effect shown again starts its burst afresh.
void replay(GameObject& o) {
    for (auto* ps : o.getAllInChildren<ParticleSystem>()) {
        ps->clear();
        ps->play();
    }
}
}  // namespace

void ImpactFx::reflect(Reflect<ImpactFx>& r) {
    r.field("spawner", &ImpactFx::spawner);
    r.field("bloodIndex", &ImpactFx::bloodIndex);
    r.field("splashIndex", &ImpactFx::splashIndex);
    r.field("sparksIndex", &ImpactFx::sparksIndex);
    r.field("dustIndex", &ImpactFx::dustIndex);
    r.field("splintersIndex", &ImpactFx::splintersIndex);
    r.field("dirtIndex", &ImpactFx::dirtIndex);
    r.field("markIndex", &ImpactFx::markIndex);
    r.field("meleeMarkIndex", &ImpactFx::meleeMarkIndex);
    r.field("tracerIndex", &ImpactFx::tracerIndex);
    r.field("metalMarkIndex", &ImpactFx::metalMarkIndex);
    r.field("woodMarkIndex", &ImpactFx::woodMarkIndex);
    r.field("bloodMarkIndex", &ImpactFx::bloodMarkIndex);
    r.field("dirtMarkIndex", &ImpactFx::dirtMarkIndex);
    r.field("effectLifetime", &ImpactFx::effectLifetime);
    r.field("markLifetime", &ImpactFx::markLifetime);
    r.field("maxMarks", &ImpactFx::maxMarks);
    r.field("tracerLifetime", &ImpactFx::tracerLifetime);
    r.field("tracerSpeed", &ImpactFx::tracerSpeed);
}

// Blood, splash and sparks are returned as they stand, so leaving one at -1 shows nothing, while
// wood and soil fall back to dust. With splintersIndex -1 and dustIndex 3, wood gives 3.
int ImpactFx::indexFor(Surface s) const {
    auto orDust = [this](int i) { return i >= 0 ? i : dustIndex; };
    switch (s) {
        case Surface::Flesh:
            return bloodIndex;
        case Surface::Water:
            return splashIndex;
        case Surface::Metal:
            return sparksIndex;
        case Surface::Wood:
            return orDust(splintersIndex);
        case Surface::Dirt:
        case Surface::Grass:
        case Surface::Soft:
            return orDust(dirtIndex);
        default:
            return dustIndex;
    }
}

int ImpactFx::markIndexFor(Surface s, bool melee) const {
    // Tested before melee, so a blade leaves no mark on water either.
    if (s == Surface::Water) return -1;
    // One mark serves a blade on every other surface, without the fallback to markIndex: at -1,
    // melee hits leave no mark.
    if (melee) return meleeMarkIndex;
    auto orPlain = [this](int i) { return i >= 0 ? i : markIndex; };
    switch (s) {
        case Surface::Metal:
            return orPlain(metalMarkIndex);
        case Surface::Wood:
            return orPlain(woodMarkIndex);
        case Surface::Flesh:
            return orPlain(bloodMarkIndex);
        case Surface::Dirt:
        case Surface::Grass:
        case Surface::Soft:
            return orPlain(dirtMarkIndex);
        default:
            return markIndex;
    }
}

void ImpactFx::awake() {
    // Reserves the full set of marks plus 64 other entries, 104 with the default of 40, so the
    // list does not reallocate below that size. A negative maxMarks counts as 0 here, since
    // casting it to an unsigned size would ask for a huge block.
    timed_.reserve(static_cast<std::size_t>(std::max(maxMarks, 0)) + 64);
}

PooledSpawner* ImpactFx::pool() {
    // The spawner found is kept for later calls; while there is none, the search is repeated each
    // time.
    if (!spawner) spawner = PooledSpawner::find(engine());
    return spawner.get();
}

// Returns null, with nothing listed, when the index is negative, there is no spawner or the spawn
// yields nothing. On success the new entry is the last in timed_, which bulletTracers relies on.
GameObject* ImpactFx::place(int index, Vec3 position, Quat rotation, float lifetime, bool mark) {
    if (index < 0) return nullptr;
    PooledSpawner* p = pool();
    if (!p) return nullptr;
    // Room is made before the spawn: with maxMarks 40, the 41st live mark hides the first. At 0 or
    // below there is no limit.
    if (mark && maxMarks > 0 && marks_ >= static_cast<std::size_t>(maxMarks)) {
        // Marks are added in time order, so the first one listed is the oldest.
        for (std::size_t i = 0; i < timed_.size(); ++i)
            if (timed_[i].mark) {
                if (GameObject* old = timed_[i].object.get()) old->setActive(false);
                timed_.erase(timed_.begin() + static_cast<std::ptrdiff_t>(i));
                --marks_;
                break;
            }
    }
    GameObject* o = p->spawn(index, position, rotation);
    if (!o) return nullptr;
    replay(*o);
    timed_.push_back({o, time().time + lifetime, mark});
    if (mark) ++marks_;
    return o;
}

GameObject* ImpactFx::impactEffects(Collider* hit, Vec3 position, bool fromNpc, bool melee, Vec3 normal) {
    (void)fromNpc;
    // A hit without a collider is treated as stone.
    Surface s = hit ? surfaceOf(*hit, position) : Surface::Stone;
    // A blade does not strike sparks from metal like a bullet; it still shows dust.
    if (melee && s == Surface::Metal) s = Surface::Stone;
    // A normal too short to give a direction is replaced by straight up, so lookRotation never
    // gets a zero vector.
    Vec3 n = length(normal) > 1e-4f ? normal : vec3::up;
    return place(indexFor(s), position, lookRotation(n), effectLifetime, false);
}

GameObject* ImpactFx::bulletMarks(const RaycastHit& hit, bool melee) {
    if (!hit.collider) return nullptr;
    int index = markIndexFor(surfaceOf(*hit.collider, hit.point), melee);
    if (index < 0) return nullptr;
    // Normalized here because it also sets the offset below: the mark sits exactly 1 cm off the
    // surface, which keeps the two from flickering through each other.
    Vec3 n = length(hit.normal) > 1e-4f ? normalized(hit.normal) : vec3::up;
    GameObject* mark = place(index, hit.point + n * 0.01f, lookRotation(n), markLifetime, true);
    // Stuck to what was hit, so a mark on a door or a zombie moves with it.
    if (mark) mark->setParent(&hit.collider->gameObject(), true);
    return mark;
}

GameObject* ImpactFx::bulletTracers(Vec3 direction, Vec3 position, float dist, float swimDist,
                                    bool fromPlayer) {
    (void)swimDist;
    (void)fromPlayer;
    Vec3 d = normalized(direction);
    // A usable direction has length 1 by now, so anything below 0.5 means there was none to
    // follow.
    if (length(d) < 0.5f) return nullptr;
    Vec3 start = position + d * dist;
    float life = tracerLifetime;
    // A moving tracer's life is cut to the time it needs to reach the first obstacle. At speed 200
    // and lifetime 0.25 the ray is 50 m long; a hit at 20 m shortens the life to 0.1 s.
    if (tracerSpeed > 0)
        if (auto* world = engine().service<PhysicsWorld>())
            if (auto hit = world->raycast(start, d, tracerSpeed * life, kAllLayers, QueryTriggers::Ignore))
                life = hit->distance / tracerSpeed;
    GameObject* t = place(tracerIndex, start, lookRotation(d), life, false);
    // back() is this tracer only because place has just appended it; a null result may have added
    // nothing, hence the test on t.
    if (t && tracerSpeed > 0) timed_.back().velocity = d * tracerSpeed;
    return t;
}

void ImpactFx::update() {
    double now = time().time;
    for (std::size_t i = 0; i < timed_.size();) {
        GameObject* o = timed_[i].object.get();
        // An entry that is due is not moved again, so a tracer is hidden without a last step past
        // its end.
        if (o && timed_[i].due > now && timed_[i].velocity != Vec3(0))
            o->transform().setPosition(o->transform().position() + timed_[i].velocity * engine().clock().deltaTime);
        // Entries whose object is gone are removed as well; otherwise they would stay listed and
        // keep counting towards maxMarks.
        if (!o || timed_[i].due <= now) {
            if (o && o->activeSelf()) o->setActive(false);
            if (timed_[i].mark) --marks_;
            // The next entry slides into slot i, so the index advances only when nothing was
            // erased.
            timed_.erase(timed_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

}  // namespace gs
