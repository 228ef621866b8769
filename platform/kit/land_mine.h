#pragma once
// A mine on a trigger collider: the player stepping in, or a shot, sets it off. Its blast is a
// mine blast, so a player it kills fails the level as a mine death.
#include "platform/audio/clip_ref.h"
#include "platform/core/behaviour.h"

namespace gs {

class LandMine : public Behaviour {
public:
    // Authored.
    float damage = 150;
    float radius = 4;
    float force = 10;
    Ref<GameObject> explosionEffect;
    ClipRef explosionSound;

    static void reflect(Reflect<LandMine>& r);

    void applyDamage(float amount);  // a shot sets it off
    void Detonate();
    bool exploded() const { return exploded_; }

    void onTriggerEnter(Collider& other) override;

private:
    void detonate(bool byPlayerShot);
    bool exploded_ = false;
};

}  // namespace gs
