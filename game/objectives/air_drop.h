#pragma once
// A supply crate coming down on its parachute. Touched or shot, it opens and leaves its pickup.
#include "platform/core/behaviour.h"
#include "platform/physics/raycast_hit.h"

namespace gs {

class AirDrop : public Behaviour {
public:
    RaycastHit hit;  // the last downward cast
    Ref<GameObject> Para;
    Ref<GameObject> SmokeParticle;  // landing smoke (optional)
    bool isTimer = false;           // holds a timer pickup, else a health pickup
    Ref<GameObject> CrackeExplosion;
    Ref<GameObject> timerobject;
    Ref<GameObject> healthObject;
    bool isDrop = false;  // the crate has opened

    static constexpr float kProbe = 50;
    static constexpr float kLanding = 10;

    static void reflect(Reflect<AirDrop>& r);

    void fixedUpdate() override;
    void onTriggerEnter(Collider& other) override;
    void Hit_AirDropItem();

private:
    void open();
};

}  // namespace gs
