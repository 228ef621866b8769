/*
 * Draws blood as short-lived particle objects plus flat discs that stay on the ground. spray and
 * burst create emitters and throw discs, while pool only lays one disc. The discs go through
 * splat, which finds the ground with a ray and takes an object from one shared ring, started
 * afresh when the active scene changes. Without a PhysicsWorld service the particles still appear
 * but no disc does.
 */
#include "platform/kit/blood_fx.h"

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace gs::blood {

namespace {

// A material the library can load under this name wins; otherwise a plain one in the fallback
// colour is built and registered there for later calls.
MaterialRef material(const char* name, Color fallback, bool particle) {
    if (auto m = MaterialLibrary::global().load(name)) return m;
    auto m = std::make_shared<Material>(particle ? "Particle" : "Standard", fallback);
    if (particle) {
        m->transparent = true;
        m->setColor("_TintColor", fallback);
    }
    MaterialLibrary::global().add(name, m);
    return m;
}

// Splats are placed from the hit itself, not from the game's random stream, so blood never
// changes what the zombies or the bot do next.
Random scatter(Vec3 p) {
    // Rounds to thousandths, so 1.5 becomes 1500 and hits that round to the same point scatter
    // alike. Negative values wrap around, which is harmless for a seed.
    auto bits = [](float f) { return static_cast<unsigned>(std::lround(f * 1000.0f)); };
    return Random(bits(p.x) * 73856093u ^ bits(p.y) * 19349663u ^ bits(p.z) * 83492791u);
}

// The ring of discs for one scene. While it fills, next stays 0; once full, next is the slot to
// reuse.
struct Splats {
    Scene* scene = nullptr;
    Ref<GameObject> root;
    std::vector<Ref<GameObject>> placed;
    std::size_t next = 0;
};

Splats& splats(Engine& engine) {
    static Splats s;
    Scene& scene = engine.activeScene();
    // A new scene or a destroyed root drops the old references and starts an empty ring, so discs
    // of another scene are not reused here.
    if (s.scene != &scene || !s.root.get()) {
        s = Splats{};
        s.scene = &scene;
        s.root = &scene.create("BloodSplats");
    }
    return s;
}

// One flat disc on the ground below `from`, `size` across; nothing when no ground is near.
void splat(Engine& engine, Vec3 from, float size) {
    auto* world = engine.service<PhysicsWorld>();
    if (!world) return;
    // Starting 0.3 above lets a point level with the ground, or slightly under it, still find it;
    // the ray then reaches 3.7 below the point.
    auto hit = world->raycastStatic(from + Vec3(0, 0.3f, 0), vec3::down, 4.0f);
    if (!hit) return;
    Splats& s = splats(engine);
    GameObject* o = nullptr;
    if (s.placed.size() < static_cast<std::size_t>(kMaxSplats)) {
        o = &engine.activeScene().create("Splat", s.root.get());
        auto& r = o->add<MeshRenderer>();
        r.mesh = "Cylinder";
        r.materials = {material("BloodSplat", {0.22f, 0.01f, 0.01f, 1}, false)};
        s.placed.emplace_back(o);
    } else {
        // Reuse the oldest: a long fight leaves the latest blood where it fell.
        for (std::size_t tries = 0; tries < s.placed.size() && !o; ++tries) {
            o = s.placed[s.next].get();
            // A slot whose disc was destroyed gets a new one, so the first pass always yields an
            // object and next advances by one.
            if (!o) {
                o = &engine.activeScene().create("Splat", s.root.get());
                auto& r = o->add<MeshRenderer>();
                r.mesh = "Cylinder";
                r.materials = {material("BloodSplat", {0.22f, 0.01f, 0.01f, 1}, false)};
                s.placed[s.next] = o;
            }
            s.next = (s.next + 1) % s.placed.size();
        }
    }
    if (!o) return;
    Random rnd = scatter(from);
    // A normal too short to trust is replaced by straight up.
    Vec3 n = length(hit->normal) > 0.5f ? normalized(hit->normal) : vec3::up;
    // A disc lies on the ground a hair above it, turned at random about its normal.
    Quat lie = fromToRotation(vec3::up, n) * angleAxis(rnd.range(0.0f, 360.0f), vec3::up);
    o->transform().setPositionAndRotation(hit->point + n * 0.012f, lie);
    // Stretching one side and shrinking the other keeps the area: size 0.5 with stretch 1.25 gives
    // 0.625 by 0.4.
    float stretch = rnd.range(0.7f, 1.3f);
    o->transform().setLocalScale({size * stretch, 0.004f, size / stretch});
}

GameObject& burstObject(Engine& engine, Vec3 point, Vec3 direction, const char* name) {
    GameObject& o = engine.activeScene().create(name);
    Vec3 d = length(direction) > 1e-4f ? normalized(direction) : vec3::up;
    // A nearly vertical direction is almost parallel to up, which would leave the roll undefined,
    // so forward serves as the reference there.
    o.transform().setPositionAndRotation(point,
                                         lookRotation(d, std::abs(d.y) > 0.95f ? vec3::forward : vec3::up));
    // Two seconds outlasts the particle lifetimes used here, the longest being 1.1.
    engine.destroy(o, 2.0f);
    return o;
}

// With looping, automatic play and the steady rate all off, particles come only from the caller's
// emit, so settings such as lifetime can still be changed before it.
ParticleSystem& emitter(GameObject& o, Color color, float speed, float size, float cone, float gravity) {
    auto& ps = o.add<ParticleSystem>();
    ps.looping = false;
    ps.playOnAwake = false;
    ps.rateOverTime = 0;
    ps.lifetime = 0.7f;
    ps.speed = speed;
    ps.size = size;
    ps.color = color;
    ps.coneAngle = cone;
    ps.gravity = gravity;
    ps.radius = 0.04f;
    ps.maxParticles = 96;
    ps.material = material("Blood", {1, 1, 1, 1}, true);
    return ps;
}

}  // namespace

void spray(Engine& engine, Vec3 point, Vec3 direction, float amount) {
    GameObject& o = burstObject(engine, point, direction, "BloodSpray");
    // Amount 1 gives 18 particles forward and 9 back; amounts below 0.2 count as 0.2, which gives
    // 4 and 2.
    int n = static_cast<int>(std::round(18 * std::max(amount, 0.2f)));
    emitter(o, {0.55f, 0.02f, 0.02f, 0.95f}, 2.6f, 0.07f, 28, 1.2f).emit(n);
    // Some comes back out of the entry wound, towards the shooter.
    GameObject& back = burstObject(engine, point, -direction, "BloodSpray");
    emitter(back, {0.4f, 0.01f, 0.01f, 0.9f}, 1.2f, 0.05f, 40, 1.0f).emit(n / 2);
    Vec3 flat = normalized(Vec3(direction.x, 0, direction.z));
    Random rnd = scatter(point);
    splat(engine, point + flat * rnd.range(0.4f, 1.1f), rnd.range(0.25f, 0.5f) * amount);
    // Only a strong hit throws this second, smaller disc, which lands farther out.
    if (amount > 0.8f) splat(engine, point + flat * rnd.range(1.0f, 1.8f), rnd.range(0.12f, 0.25f));
}

void burst(Engine& engine, Vec3 point, Vec3 direction) {
    // The added upward part tilts the burst so that a level shot throws it slightly up.
    GameObject& o = burstObject(engine, point, direction + Vec3(0, 0.4f, 0), "HeadBurst");
    auto& mist = emitter(o, {0.6f, 0.03f, 0.03f, 0.9f}, 3.2f, 0.11f, 55, 0.8f);
    mist.lifetime = 0.9f;
    mist.emit(60);
    auto& chunks = emitter(o, {0.25f, 0.02f, 0.02f, 1}, 4.0f, 0.06f, 40, 2.0f);
    chunks.lifetime = 1.1f;
    chunks.fadeOut = false;
    chunks.emit(22);
    Vec3 flat = normalized(Vec3(direction.x, 0, direction.z));
    Random rnd = scatter(point);
    for (int i = 0; i < 4; ++i) {
        // The level direction turned a quarter about the vertical, so the four discs spread up to
        // 0.6 to either side instead of lying in a line.
        Vec3 side = Vec3(-flat.z, 0, flat.x) * rnd.range(-0.6f, 0.6f);
        splat(engine, point + flat * rnd.range(0.6f, 2.6f) + side, rnd.range(0.15f, 0.45f));
    }
}

void pool(Engine& engine, Vec3 point, float radius) {
    // splat takes a width, hence the doubling: radius 0.5 asks for a disc 1 across before the
    // random stretch.
    splat(engine, point, radius * 2);
}

int splatCount(Engine& engine) {
    // Asking in a newly active scene resets the ring first, so the count there starts at 0.
    Splats& s = splats(engine);
    int n = 0;
    for (auto& r : s.placed)
        if (r.get()) ++n;
    return n;
}

}  // namespace gs::blood
