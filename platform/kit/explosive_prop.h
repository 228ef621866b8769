#pragma once
// A prop that blows up when its hit points run out (gas cans, fuel tanks). A prop caught in
// another blast goes off a moment later, so a row of them ripples instead of popping at once.
#include "platform/audio/clip_ref.h"
#include "platform/core/behaviour.h"

namespace gs {

class ExplosiveProp : public Behaviour {
public:
    // Authored.
    float hitPoints = 20;
    float radius = 7;
    float damage = 180;
    float force = 15;
    float chainDelay = 0.15f;         // seconds before a prop set off by another blast goes off
    Ref<GameObject> explosionEffect;  // template copied at the blast
    ClipRef explosionSound;

    static void reflect(Reflect<ExplosiveProp>& r);

    void applyDamage(float amount);
    // Damage from another blast: goes off after `chainDelay`.
    void takeBlast(float amount);
    void Detonate();
    bool exploded() const { return exploded_; }

protected:
    bool exploded_ = false;
    bool armed_ = false;  // a chained detonation is on its way
};

}  // namespace gs
