#pragma once
// The zombie's damage receiver. At the moment its hit points reach zero it alerts the zombies
// around it (unless the chosen gun is silenced), raises `onDie` and counts the kill with the level
// flow, in that order; then the body falls, stops taking hits and is removed a while later.
#include "platform/audio/clip_ref.h"
#include "platform/core/behaviour.h"

namespace gs {

class EnemyAgent;
class HitZone;
class Rigidbody;

class EnemyDamage : public Behaviour {
public:
    static constexpr int kZombieLayer = 13;

    // Authored.
    float hitPoints = 100;
    float Radius = 15;  // alert radius of the noise a loud kill makes
    EventList onDie;
    float removeDelay = 10;           // seconds the body lies before it is removed
    float slowMotionDeathChance = 0;  // 0..1
    float slowMotionScale = 0.35f;
    float slowMotionSeconds = 0.8f;  // real seconds
    float fallSeconds = 0.6f;
    ClipRef deathSound;  // falls back to the library's "zombie_death"

    static void reflect(Reflect<EnemyDamage>& r);

    void applyDamage(float amount, Vec3 attackDir, Vec3 attackerPos, Component* attacker = nullptr,
                     bool fromPlayer = true, bool explosion = false, Rigidbody* hitBody = nullptr,
                     Vec3 bodyForce = vec3::zero);
    void ApplyDamage(float amount) { applyDamage(amount, vec3::zero, vec3::zero); }
    // The same, for a hit that came through one of its body-part relays.
    void applyZoneDamage(const HitZone& zone, float amount, Vec3 attackDir, Vec3 attackerPos,
                         Component* attacker, bool fromPlayer, bool explosion, Rigidbody* hitBody,
                         Vec3 bodyForce);

    bool dead() const { return dead_; }
    EnemyAgent* agent();

    void awake() override;
    void update() override;  // the fall

private:
    void die(Vec3 attackerPos, bool explosion);
    void topple(Vec3 attackerPos, bool explosion);
    // Where a hit struck and the way it travelled, as well as the caller's arguments tell.
    void wound(Vec3 attackDir, Vec3 attackerPos, bool explosion, Vec3& point, Vec3& direction) const;
    void alertNeighbours();

    Ref<Component> agent_;
    const HitZone* zone_ = nullptr;  // the relay of the hit being applied, if any
    bool headShot_ = false;
    Vec3 woundPoint_{0, 0, 0}, woundDirection_{0, 0, 1};
    bool dead_ = false;
    Vec3 fallAxis_{1, 0, 0};
    float fallLeft_ = 0, fallTotal_ = 1;  // degrees
};

}  // namespace gs
