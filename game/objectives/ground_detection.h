#pragma once
// A zombie coming down on a parachute: it sinks until just above the ground, then lands and
// (for a level's zombie) releases its live zombie; shot in the air, it releases it at once.
#include <string>

#include "platform/core/behaviour.h"

namespace gs {

class GroundDetection : public Behaviour {
public:
    bool isGamePlayEnemy = false;  // the landing releases a live zombie
    std::string TagtoDetuct = "Ground";
    Ref<GameObject> EnemyParent;  // the level's zombie parent
    Ref<GameObject> paraChuteDummyEnemy;
    Ref<GameObject> InsTentiateAble;  // the live zombie
    Ref<GameObject> paraChuete;
    bool oneTime = false;  // the landing has happened
    Ref<GameObject> Smoke;
    float minGroundDistance = 1;
    float RaycastDistance = 10;
    float detroyableTime = 1;
    float parachuteTransformSpeed = 2;  // units per second

    static void reflect(Reflect<GroundDetection>& r);

    void update() override;
    void PostWork();
    void parachuteDie();
    void Damage() {}

private:
    void releaseZombie();
};

}  // namespace gs
