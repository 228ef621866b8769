/*
 * Flies a kill bullet at its target in bullet time and tells the weapon how the flight ended.
 * awake() counts the bullet in a record kept per engine and has to come before onEnable(), which
 * slows the clock, ducks the sound and turns the bullet to its target. update() brings the time
 * scale back, moves the bullet and watches its time and distance limits, while onTriggerEnter()
 * settles hit or miss. onDestroy() of the last counted bullet gives the clock back.
 */
#include "game/camera/bullet_slow_motion.h"

#include <cmath>
#include <sstream>

#include "game/camera/bullet_move_script.h"
#include "game/objectives/zombie_died.h"
#include "platform/audio/audio_system.h"
#include "platform/kit/enemy_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"

namespace gs {

namespace {

constexpr int kZombieLayer = 13;
constexpr int kIgnoredLayer = 11;
// While the kill bullet flies the world drops to a quarter, then returns over a second and a half.
constexpr float kKillShotDuck = 0.25f;
constexpr float kKillShotDuckRelease = 1.5f;

// Kill bullets in flight, kept by the engine they fly in (a service, so a later engine never
// inherits them). Bullet time is engine-wide, so whichever way the last bullet goes (hit, miss,
// time-out, overshoot, level end, scene unload) normal speed comes back.
struct KillBulletsInFlight {
    int count = 0;
    bool slowed = false;  // one of them changed the time scale and the fixed step
};
// Creates the record on first use, so callers need no setup; liveCount() looks it up itself and
// creates nothing.
KillBulletsInFlight& inFlight(Engine& engine) {
    if (auto* f = engine.service<KillBulletsInFlight>()) return *f;
    return engine.install(std::make_unique<KillBulletsInFlight>());
}

// Stream formatting keeps the log short: 12.5 prints as 12.5, without the trailing zeros of
// std::to_string.
std::string number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The flight's heading on the map, for the log: Z is north, X is east.
const char* compassOf(Vec3 forward) {
    if (std::abs(forward.x) > std::abs(forward.z)) return forward.x > 0 ? "east" : "west";
    return forward.z >= 0 ? "north" : "south";
}

}  // namespace

void BulletSlowMotion::reflect(Reflect<BulletSlowMotion>& r) {
    r.field("allowSolmotion", &BulletSlowMotion::allowSolmotion);
    r.field("allowFixedSlomotoin", &BulletSlowMotion::allowFixedSlomotoin);
    r.field("slowdownFactor", &BulletSlowMotion::slowdownFactor);
    r.field("slomoFixedUpdateFactor", &BulletSlowMotion::slomoFixedUpdateFactor);
    r.field("slomotionDownLength", &BulletSlowMotion::slomotionDownLength);
    r.field("slomoTime", &BulletSlowMotion::slomoTime);
    r.field("Bullet", &BulletSlowMotion::Bullet);
    r.field("lookingPoint", &BulletSlowMotion::lookingPoint);
    r.field("bulletTransformSpeed", &BulletSlowMotion::bulletTransformSpeed);
    r.field("useBulletScaling", &BulletSlowMotion::useBulletScaling);
    r.field("bulletScalingSpeed", &BulletSlowMotion::bulletScalingSpeed);
    r.field("bulletStartScale", &BulletSlowMotion::bulletStartScale);
    r.field("bulletMoveScale", &BulletSlowMotion::bulletMoveScale);
    r.field("startbulletScaling", &BulletSlowMotion::startbulletScaling);
    r.field("bulletScallingSpeedCounter", &BulletSlowMotion::bulletScallingSpeedCounter);
    r.field("minDistforCamLastStep", &BulletSlowMotion::minDistforCamLastStep);
    r.field("allowBulletRotation", &BulletSlowMotion::allowBulletRotation);
    r.field("BulletRotationAngle", &BulletSlowMotion::BulletRotationAngle);
    r.field("startUpRotationSpeed", &BulletSlowMotion::startUpRotationSpeed);
    r.field("RotationSpeed", &BulletSlowMotion::RotationSpeed);
    r.field("Path_to_Reward", &BulletSlowMotion::Path_to_Reward);
    r.field("rewardAmount", &BulletSlowMotion::rewardAmount);
    r.field("timeBasedDestory", &BulletSlowMotion::timeBasedDestory);
    r.field("TimeForDestroy", &BulletSlowMotion::TimeForDestroy);
    r.field("destroyDelay", &BulletSlowMotion::destroyDelay);
    r.field("distanceBasedDestory", &BulletSlowMotion::distanceBasedDestory);
    r.field("distanceBasedDestoryDelay", &BulletSlowMotion::distanceBasedDestoryDelay);
    r.field("bulletTravelDistance", &BulletSlowMotion::bulletTravelDistance);
    r.field("bulletEnemyDistance", &BulletSlowMotion::bulletEnemyDistance);
    r.field("lastPos", &BulletSlowMotion::lastPos);
    r.field("Audio_Source", &BulletSlowMotion::Audio_Source);
    r.field("HeadShot", &BulletSlowMotion::HeadShot);
    r.field("zombie", &BulletSlowMotion::zombie);
    r.field("WB", &BulletSlowMotion::WB);
    r.field("audioListener", &BulletSlowMotion::audioListener);
    r.field("hitobj", &BulletSlowMotion::hitobj);
    r.field("slomoFixedTime", &BulletSlowMotion::slomoFixedTime);
    r.field("bulletmovespeed", &BulletSlowMotion::bulletmovespeed);
    r.field("isLastStep", &BulletSlowMotion::isLastStep);
    r.field("gothit", &BulletSlowMotion::gothit);
    r.field("isSlomoDone", &BulletSlowMotion::isSlomoDone);
    r.field("isnoBulletCalled", &BulletSlowMotion::isnoBulletCalled);
    r.field("slomotype", &BulletSlowMotion::slomotype);
    r.operation("DoSlowmotion", &BulletSlowMotion::DoSlowmotion);
    r.operation("SmoothCsalling", &BulletSlowMotion::SmoothCsalling);
}

int BulletSlowMotion::liveCount(const Engine& engine) {
    auto* f = engine.service<KillBulletsInFlight>();
    return f ? f->count : 0;
}

void BulletSlowMotion::awake() {
    // Remembers that this bullet was counted, so onDestroy() takes off only what was added here.
    counted_ = true;
    ++inFlight(engine()).count;
}

void BulletSlowMotion::onDestroy() {
    if (!counted_) return;
    counted_ = false;
    KillBulletsInFlight& flights = inFlight(engine());
    // While another bullet still flies, bullet time is left to it; only the last one goes on to
    // restore the clock.
    if (flights.count == 0 || --flights.count > 0) return;
    const bool slowed = flights.slowed;
    // Cleared before the clock is touched, so a later bullet that never slows time does not
    // trigger a restore.
    flights.slowed = false;
    // If no bullet changed the clock, its values belong to someone else and stay as they are.
    if (!slowed) return;
    FrameClock& clock = engine().clock();
    clock.fixedDeltaTime = kDefaultFixedStep;
    // The level's pause owns the time scale while it is up; its resume sets 1 itself.
    if (std::abs(clock.timeScale - kPauseTimeScale) > 1e-6f) clock.timeScale = 1;
}

void BulletSlowMotion::onEnable() {
    // A bullet object switched on again starts with its flight flags cleared.
    isLastStep = gothit = isSlomoDone = startbulletScaling = false;
    bulletScallingSpeedCounter = 0;
    if (allowSolmotion) DoSlowmotion();
    if (useBulletScaling)
        if (GameObject* model = Bullet.get()) model->transform().setLocalScale(bulletStartScale);
    faceTarget();
    // The travelled distance is summed from here, so the first update() adds only its own step.
    lastPos = transform().position();
    if (auto* audio = engine().service<AudioSystem>()) {
        audio->setListenerPaused(true);
        audio->duck(kKillShotDuck);
    }
    // The bullet's own source must keep sounding while the rest of the world is paused.
    if (AudioSource* source = Audio_Source.get()) source->ignoreListenerPause = true;
}

void BulletSlowMotion::DoSlowmotion() {
    FrameClock& clock = engine().clock();
    clock.timeScale = slowdownFactor;
    // The fixed step shrinks with the time scale to keep physics smooth in slow motion: a scale of
    // 0.2 and a factor of 0.02 give steps of 0.004 game seconds.
    clock.fixedDeltaTime = clock.timeScale * slomoFixedUpdateFactor;
    // Tells onDestroy() that there is a clock to restore.
    if (counted_) inFlight(engine()).slowed = true;
}

// Grows the model towards bulletMoveScale once slow motion is over, which is when update() sets
// startbulletScaling.
void BulletSlowMotion::SmoothCsalling() {
    if (!startbulletScaling) return;
    const float dt = time().deltaTime;
    // The check keeps a speed of zero from dividing by zero.
    if (bulletScalingSpeed != 0) bulletScallingSpeedCounter += dt / bulletScalingSpeed;
    GameObject* model = Bullet.get();
    if (!model) return;
    Vec3 scale = model->transform().localScale();
    // Compares squared lengths, so the model only ever grows: one that starts as large as
    // bulletMoveScale or larger keeps its size.
    if (glm::dot(scale, scale) < glm::dot(bulletMoveScale, bulletMoveScale))
        model->transform().setLocalScale(lerp(scale, bulletMoveScale, clamp01(dt * bulletScalingSpeed)));
}

// The slow-motion countdown runs on real time, since it must not be stretched by the time scale it
// changes; flight, growth and spin run on game time and slow down with the world.
void BulletSlowMotion::update() {
    const float dt = time().deltaTime;
    const float realDt = time().unscaledDeltaTime;

    if (!gothit && timeBasedDestory) {
        // Counts only until the hit. What is left then serves onTriggerEnter() as the delay before
        // the bullet object is destroyed.
        TimeForDestroy -= dt;
        if (TimeForDestroy < 0 && !isnoBulletCalled) endFlight("time destroyed");
    }

    if (allowSolmotion && !isSlomoDone) {
        FrameClock& clock = engine().clock();
        bool finished;
        // Either holds the slow scale for slomotionDownLength real seconds and then jumps to 1, or
        // climbs evenly. From 0.2 with a length of 2 the climb gains 0.5 per real second and ends
        // after 1.6 seconds.
        if (allowFixedSlomotoin) {
            slomoFixedTime += realDt;
            finished = slomoFixedTime >= slomotionDownLength;
        } else {
            // A length of zero or less adds a whole 1, which ends slow motion in this frame.
            clock.timeScale += slomotionDownLength > 0 ? realDt / slomotionDownLength : 1.0f;
            finished = clock.timeScale >= 1;
        }
        if (finished) {
            // The climb can overshoot in its last frame; this settles it at exactly 1.
            clock.timeScale = 1;
            isSlomoDone = true;
            if (useBulletScaling) startbulletScaling = true;
        }
    }

    if (!gothit) {
        SmoothCsalling();
        // Flies along the heading set last frame, then turns to the target again, so the bullet
        // homes in on a zombie that moves.
        BulletMoveScript::fly(transform(), bulletTransformSpeed, dt);
        faceTarget();
        markHalfway();
    }

    // Once set it stays set, even if the target moves away again; the camera reads it to start its
    // closing move.
    if (!isLastStep)
        if (GameObject* target = lookingPoint.get())
            if (distance(transform().position(), target->transform().position()) <= minDistforCamLastStep)
                isLastStep = true;

    if (allowBulletRotation) {
        bulletmovespeed = isSlomoDone ? RotationSpeed : startUpRotationSpeed;
        // Spins the model and not the bullet object, whose forward axis steers the flight.
        if (GameObject* model = Bullet.get())
            model->transform().rotate(BulletRotationAngle * (dt * bulletmovespeed), Space::Self);
    }

    if (distanceBasedDestory) {
        // Tests the distance summed up to the last frame. With an enemy 40 away and a delay of 5,
        // the flight ends once more than 45 has been travelled.
        if (bulletTravelDistance > bulletEnemyDistance + distanceBasedDestoryDelay && !isnoBulletCalled)
            endFlight("Distance destroyed" + number(bulletTravelDistance) + " / " +
                      number(bulletEnemyDistance) + number(distanceBasedDestoryDelay));
        const Vec3 here = transform().position();
        bulletTravelDistance += distance(lastPos, here);
        lastPos = here;
    }
}

void BulletSlowMotion::onTriggerEnter(Collider& other) {
    GameObject& hit = other.gameObject();
    if (hit.compareTag("HitBox") || hit.layer() == kZombieLayer) {
        // A zombie can have several hit boxes; only the first one touched pays the reward and
        // reports to the weapon.
        if (!gothit) {
            if (AudioSource* source = Audio_Source.get(); source && HeadShot) source->playOneShot(HeadShot);
            if (ZombieDied* reward = zombie.get()) reward->Reward(Path_to_Reward, rewardAmount);
            gothit = true;
            // Hides the model but keeps the object alive, so the camera can still follow it and
            // the hit sound can play out.
            if (GameObject* model = Bullet.get()) model->setActive(false);
            isLastStep = true;
            if (auto* box = gameObject().get<BoxCollider>()) box->setEnabled(false);
            if (GameObject* second = gameObject().child(1)) second->setActive(false);
            // Sends the object that was hit along, so the weapon learns which part the bullet
            // struck.
            if (Component* weapon = WB.get()) callOperation(*weapon, "BulletHit", OpArg(Ref<Object>(&hit)));
        }
        destroy(gameObject(), TimeForDestroy);
    } else if (hit.layer() != kIgnoredLayer && !other.isTrigger && !gothit && !isnoBulletCalled) {
        // Trigger volumes (pickups, beacons, water) are not walls: the kill shot flies through.
        // Once the bullet has hit, the weapon has its answer: a wall behind the zombie is no miss.
        isnoBulletCalled = true;
        // A wall ends the flight as a miss, with no delay before the object goes.
        if (Component* weapon = WB.get()) callOperation(*weapon, "NoBulletHit");
        destroy(gameObject());
    }
    liftAudioPause();
}

// One line when the bullet is half way home: the moment to look at the kill camera (the
// screenshot script waits for it).
void BulletSlowMotion::markHalfway() {
    GameObject* target = lookingPoint.get();
    if (!target || halfwayLogged_) return;
    const float d = distance(transform().position(), target->transform().position());
    // A negative start means not measured yet. The first call records the distance; if that is 60,
    // the line is logged once 30 or less remain.
    if (flightStart_ < 0) {
        flightStart_ = d;
    } else if (d <= 0.5f * flightStart_) {
        halfwayLogged_ = true;
        // The target may be a part such as a head, so the name comes from the agent above it when
        // there is one.
        const EnemyAgent* zombie = target->getInParent<EnemyAgent>();
        log("Kill bullet half way to " + (zombie ? zombie->gameObject().name() : target->name()) +
            ", flying " + compassOf(transform().forward()));
    }
}

void BulletSlowMotion::faceTarget() {
    GameObject* target = lookingPoint.get();
    if (!target) return;
    const Vec3 to = target->transform().position() - transform().position();
    // Closer than about 0.00001 units there is no direction to look in; the last heading is kept.
    if (glm::dot(to, to) > 1e-10f) transform().lookAt(target->transform().position());
}

// Ends a flight that ran out of time or distance. The flag goes up before the weapon is called, so
// the other limit and onTriggerEnter() see the miss as already reported.
void BulletSlowMotion::endFlight(const std::string& logLine) {
    // Every way of missing reports once, so the weapon never undoes its hand-over twice.
    isnoBulletCalled = true;
    if (Component* weapon = WB.get()) callOperation(*weapon, "NoBulletHit");
    destroy(gameObject());
    liftAudioPause();
    log(logLine);
}

void BulletSlowMotion::liftAudioPause() {
    // The world comes back under the hit and swells up again, rather than all at once.
    if (auto* audio = engine().service<AudioSystem>()) {
        audio->setListenerPaused(false);
        audio->releaseDuck(kKillShotDuckRelease);
    }
}

}  // namespace gs
