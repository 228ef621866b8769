#pragma once
// A pooled arrow (or bolt) flying on its physics body. On its first contact it hurts what it hit
// through the same receivers a bullet uses, pushes a loose body, and sticks where it struck.
#include "platform/audio/clip_ref.h"
#include "platform/core/behaviour.h"

namespace gs {

class Collider;
class Rigidbody;

class ArrowProjectile : public Behaviour {
public:
    // Authored.
    float damage = 60;
    float lifetime = 12;  // seconds before it hides itself (back to its pool)
    float hitForce = 3;   // impulse given to a loose body it strikes
    int hitMask = ~0;     // layers it can strike
    ClipRef hitSound;
    // Set by the weapon at each launch.
    float addedDamage = 0;  // extra damage of a drawn-out pull
    float speedFactor = 1;  // how far the pull was drawn, 0..1
    int poolIndex = -1;
    float visibleDelay = 0;  // seconds it stays unseen, so it does not flash across the near view

    static void reflect(Reflect<ArrowProjectile>& r);

    // Readies a pooled arrow for a new flight.
    void InitializeProjectile();
    void HideProjectile();
    bool stuck() const { return stuck_; }
    GameObject* stuckTo() const { return stuckTo_.get(); }

    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void onCollisionEnter(const Collision& collision) override;

private:
    void strike(Collider& collider, Vec3 point);
    void setVisible(bool visible);
    Ref<Rigidbody> body_;
    Ref<GameObject> stuckTo_;
    Vec3 lastPosition_{0, 0, 0};
    Vec3 launchPosition_{0, 0, 0};
    Vec3 flightDir_{0, 0, 1};
    float hiddenFor_ = 0;
    bool stuck_ = false;
    bool tracking_ = false;
};

}  // namespace gs
