#include "platform/kit/impact_fx.h"

#include "platform/kit/pooled_spawner.h"
#include "platform/physics/collider.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"

namespace gs {

namespace {
const std::string& surfaceTag(Collider& c) {
    const std::string& own = c.gameObject().tag();
    if (own != "Untagged") return own;
    if (auto* rb = c.attachedRigidbody()) return rb->gameObject().tag();
    return own;
}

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
    r.field("markIndex", &ImpactFx::markIndex);
    r.field("meleeMarkIndex", &ImpactFx::meleeMarkIndex);
    r.field("tracerIndex", &ImpactFx::tracerIndex);
    r.field("effectLifetime", &ImpactFx::effectLifetime);
    r.field("markLifetime", &ImpactFx::markLifetime);
    r.field("maxMarks", &ImpactFx::maxMarks);
    r.field("tracerLifetime", &ImpactFx::tracerLifetime);
}

Surface ImpactFx::surfaceOf(std::string_view tag) {
    if (tag == "Flesh" || tag == "HitBox") return Surface::Blood;
    if (tag == "Water") return Surface::Water;
    if (tag == "Metal") return Surface::Metal;
    return Surface::Dust;
}

int ImpactFx::indexFor(Surface s) const {
    switch (s) {
        case Surface::Blood:
            return bloodIndex;
        case Surface::Water:
            return splashIndex;
        case Surface::Metal:
            return sparksIndex;
        case Surface::Dust:
            return dustIndex;
    }
    return -1;
}

void ImpactFx::awake() {
    timed_.reserve(static_cast<std::size_t>(std::max(maxMarks, 0)) + 64);
}

PooledSpawner* ImpactFx::pool() {
    if (!spawner) spawner = PooledSpawner::find(engine());
    return spawner.get();
}

GameObject* ImpactFx::place(int index, Vec3 position, Quat rotation, float lifetime, bool mark) {
    if (index < 0) return nullptr;
    PooledSpawner* p = pool();
    if (!p) return nullptr;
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
    Surface s = hit ? surfaceOf(surfaceTag(*hit)) : Surface::Dust;
    // A blade does not strike sparks or splash blood about like a bullet; it still shows dust.
    if (melee && s == Surface::Metal) s = Surface::Dust;
    Vec3 n = length(normal) > 1e-4f ? normal : vec3::up;
    return place(indexFor(s), position, lookRotation(n), effectLifetime, false);
}

GameObject* ImpactFx::bulletMarks(const RaycastHit& hit, bool melee) {
    if (!hit.collider || surfaceOf(surfaceTag(*hit.collider)) == Surface::Water) return nullptr;
    Vec3 n = length(hit.normal) > 1e-4f ? normalized(hit.normal) : vec3::up;
    GameObject* mark =
        place(melee ? meleeMarkIndex : markIndex, hit.point + n * 0.01f, lookRotation(n), markLifetime, true);
    // Stuck to what was hit, so a mark on a door or a zombie moves with it.
    if (mark) mark->setParent(&hit.collider->gameObject(), true);
    return mark;
}

GameObject* ImpactFx::bulletTracers(Vec3 direction, Vec3 position, float dist, float swimDist,
                                    bool fromPlayer) {
    (void)swimDist;
    (void)fromPlayer;
    Vec3 d = normalized(direction);
    if (length(d) < 0.5f) return nullptr;
    return place(tracerIndex, position + d * dist, lookRotation(d), tracerLifetime, false);
}

void ImpactFx::update() {
    double now = time().time;
    for (std::size_t i = 0; i < timed_.size();) {
        GameObject* o = timed_[i].object.get();
        if (!o || timed_[i].due <= now) {
            if (o && o->activeSelf()) o->setActive(false);
            if (timed_[i].mark) --marks_;
            timed_.erase(timed_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

}  // namespace gs
