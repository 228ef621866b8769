/*
 * Runs a particle effect on the CPU: update() passes the frame's time to simulate(), which ages
 * and moves live particles, removes expired ones, then emits new ones if playing. Timed emission
 * and direct calls to emit() share the same cap and the same spawnOne(), which places a particle
 * in world space, so later movement of the emitter leaves it alone. play() and stop() only steer
 * emission; live particles keep moving either way.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

namespace gs {

void ParticleSystem::reflect(Reflect<ParticleSystem>& r) {
    r.field("emissionRate", &ParticleSystem::rateOverTime);
    r.field("lifetime", &ParticleSystem::lifetime);
    r.field("speed", &ParticleSystem::speed);
    r.field("size", &ParticleSystem::size);
    r.field("color", &ParticleSystem::color);
    r.field("gravity", &ParticleSystem::gravity);
    r.field("shape", &ParticleSystem::shape);
    r.field("coneAngle", &ParticleSystem::coneAngle);
    r.field("radius", &ParticleSystem::radius);
    r.field("boxSize", &ParticleSystem::boxSize);
    r.field("maxParticles", &ParticleSystem::maxParticles);
    r.field("playOnAwake", &ParticleSystem::playOnAwake);
    r.field("looping", &ParticleSystem::looping);
    r.field("duration", &ParticleSystem::duration);
    r.field("fadeOut", &ParticleSystem::fadeOut);
    r.field("endSize", &ParticleSystem::endSize);
    r.field("stretch", &ParticleSystem::stretch);
    r.field("speedJitter", &ParticleSystem::speedJitter);
    r.field("sizeJitter", &ParticleSystem::sizeJitter);
    r.field("material", &ParticleSystem::material);
    r.operation("play", &ParticleSystem::play);
    r.operation("stop", &ParticleSystem::stop);
    r.operation("clear", &ParticleSystem::clear);
    r.operation("emit", &ParticleSystem::emit);
}

void ParticleSystem::awake() {
    if (playOnAwake) play();
}

void ParticleSystem::play() {
    playing_ = true;
    // Playing again restarts the duration but keeps live particles.
    playTime_ = 0;
}

void ParticleSystem::stop() {
    playing_ = false;
    // Drops the unspent fraction of a particle so the next play() starts from zero.
    emitAccumulator_ = 0;
}

void ParticleSystem::clear() {
    particles_.clear();
}

Particle ParticleSystem::spawnOne() {
    auto& rnd = engine().effectsRandom();
    const Transform& t = transform();
    Vec3 localPos(0), localDir(0, 0, 1);
    switch (shape) {
        case ParticleShape::Cone: {
            // The root spreads directions evenly instead of crowding the axis: at coneAngle 25 a
            // draw of 0.25 gives 12.5 degrees, so a quarter of them fall within half the angle.
            float a = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)) * std::sqrt(rnd.value());
            float spin = rnd.range(0.0f, 6.2831853f);
            localDir = {std::sin(a) * std::cos(spin), std::sin(a) * std::sin(spin), std::cos(a)};
            Vec2 disc = rnd.insideUnitCircle() * radius;
            localPos = {disc.x, disc.y, 0};
            break;
        }
        case ParticleShape::Sphere:
            localPos = rnd.insideUnitSphere() * radius;
            localDir = normalized(localPos);
            // A unit vector has length 1, so less than 0.5 means the position gave no direction,
            // as with radius 0. Another is drawn, with a small z offset against a zero draw.
            if (length(localDir) < 0.5f) localDir = normalized(rnd.insideUnitSphere() + Vec3(0, 0, 1e-3f));
            break;
        case ParticleShape::Box:
            localPos = {rnd.range(-0.5f, 0.5f) * boxSize.x, rnd.range(-0.5f, 0.5f) * boxSize.y,
                        rnd.range(-0.5f, 0.5f) * boxSize.z};
            break;
    }
    Particle p;
    p.position = t.transformPoint(localPos);
    // Jitter only takes away: speed 5 with speedJitter 0.4 gives 3 to 5.
    float fast = speedJitter > 0 ? 1 - std::clamp(speedJitter, 0.0f, 1.0f) * rnd.value() : 1;
    float big = sizeJitter > 0 ? 1 - std::clamp(sizeJitter, 0.0f, 1.0f) * rnd.value() : 1;
    p.velocity = t.transformDirection(localDir) * (speed * fast);
    // Keeps the division by lifetime in simulate() away from zero.
    p.lifetime = std::max(lifetime, 1e-3f);
    p.size = p.startSize = size * big;
    p.color = color;
    return p;
}

void ParticleSystem::emit(int count) {
    // With maxParticles 1000 and 990 alive, emit(50) adds 10; a negative count adds none.
    int room = std::max(0, maxParticles - particleCount());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) particles_.push_back(spawnOne());
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    Vec3 g(0, -9.81f * gravity, 0);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        if (endSize != 1) p.size = p.startSize * (1 + (endSize - 1) * std::min(p.age / p.lifetime, 1.0f));
    }
    // Removal comes before emission, so expired particles make room for new ones in the same step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_) {
        playTime_ += dt;
        if (!looping && playTime_ > duration) {
            stop();
            return;
        }
        // Carries fractions between steps: rate 10 at 0.016 s adds 0.16, so the seventh step
        // reaches 1.12, emits one and keeps 0.12. Particles refused by the cap are still
        // subtracted, so no backlog builds up.
        emitAccumulator_ += rateOverTime * dt;
        int n = static_cast<int>(emitAccumulator_);
        emitAccumulator_ -= n;
        emit(n);
    }
}

void ParticleSystem::update() {
    simulate(engine().clock().deltaTime);
}

}  // namespace gs
