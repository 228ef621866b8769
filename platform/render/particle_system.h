#pragma once
// Simple CPU particles in world space, drawn as camera-facing quads: enough for rain, smoke,
// blood, sparks and muzzle flashes.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/render/material.h"

namespace gs {

enum class ParticleShape { Cone, Sphere, Box };
GS_ENUM_NAMES(ParticleShape, "Cone", "Sphere", "Box");

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    float startSize = 0.1f;
    Color color;
};

class ParticleSystem : public Component {
public:
    float rateOverTime = 10;  // particles per second while playing
    float lifetime = 1;
    float speed = 5;
    float size = 0.1f;
    Color color{};
    float gravity = 0;  // multiples of 9.81 units/s^2 downwards
    ParticleShape shape = ParticleShape::Cone;
    float coneAngle = 25;  // degrees from the forward axis
    float radius = 0.1f;   // sphere radius, cone base radius
    Vec3 boxSize{1, 1, 1};
    int maxParticles = 1000;
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;    // seconds of emission when not looping
    bool fadeOut = true;   // alpha falls to 0 over each particle's life
    float endSize = 1;     // a particle's size at the end of its life, as a share of its first
    float stretch = 0;     // drawn as a streak this many seconds of its flight long (sparks)
    float speedJitter = 0, sizeJitter = 0;  // 0..1: shares by which each particle may fall short
    MaterialRef material;  // its "_TintColor" (or "_Color") multiplies `color`

    static void reflect(Reflect<ParticleSystem>& r);

    float emissionRate() const { return rateOverTime; }
    void setEmissionRate(float perSecond) { rateOverTime = perSecond < 0 ? 0 : perSecond; }
    // Emits `count` particles at once, playing or not.
    void emit(int count);
    void play();
    void stop();   // no new particles; live ones run out
    void clear();  // removes every live particle
    bool isPlaying() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Advances by `dt` game seconds (called each frame).
    void simulate(float dt);

    void awake() override;
    void update() override;

private:
    Particle spawnOne();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitAccumulator_ = 0;
    float playTime_ = 0;
};

}  // namespace gs
