#pragma once
// A thrown grenade: flies on the impulse the weapon gives its body, and `fuseTime` seconds after
// it was shown it blows up, hurting zombies, the player and props around it.
#include "platform/audio/clip_ref.h"
#include "platform/core/behaviour.h"

namespace gs {

class ThrownGrenade : public Behaviour {
public:
    // Authored (the weapon sets `fuseTime` at each throw).
    float fuseTime = 3;
    float radius = 7;
    float damage = 220;
    float force = 14;
    int poolIndex = -1;
    Ref<GameObject> explosionEffect;
    ClipRef explosionSound;
    ClipRef bounceSound;

    static void reflect(Reflect<ThrownGrenade>& r);

    void Explode();
    bool exploded() const { return exploded_; }

    void onEnable() override;
    void update() override;
    void onCollisionEnter(const Collision& collision) override;

private:
    float elapsed_ = 0;
    bool exploded_ = false;
};

}  // namespace gs
