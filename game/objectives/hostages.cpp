/*
 * Drives a hostage from its distance to the player. Each frame `update` picks the state, animation
 * flags and agent speed, then `StateCheck` turns the state into a destination for the navigation
 * agent. `start` has to find the agent, animator and player first, though a null one is skipped.
 * Hits arrive separately through `GetHit`, which shares `barDelay` with `update` and `hideBar` to
 * time the health bar.
 */
#include "game/objectives/hostages.h"

#include "game/objectives/show_object.h"
#include "platform/ui/slider.h"

namespace gs {

void Hostages::reflect(Reflect<Hostages>& r) {
    r.field("EnemyHealthBar", &Hostages::EnemyHealthBar);
    r.field("Anim", &Hostages::Anim);
    r.field("WalkDistance", &Hostages::WalkDistance);
    r.field("FollowRange", &Hostages::FollowRange);
    r.field("RescueRange", &Hostages::RescueRange);
    r.field("agent", &Hostages::agent);
    r.field("health", &Hostages::health);
    r.field("rescue", &Hostages::rescue);
    r.field("alive", &Hostages::alive);
    r.field("getDamage", &Hostages::getDamage);
    r.field("barDelay", &Hostages::barDelay);
    r.field("Target", &Hostages::Target);
    r.field("state", &Hostages::state);
    r.operation("GetHit", &Hostages::GetHit);
    r.operation("StateCheck", &Hostages::StateCheck);
    r.operation("Chase", &Hostages::Chase);
    r.operation("Idle", &Hostages::Idle);
    r.operation("Injured", &Hostages::Injured);
}

void Hostages::start() {
    Anim = gameObject().get<Animator>();
    agent = gameObject().get<NavMeshAgent>();
    // Replaces `Target` only when a tagged player is found, so a target set in the scene otherwise
    // stands.
    if (GameObject* player = engine().findWithTag("Player")) Target = player;
}

void Hostages::setSpeed(float speed) {
    if (NavMeshAgent* a = agent.get()) a->speed = speed;
}

void Hostages::update() {
    barDelay -= time().deltaTime;
    if (GameObject* player = Target.get()) {
        Vec3 target = player->transform().position();
        float d = distance(transform().position(), target);
        // Stays set once the player has been this close, so later following depends on
        // `FollowRange` alone.
        if (d < RescueRange) rescue = true;
        // Without an agent the stopping distance counts as 0, which leaves a catch-up radius of
        // 0.5.
        float stopping = agent ? agent->stoppingDistance : 0.0f;
        Animator* anim = Anim.get();
        if (d <= stopping + 0.5f) {
            transform().lookAtFlat(target);
            if (anim) {
                anim->setBool("run", false);
                anim->setBool("walk", false);
            }
            state = State::IDLE;
            setSpeed(0);
        } else if (d < FollowRange && rescue) {
            state = State::CHASE;
            // With the defaults, a rescued hostage 5 units away walks at 1.5 and one 10 units away
            // runs at 4.
            bool walk = d < WalkDistance;
            if (anim) {
                anim->setBool("Injured", false);
                anim->setBool("walk", walk);
                anim->setBool("run", !walk);
            }
            setSpeed(walk ? 1.5f : 4.0f);
        }
    }
    // Comes after the choice above, so the destination matches the state of this same frame.
    StateCheck();
}

void Hostages::StateCheck() {
    // A dead hostage gets no new destinations in the seconds before it is destroyed.
    if (!alive) return;
    switch (state) {
        case State::CHASE:
            Chase();
            break;
        case State::INJURED:
            Injured();
            break;
        case State::IDLE:
            Idle();
            break;
    }
}

void Hostages::Chase() {
    NavMeshAgent* a = agent.get();
    GameObject* player = Target.get();
    // Set again every frame, because the player keeps moving.
    if (a && player) a->setDestination(player->transform().position());
}

void Hostages::Idle() {
    // Its own position as the destination brings the agent to a halt.
    if (NavMeshAgent* a = agent.get()) a->setDestination(transform().position());
}

void Hostages::Injured() {
    if (NavMeshAgent* a = agent.get()) a->setDestination(transform().position());
    if (Animator* anim = Anim.get()) anim->setBool("Injured", true);
}

void Hostages::GetHit() {
    showObject(EnemyHealthBar, true);
    // The wait is slightly longer than the 3 seconds given to `barDelay`, so after a single hit
    // the delay has run out when the routine checks it. If another hit came at 2 seconds, a check
    // at 3.1 would find about 1.9 left and keep the bar.
    startRoutine("hideBar", hideBar(3.1f));
    barDelay = 3;
    health -= getDamage;
    // From 100 health at 25 per hit, the fourth hit reaches 0 and kills.
    if (health <= 0) {
        alive = false;
        if (Animator* anim = Anim.get()) anim->setTrigger("dead");
        destroy(gameObject(), 3);
    }
    if (GameObject* bar = EnemyHealthBar.get())
        if (GameObject* holder = bar->child(0))
            if (Slider* slider = holder->get<Slider>()) slider->setValue(static_cast<float>(health));
}

Routine Hostages::hideBar(float duration) {
    co_await seconds(duration);
    if (barDelay <= 0) showObject(EnemyHealthBar, false);
}

}  // namespace gs
