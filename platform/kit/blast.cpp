/*
 * Delivers an explosion and provides a helper that places timed copies of a template. detonate
 * starts the sound, effect and camera shake, then sorts the colliders in its sphere into zombies,
 * players, props and loose bodies, and only then deals damage and pushes. Collecting first lets a
 * receiver with several colliders be handled once, at its nearest distance.
 */
#include "platform/kit/blast.h"

#include <algorithm>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/kit/damage_receiver.h"
#include "platform/kit/enemy_damage.h"
#include "platform/kit/hit_relay.h"
#include "platform/kit/hit_zone.h"
#include "platform/kit/kit_sound.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/shake_service.h"

namespace gs {

// Linear from full damage to a quarter: damage 200 and radius 6 give 125 at distance 3 and 50 at
// 6, then nothing beyond. A zero radius hurts only at the exact centre, which also avoids dividing
// by zero.
float blastFalloff(float damage, float d, float radius) {
    if (radius <= 0) return d <= 0 ? damage : 0;
    if (d > radius) return 0;
    return damage * (1.0f - 0.75f * clamp01(d / radius));
}

GameObject& spawnCopy(Engine& engine, const GameObject& original, Vec3 position, Quat rotation,
                      float lifetime) {
    GameObject& copy = engine.instantiate(original, position, rotation);
    // The copy is switched on explicitly because a template may be kept inactive in the scene.
    copy.setActive(true);
    if (lifetime >= 0) engine.destroy(copy, lifetime);
    return copy;
}

namespace {
// The nearest distance at which each receiver was found, so a zombie with five colliders in
// the blast is hurt once, as much as its nearest part.
template <class T>
void note(std::vector<std::pair<T*, float>>& list, T* item, float d) {
    for (auto& [t, best] : list)
        if (t == item) {
            best = std::min(best, d);
            return;
        }
    list.emplace_back(item, d);
}
}  // namespace

int detonate(Engine& engine, const Blast& blast) {
    ClipRef sound = blast.sound ? blast.sound : kitClip(engine, "explosion");
    playAtPoint(engine, sound, blast.center);
    if (blast.effect) spawnCopy(engine, *blast.effect, blast.center, identityQuat(), 4.0f);
    // The nearer the view, the harder it shakes; far off, a blast is only seen and heard.
    if (auto* shake = engine.service<ShakeService>())
        if (GameObject* cam = engine.findWithTag("MainCamera")) {
            // The shake reaches four radii: with radius 6 that is 24, so a camera 12 away gets a
            // strength of 3.5 and one at 24 gets none.
            float reach = std::max(blast.radius, 1.0f) * 4;
            float near = 1.0f - distance(cam->transform().position(), blast.center) / reach;
            if (near > 0) shake->shakeOnce(7 * near, 14, 0.05f, 0.9f);
        }

    auto* world = engine.service<PhysicsWorld>();
    // Without physics the blast is still seen and heard, but it hurts nobody.
    if (!world) return 0;
    std::vector<std::pair<EnemyDamage*, float>> zombies;
    std::vector<std::pair<GameObject*, float>> players, props;
    std::vector<std::pair<Rigidbody*, float>> bodies;
    for (Collider* c : world->overlapSphere(blast.center, blast.radius, kAllLayers, QueryTriggers::Use)) {
        if (!c) continue;
        GameObject& o = c->gameObject();
        if (blast.source && &o == &blast.source->gameObject()) continue;
        // Measured to the object's origin, not the collider's surface, so an object whose edge is
        // inside the sphere can still lie beyond the radius.
        float d = distance(o.transform().position(), blast.center);
        // There is no continue here: the same collider can add a body to push and a receiver to
        // hurt. Kinematic bodies are left out because forces do not move them.
        if (auto* rb = c->attachedRigidbody(); rb && !rb->isKinematic) note(bodies, rb, d);
        // The continue applies even when the receiver is dead, so the parts of a corpse are not
        // taken for props further down.
        if (auto* zone = o.get<HitZone>(); zone && zone->enabled()) {
            if (auto* z = zone->receiver(); z && !z->dead()) note(zombies, z, d);
            continue;
        }
        if (auto* z = o.getInParent<EnemyDamage>()) {
            if (!z->dead()) note(zombies, z, d);
            continue;
        }
        if (GameObject* p = playerRootOf(o)) {
            note(players, p, d);
            continue;
        }
        note(props, &o, d);
    }

    int hurt = 0;
    Vec3 origin = blast.source ? blast.source->transform().position() : blast.center;
    for (auto& [z, d] : zombies) {
        Vec3 pos = z->transform().position();
        z->applyDamage(blastFalloff(blast.damage, d, blast.radius), normalized(pos - blast.center), origin,
                       blast.source, blast.fromPlayer, true);
        // Each zombie collected counts as hurt, while players and props count only when their
        // damage call reports true.
        ++hurt;
    }
    for (auto& [p, d] : players)
        if (damagePlayer(*p, blastFalloff(blast.damage, d, blast.radius), blast.fromMine, &blast.center))
            ++hurt;
    for (auto& [o, d] : props)
        if (damageProp(*o, blastFalloff(blast.damage, d, blast.radius), true)) ++hurt;
    for (auto& [rb, d] : bodies) {
        Vec3 away = rb->transform().position() - blast.center;
        // A body at the very centre has no direction away from it, so it goes straight up.
        if (length(away) < 1e-3f) away = vec3::up;
        // Unlike the damage, the push fades to zero at the edge: force 12 and radius 6 give 6 at
        // distance 3.
        float push = blast.force * (1.0f - clamp01(d / std::max(blast.radius, 1e-3f)));
        // The added half unit of up lifts bodies: a level push becomes about 0.89 outward and 0.45
        // up.
        rb->addForce(normalized(normalized(away) + vec3::up * 0.5f) * push, ForceMode::Impulse);
    }
    return hurt;
}

}  // namespace gs
