#include "platform/kit/enemy_damage.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/kit/enemy_agent.h"
#include "platform/kit/hit_zone.h"
#include "platform/kit/kit_hooks.h"
#include "platform/kit/kit_sound.h"
#include "platform/kit/zombie_body.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace gs {

namespace {
// A short slow-motion moment at a kill. It lives on its own object, so a zombie parent switched
// off mid-moment cannot leave the game slowed down; it only undoes its own time scale.
class SlowMotionMoment : public Behaviour {
public:
    void begin(float scale, float realSecs) {
        FrameClock& clock = engine().clock();
        if (clock.timeScale != 1.0f) {
            destroy(gameObject());  // bullet time or a pause owns the clock just now
            return;
        }
        scale_ = scale;
        left_ = realSecs;
        clock.timeScale = scale;
    }
    void update() override {
        left_ -= time().unscaledDeltaTime;
        if (left_ > 0) return;
        if (engine().clock().timeScale == scale_) engine().clock().timeScale = 1.0f;
        destroy(gameObject());
        left_ = 1e9f;
    }

private:
    float scale_ = 1, left_ = 0;
};
}  // namespace

void EnemyDamage::reflect(Reflect<EnemyDamage>& r) {
    r.field("hitPoints", &EnemyDamage::hitPoints);
    r.field("Radius", &EnemyDamage::Radius);
    r.field("onDie", &EnemyDamage::onDie);
    r.field("removeDelay", &EnemyDamage::removeDelay);
    r.field("slowMotionDeathChance", &EnemyDamage::slowMotionDeathChance);
    r.field("slowMotionScale", &EnemyDamage::slowMotionScale);
    r.field("slowMotionSeconds", &EnemyDamage::slowMotionSeconds);
    r.field("fallSeconds", &EnemyDamage::fallSeconds);
    r.field("deathSound", &EnemyDamage::deathSound);
    r.operation("ApplyDamage", &EnemyDamage::ApplyDamage);
}

void EnemyDamage::awake() {
    agent();
}

EnemyAgent* EnemyDamage::agent() {
    // Looked up again while missing: the brain may be added after the receiver.
    if (!agent_) {
        EnemyAgent* a = gameObject().getInParent<EnemyAgent>();
        if (!a) a = gameObject().getInChildren<EnemyAgent>(true);
        agent_ = a;
    }
    return static_cast<EnemyAgent*>(agent_.get());
}

void EnemyDamage::applyZoneDamage(const HitZone& zone, float amount, Vec3 attackDir, Vec3 attackerPos,
                                  Component* attacker, bool fromPlayer, bool explosion, Rigidbody* hitBody,
                                  Vec3 bodyForce) {
    zone_ = &zone;
    applyDamage(amount, attackDir, attackerPos, attacker, fromPlayer, explosion, hitBody, bodyForce);
    zone_ = nullptr;
}

void EnemyDamage::wound(Vec3 attackDir, Vec3 attackerPos, bool explosion, Vec3& point,
                        Vec3& direction) const {
    Vec3 self = transform().position();
    Vec3 chest = self + transform().up() * 1.2f;
    // Weapons hand over the hit point negated; relays and blasts hand over other things.
    if (zone_)
        point = zone_->transform().position();
    else if (!explosion && distance(-attackDir, chest) < 1.6f)
        point = -attackDir;
    else
        point = chest;
    if (explosion && length(attackDir) > 1e-4f)
        direction = normalized(attackDir);
    else if (attackerPos != vec3::zero && distance(point, attackerPos) > 1e-3f)
        direction = normalized(point - attackerPos);
    else
        direction = -transform().forward();
}

void EnemyDamage::applyDamage(float amount, Vec3 attackDir, Vec3 attackerPos, Component* attacker,
                              bool fromPlayer, bool explosion, Rigidbody* hitBody, Vec3 bodyForce) {
    (void)attacker;
    (void)fromPlayer;
    if (dead_ || amount <= 0) return;
    hitPoints -= amount;
    if (hitPoints > 0) {
        // A wounded zombie knows where the shot came from.
        if (auto* a = agent()) a->ActiveEnemy();
        if (auto* anim = gameObject().getInChildren<Animator>()) anim->setTrigger("hit");
        if (auto* body = gameObject().get<ZombieBody>()) {
            Vec3 point, direction;
            wound(attackDir, attackerPos, explosion, point, direction);
            body->flinch(point, direction, std::clamp(amount / 40.0f, 0.5f, 1.2f));
        }
        if (hitBody && !hitBody->isKinematic) hitBody->addForce(bodyForce, ForceMode::Impulse);
        return;
    }
    Vec3 point, direction;
    wound(attackDir, attackerPos, explosion, point, direction);
    headShot_ = zone_ && zone_->isHead;
    woundPoint_ = point;
    woundDirection_ = direction;
    die(attackerPos, explosion);
}

void EnemyDamage::alertNeighbours() {
    auto* world = engine().service<PhysicsWorld>();
    if (!world) return;
    for (Collider* c : world->overlapSphere(transform().position(), Radius, kAllLayers, QueryTriggers::Use))
        if (c && c->gameObject().layer() == kZombieLayer) c->gameObject().sendMessageUpwards("ActiveEnemy");
}

void EnemyDamage::die(Vec3 attackerPos, bool explosion) {
    dead_ = true;  // first, so damage raised from inside the death event cannot count it again
    hitPoints = std::min(hitPoints, 0.0f);
    auto* hooks = engine().service<LevelHooks>();

    // What the level relies on, in this order.
    if (!(hooks && hooks->chosenGunSilenced())) alertNeighbours();
    onDie.invoke();
    if (hooks) hooks->enemyKilled();

    // The kit's own business: the brain stops, the body falls and stops taking hits.
    if (auto* a = agent()) a->die();
    for (auto* zone : gameObject().getAllInChildren<HitZone>(true)) zone->setEnabled(false);
    for (auto* c : gameObject().getAllInChildren<Collider>(true)) c->setEnabled(false);
    for (auto* rb : gameObject().getAllInChildren<Rigidbody>(true)) rb->isKinematic = true;

    if (!deathSound) deathSound = kitClip(engine(), "zombie_death");
    if (!playOnObject(gameObject(), deathSound)) playAtPoint(engine(), deathSound, transform().position());

    // A jointed body falls as a ragdoll; a plain one topples.
    auto* body = gameObject().get<ZombieBody>();
    if (body && body->fallDown(woundPoint_, woundDirection_, explosion, headShot_)) {
        fallLeft_ = 0;
    } else {
        topple(attackerPos, explosion);
    }

    if (removeDelay >= 0) destroy(gameObject(), removeDelay);

    if (slowMotionDeathChance > 0 && (!hooks || hooks->enemiesLeft() > 0) &&
        engine().random().value() < slowMotionDeathChance) {
        auto& holder = engine().activeScene().create("SlowMotionDeath");
        holder.add<SlowMotionMoment>().begin(slowMotionScale, slowMotionSeconds);
    }
}

void EnemyDamage::topple(Vec3 attackerPos, bool explosion) {
    // Topple away from the attacker about a pivot at the feet; a blast throws it harder.
    Vec3 away = transform().position() - attackerPos;
    away.y = 0;
    if (length(away) < 1e-3f || attackerPos == vec3::zero) away = -transform().forward();
    Vec3 axis = normalized(glm::cross(vec3::up, normalized(away)));
    if (length(axis) < 0.5f) axis = transform().right();
    fallAxis_ = axis;
    fallLeft_ = explosion ? 100.0f : 88.0f;
    fallTotal_ = fallLeft_;
}

void EnemyDamage::update() {
    if (fallLeft_ <= 0) return;
    float secs = std::max(fallSeconds, 0.05f);
    // Accelerates like a falling body: slow at first, fast as it meets the ground.
    float done = 1.0f - fallLeft_ / fallTotal_;
    float t = std::min(fallLeft_, fallTotal_ * time().deltaTime / secs * (0.4f + 1.2f * done));
    transform().rotateAround(transform().position(), fallAxis_, t);
    fallLeft_ -= t;
}

}  // namespace gs
