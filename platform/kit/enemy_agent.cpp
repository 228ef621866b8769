#include "platform/kit/enemy_agent.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/kit/damage_receiver.h"
#include "platform/kit/first_person_player.h"
#include "platform/kit/kit_sound.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

#if __has_include("platform/nav/nav_mesh_agent.h")
#include "platform/nav/nav_mesh_agent.h"
#define GS_KIT_NAV 1
#endif

namespace gs {

namespace {
// Every zombie that is awake in any scene, so a shot can be heard without a scene search.
std::vector<EnemyAgent*>& liveAgents() {
    static std::vector<EnemyAgent*> agents;
    return agents;
}

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

enum AnimState { kIdle, kWalk, kRun, kAttack };
}  // namespace

void EnemyAgent::reflect(Reflect<EnemyAgent>& r) {
    r.field("wanderRadius", &EnemyAgent::wanderRadius);
    r.field("wanderSpeed", &EnemyAgent::wanderSpeed);
    r.field("walkSpeed", &EnemyAgent::walkSpeed);
    r.field("runSpeed", &EnemyAgent::runSpeed);
    r.field("runDistance", &EnemyAgent::runDistance);
    r.field("sightRange", &EnemyAgent::sightRange);
    r.field("fieldOfView", &EnemyAgent::fieldOfView);
    r.field("hearingRange", &EnemyAgent::hearingRange);
    r.field("attackRange", &EnemyAgent::attackRange);
    r.field("attackRate", &EnemyAgent::attackRate);
    r.field("attackDamage", &EnemyAgent::attackDamage);
    r.field("eyeHeight", &EnemyAgent::eyeHeight);
    r.field("sightInterval", &EnemyAgent::sightInterval);
    r.field("sightMask", &EnemyAgent::sightMask);
    r.field("growlMinDelay", &EnemyAgent::growlMinDelay);
    r.field("growlMaxDelay", &EnemyAgent::growlMaxDelay);
    r.field("growlSound", &EnemyAgent::growlSound);
    r.field("biteSound", &EnemyAgent::biteSound);
    r.operation("ActiveEnemy", &EnemyAgent::ActiveEnemy);
    r.operation("reset", &EnemyAgent::reset);
}

void EnemyAgent::awake() {
    home_ = transform().position();
    homeSet_ = true;
    if (auto* a = gameObject().getInChildren<Animator>(true)) {
        animator_ = a;
        walkId_ = a->parameterId("walk");
        runId_ = a->parameterId("run");
        attackId_ = a->parameterId("attack");
        dieId_ = a->parameterId("die");
    }
#ifdef GS_KIT_NAV
    nav_ = gameObject().get<NavMeshAgent>();
#endif
    // A zombie's colliders ride on a kinematic body, so the nav mesh never takes a zombie
    // for a wall. Added at the end of the frame, outside the engine's walk over components.
    if (!gameObject().getInParent<Rigidbody>()) {
        Ref<GameObject> self(&gameObject());
        engine().atEndOfFrame([self] {
            GameObject* o = self.get();
            if (!o || o->getInParent<Rigidbody>()) return;
            auto& rb = o->add<Rigidbody>();
            rb.isKinematic = true;
            rb.useGravity = false;
        });
    }
    // Spread the sight checks and growls of a crowd over many frames.
    Random& rnd = engine().random();
    sightTimer_ = rnd.range(0.0f, std::max(sightInterval, 0.01f));
    growlTimer_ = rnd.range(growlMinDelay, std::max(growlMinDelay, growlMaxDelay));
    playerSearchTimer_ = 0;
    wanderTimer_ = rnd.range(1.0f, 4.0f);
}

void EnemyAgent::onEnable() {
    if (listSlot_ < 0) {
        listSlot_ = static_cast<int>(liveAgents().size());
        liveAgents().push_back(this);
    }
}

void EnemyAgent::unlist() {
    if (listSlot_ < 0) return;
    auto& list = liveAgents();
    EnemyAgent* last = list.back();
    list[listSlot_] = last;
    last->listSlot_ = listSlot_;
    list.pop_back();
    listSlot_ = -1;
}

void EnemyAgent::onDisable() {
    unlist();
    halt();
}

void EnemyAgent::onDestroy() {
    unlist();
}

void EnemyAgent::reportNoise(Vec3 position, float radius) {
    // Alerting never changes the list, so walking it by index is safe.
    auto& list = liveAgents();
    for (std::size_t i = 0; i < list.size(); ++i) {
        EnemyAgent* a = list[i];
        if (a->dead() || a->hunting()) continue;
        float d = distance(a->transform().position(), position);
        if (d <= radius && d <= a->hearingRange) a->ActiveEnemy();
    }
}

void EnemyAgent::ActiveEnemy() {
    if (mode_ == Mode::Dead || hunting()) return;
    playerSearchTimer_ = 0;
    repathTimer_ = 0;
    setMode(Mode::Hunt);
}

void EnemyAgent::reset() {
    if (mode_ == Mode::Dead) return;
    halt();
    setMode(Mode::Idle);
    attackTimer_ = 0;
    wanderTimer_ = engine().random().range(1.0f, 4.0f);
    sightTimer_ = engine().random().range(0.0f, std::max(sightInterval, 0.01f));
    writeAnimator();
}

void EnemyAgent::die() {
    if (mode_ == Mode::Dead) return;
    halt();
    setMode(Mode::Dead);
    if (auto* a = animator_.get()) {
        a->setBool(walkId_, false);
        a->setBool(runId_, false);
        a->setBool(attackId_, false);
        a->setTrigger(dieId_);
    }
    if (auto* n = nav_.get()) n->setEnabled(false);
    setEnabled(false);
}

void EnemyAgent::setMode(Mode m) {
    mode_ = m;
}

GameObject* EnemyAgent::findPlayer() {
    if (GameObject* p = player_.get(); p && p->activeInHierarchy()) return p;
    if (playerSearchTimer_ > 0) return nullptr;
    playerSearchTimer_ = 1.0f;  // a missing player is looked for once a second, not every frame
    player_ = engine().findWithTag("Player");
    GameObject* p = player_.get();
    return (p && p->activeInHierarchy()) ? p : nullptr;
}

bool EnemyAgent::canSee(GameObject& player) {
    Vec3 eye = transform().position() + vec3::up * eyeHeight;
    Vec3 target = player.transform().position();
    Vec3 toPlayer = target - eye;
    float dist = length(toPlayer);
    if (dist > sightRange) return false;
    Vec3 look = flat(transform().forward());
    Vec3 dir = flat(toPlayer);
    if (length(dir) > 1e-4f && length(look) > 1e-4f) {
        float cosHalf = std::cos(glm::radians(std::clamp(fieldOfView, 0.0f, 360.0f) * 0.5f));
        if (glm::dot(normalized(look), normalized(dir)) < cosHalf) return false;
    }
    auto* world = engine().service<PhysicsWorld>();
    if (!world || dist < 1e-3f) return true;
    auto hit =
        world->raycast(eye, toPlayer, dist + 0.25f, static_cast<LayerMask>(sightMask), QueryTriggers::Ignore);
    if (!hit) return true;
    GameObject& seen = hit->object();
    return &seen == &player || seen.isChildOf(player) || hit->collider->gameObject().isChildOf(player);
}

void EnemyAgent::halt() {
#ifdef GS_KIT_NAV
    if (auto* n = static_cast<NavMeshAgent*>(nav_.get())) {
        n->isStopped = true;
        n->resetPath();
    }
#endif
    lastDestination_ = Vec3(1e9f);
    lastSpeed_ = 0;
}

void EnemyAgent::moveTo(Vec3 destination, float speed, float dt) {
    lastSpeed_ = speed;
    if (speed <= 0) {
        halt();
        return;
    }
#ifdef GS_KIT_NAV
    if (auto* n = static_cast<NavMeshAgent*>(nav_.get()); n && n->isActiveAndEnabled()) {
        n->speed = speed;
        n->isStopped = false;
        // The agent must be able to stop within biting range, whatever stopping distance it
        // was authored with.
        if (hunting()) n->stoppingDistance = std::min(n->stoppingDistance, attackRange * 0.3f);
        repathTimer_ -= dt;
        // Paths are asked for again only when the goal moved or now and then, not every frame.
        if (repathTimer_ <= 0 || distance(destination, lastDestination_) > 1.0f) {
            n->setDestination(destination);
            lastDestination_ = destination;
            repathTimer_ = 0.5f;
        }
        return;
    }
#endif
    Vec3 pos = transform().position();
    Vec3 goal{destination.x, pos.y, destination.z};
    if (distance(pos, goal) > 1e-3f) transform().lookAtFlat(goal);
    transform().setPosition(moveTowards(pos, goal, speed * dt));
}

void EnemyAgent::bite(GameObject& player) {
    if (!biteSound) biteSound = kitClip(engine(), "zombie_bite");
    playOnObject(gameObject(), biteSound);
    // The player's HUD points back at the biter.
    const Vec3 from = transform().position();
    damagePlayer(player, attackDamage, false, &from);
}

void EnemyAgent::writeAnimator() {
    Animator* a = animator_.get();
    if (!a) return;
    int state = kIdle;
    if (mode_ == Mode::Attack)
        state = kAttack;
    else if (lastSpeed_ > 0 && mode_ == Mode::Hunt && lastSpeed_ >= runSpeed)
        state = kRun;
    else if (lastSpeed_ > 0)
        state = kWalk;
    if (state == animState_) return;
    animState_ = state;
    a->setBool(walkId_, state == kWalk);
    a->setBool(runId_, state == kRun);
    a->setBool(attackId_, state == kAttack);
}

void EnemyAgent::update() {
    if (mode_ == Mode::Dead) return;
    float dt = time().deltaTime;
    playerSearchTimer_ -= dt;

    growlTimer_ -= dt;
    if (growlTimer_ <= 0) {
        growlTimer_ = engine().random().range(growlMinDelay, std::max(growlMinDelay, growlMaxDelay));
        if (!growlSound) growlSound = kitClip(engine(), "zombie_growl");
        playOnObject(gameObject(), growlSound, 0.8f);
    }

    GameObject* player = findPlayer();
    if (!hunting()) {
        sightTimer_ -= dt;
        if (sightTimer_ <= 0) {
            sightTimer_ += std::max(sightInterval, 0.01f);
            if (player && canSee(*player)) ActiveEnemy();
        }
    }

    switch (mode_) {
        case Mode::Idle:
        case Mode::Wander: {
            wanderTimer_ -= dt;
            if (wanderTimer_ <= 0) {
                Random& rnd = engine().random();
                wanderTimer_ = rnd.range(3.0f, 7.0f);
                if (wanderRadius > 0 && rnd.value() < 0.6f) {
                    Vec2 p = rnd.insideUnitCircle() * wanderRadius;
                    wanderGoal_ = home_ + Vec3(p.x, 0, p.y);
                    setMode(Mode::Wander);
                } else {
                    halt();
                    setMode(Mode::Idle);
                }
            }
            if (mode_ == Mode::Wander) {
                if (distance(flat(transform().position()), flat(wanderGoal_)) < 0.3f) {
                    halt();
                    setMode(Mode::Idle);
                } else {
                    moveTo(wanderGoal_, wanderSpeed, dt);
                }
            }
            break;
        }
        case Mode::Hunt:
        case Mode::Attack: {
            if (!player) {
                halt();
                break;
            }
            Vec3 target = player->transform().position();
            float d = length(flat(target - transform().position()));
            // A little slack before giving up a bite, so it does not flicker at the edge.
            float reach = mode_ == Mode::Attack ? attackRange * 1.2f : attackRange;
            if (d <= reach) {
                if (mode_ != Mode::Attack) {
                    halt();
                    setMode(Mode::Attack);
                    attackTimer_ = std::min(attackTimer_, attackRate * 0.5f);
                }
                transform().lookAtFlat(target);
                attackTimer_ -= dt;
                if (attackTimer_ <= 0) {
                    attackTimer_ += std::max(attackRate, 0.05f);
                    bite(*player);
                }
            } else {
                setMode(Mode::Hunt);
                // Aim for a spot on the player's near side along its own bearing, so a crowd closes
                // in around the player instead of piling onto one point; one held up behind the
                // others works its way round them to a side still open.
                Vec3 bearing = flat(transform().position() - target) / std::max(d, 1e-3f);
                float speed = d <= runDistance ? runSpeed : walkSpeed;
#ifdef GS_KIT_NAV
                if (auto* n = static_cast<NavMeshAgent*>(nav_.get()); n && d < runDistance) {
                    bool held = length(flat(n->velocity())) < 0.25f * speed && d > attackRange + 0.5f;
                    heldFor_ = held ? heldFor_ + dt : 0.0f;
                    if (heldFor_ > 0.6f) {
                        heldFor_ = 0;
                        flank_ = std::fmod(flank_ + (listSlot_ % 2 ? 40.0f : -40.0f), 360.0f);
                    }
                }
#endif
                if (flank_ != 0) {
                    float a = glm::radians(flank_), c = std::cos(a), sn = std::sin(a);
                    bearing = {bearing.x * c - bearing.z * sn, 0, bearing.x * sn + bearing.z * c};
                }
                moveTo(target + bearing * (attackRange * 0.6f), speed, dt);
            }
            break;
        }
        case Mode::Dead:
            break;
    }
    writeAnimator();
}

}  // namespace gs
