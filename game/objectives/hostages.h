#pragma once
// A hostage: waits until the player comes close, then follows on the navigation mesh, walking
// when near and running when far, and stands facing the player once caught up. Hits show a
// health bar for a while; it dies when its health runs out.
#include "platform/anim/animator.h"
#include "platform/core/behaviour.h"
#include "platform/nav/nav_mesh_agent.h"

namespace gs {

class Hostages : public Behaviour {
public:
    enum class State { CHASE = 0, INJURED = 1, IDLE = 2 };

    Ref<GameObject> EnemyHealthBar;  // child 0 holds the slider showing `health`
    Ref<Animator> Anim;
    float WalkDistance = 6;  // below it the hostage walks, else it runs
    float FollowRange = 30;  // follows only while the player is closer than this
    float RescueRange = 4;   // coming closer than this rescues the hostage
    Ref<NavMeshAgent> agent;
    int health = 100;
    bool rescue = false;
    bool alive = true;
    int getDamage = 25;  // health lost per hit
    float barDelay = 3;  // the bar may hide once this has run out
    Ref<GameObject> Target;
    State state = State::IDLE;

    static void reflect(Reflect<Hostages>& r);

    void start() override;
    void update() override;

    void GetHit();
    void StateCheck();
    void Chase();
    void Idle();
    void Injured();
    Routine hideBar(float duration);

private:
    void setSpeed(float speed);
};

GS_ENUM_NAMES(Hostages::State, "CHASE", "INJURED", "IDLE");

}  // namespace gs
