#pragma once
// A physics-driven kill bullet: pushed once along the weapon's look direction, it swaps cameras
// on a zombie hit. Its look-ahead ray only reports how close the next contact is.
#include <optional>

#include "platform/core/behaviour.h"
#include "platform/kit/first_person_player.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/camera.h"

namespace gs {

class WeaponBehavior;

class BulletSlowMotionByRayCast : public Behaviour {
public:
    static constexpr float CHECK_MULTIPLIER = 2;

    Ref<FirstPersonPlayer> PlayerComponent;
    Ref<WeaponBehavior> WB;
    Ref<GameObject> hitobj;
    Ref<Camera> cam, cam1;  // switched off and on at a hit
    float BulletLife = 5;   // game seconds
    float _currentLife = 0;
    std::optional<RaycastHit> _hitInfo;

    static void reflect(Reflect<BulletSlowMotionByRayCast>& r);

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const Collision& collision) override;

private:
    // True when the body will reach what lies ahead within a couple of frames.
    bool closeToHit();
    void reportHit();
};

}  // namespace gs
