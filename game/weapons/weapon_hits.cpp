// Hit resolution: pellet traces, what a hit does to what it hits, and the bullet-time hand-over.
#include <cmath>

#include "game/input/input_control.h"
#include "game/state/game_manager.h"
#include "game/weapons/bullet_camera_control.h"
#include "game/weapons/reflected_fields.h"
#include "game/weapons/weapon_behavior.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_listener.h"
#include "platform/kit/breakable_prop.h"
#include "platform/kit/camera_rig.h"
#include "platform/kit/crumble_prop.h"
#include "platform/kit/drop_on_hit.h"
#include "platform/kit/enemy_agent.h"
#include "platform/kit/enemy_damage.h"
#include "platform/kit/exploding_barrel.h"
#include "platform/kit/explosive_prop.h"
#include "platform/kit/first_person_player.h"
#include "platform/kit/hit_zone.h"
#include "platform/kit/impact_fx.h"
#include "platform/kit/land_mine.h"
#include "platform/kit/look_controller.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"

namespace gs {

namespace {
constexpr int kWaterLayer = 18;

// A receiver with no agent, or with a disabled one, counts as not alive here, and both HitObject
// and BulletHit then skip the damage call.
bool agentEnabled(EnemyDamage& d) {
    EnemyAgent* a = d.agent();
    return a && a->enabled();
}
// Reaches the agent through the zone's receiver, so a zone whose receiver is gone also answers
// false.
bool brainEnabled(HitZone& z) {
    EnemyDamage* d = z.receiver();
    return d && agentEnabled(*d);
}
}  // namespace

void WeaponBehavior::stampHitTime() {
    if (FirstPersonPlayer* p = PlayerComponent.get()) p->UpdateHitTime();
}

// Handles one pellet in two stages: a first trace from the camera finds the aim point and may
// start bullet time, then a second trace deals the damage. The order matters, because
// bulletTimeTest sets HeadShot and HitObject reads it to hold back damage the slow bullet will
// bring. The member direction must hold this pellet's offset before the call.
void WeaponBehavior::tracePellet(bool meleeTraceOnly) {
    PhysicsWorld* world = engine().service<PhysicsWorld>();
    Transform* cam = cameraTransform();
    GameObject* player = playerObj.get();
    if (!world || !cam || !player) return;
    const Vec3 E = cam->position();
    const Vec3 F = cam->forward();
    const Vec3 P = player->transform().position() + player->transform().up() * 0.8f;
    const Vec3 D = direction;

    Vec3 aim;
    // The ray starts ahead of the camera by the distance between camera and player, so whatever
    // stands between the two is not picked as the aim. With the camera 3 units behind P, it starts
    // about level with the player.
    if (auto hit = world->raycast(E + length(E - P) * F, F + D, range, bulletMask)) {
        aim = hit->point;
        bulletTimeTest(*hit);
    } else {
        aim = E + 20.0f * (F + D);
    }
    // Normalizing a zero-length vector has no meaning, so an aim point that coincides with P gives
    // a zero direction instead.
    lookDirection = distance(P, aim) < 0.00001f ? Vec3(0) : normalized(aim - P);

    if (meleeTraceOnly) {
        meleeTrace();
        return;
    }
    if (thirdPerson()) {
        // In third person the camera can see past cover that blocks the player, so a ray from the
        // body towards the aim point goes first. Something closer than 1.5 units takes the hit. If
        // this ray meets nothing, no hit is resolved at all.
        if (auto near = world->raycast(P, lookDirection, range, bulletMask)) {
            if (near->distance < 1.5f) {
                resolveGunHit(*near, lookDirection);
            } else {
                // The far trace goes back to the camera's line but starts 90% of the way to the
                // player. A camera 4 units away gives a start 3.6 units ahead of it.
                float j = 0.9f * distance(player->transform().position(), E);
                if (auto far = world->raycast(E + j * F, F + D, range, bulletMask))
                    resolveGunHit(*far, F + D);
            }
        }
    } else {
        LookController* look = MouseLookComponent.get();
        Vec3 dir = look && look->dzAiming ? weaponLookDirection + D : D;
        if (auto hit = world->raycast(E, dir, range, bulletMask)) {
            if (isLaserGun)
                if (LineRenderer* beam = lineRenderer.get()) {
                    // The beam is switched on only when the ray hits something, and lasertime
                    // restarts at 0.15 with each such hit.
                    beam->setEnabled(true);
                    lasertime = 0.15f;
                }
            resolveGunHit(*hit, weaponLookDirection + D);
        }
    }
    // Runs whether or not the pellet hit, but not for melee, which has already returned above.
    if (useTracers) startRoutine("EmitTracers", EmitTracers(D));
}

// Applies the hit, and for water follows the shot with a second trace from the surface using
// liquidMask. That second hit is flagged so that HitObject deals its damage but draws no impact
// effects.
void WeaponBehavior::resolveGunHit(const RaycastHit& hit, Vec3 directionArg) {
    // Read before HitObject runs, so nothing the hit does to the object can change the answer.
    const bool water = hit.collider && hit.collider->gameObject().compareTag("Water");
    const Vec3 point = hit.point;
    HitObject(hit, directionArg, false);
    if (!water) return;
    // The shot goes on below the surface.
    if (PhysicsWorld* world = engine().service<PhysicsWorld>())
        if (auto below = world->raycast(point, direction, range, liquidMask))
            HitObject(*below, directionArg, true);
}

// Tries a thick sphere cast first, which forgives a slightly wrong aim, and falls back to a thin
// ray only when the sphere finds nothing. At most one object is hit per call.
void WeaponBehavior::meleeTrace() {
    PhysicsWorld* world = engine().service<PhysicsWorld>();
    Transform* cam = cameraTransform();
    if (!world || !cam) return;
    rangeAmt = meleeActive ? offhandMeleeRange : range;
    CharacterController* cc = capsule.get();
    // A controller radius of 0.4, also the fallback without a controller, gives a sphere radius of
    // 0.12.
    const float radius = 0.3f * (cc ? cc->radius : 0.4f);
    CameraRig* rig = CameraControlComponent.get();
    const float heightFactor = rig ? rig->heightFactor : 0;
    const Vec3 E = cam->position(), F = cam->forward();
    if (thirdPerson()) {
        const float zoom = rig ? rig->zoomDistance : 0;
        // The camera sits behind the player here, so its zoom distance is added to the reach. With
        // rangeAmt 2, zoom 3 and heightFactor 0.5 the sphere travels 2 + 3 + 0.5 = 5.5 units,
        // while the fallback ray travels 5.
        auto hit =
            world->sphereCast(E, radius, F, rangeAmt + zoom + rangeAmt * heightFactor * 0.5f, bulletMask);
        if (!hit) hit = world->raycast(E, F, rangeAmt + zoom, bulletMask);
        if (hit) HitObject(*hit, F, false);
        return;
    }
    const Vec3 dir = weaponLookDirection + direction;
    auto hit = world->sphereCast(E, radius, dir, rangeAmt + rangeAmt * heightFactor * 0.5f, bulletMask);
    if (!hit) hit = world->raycast(E, dir, rangeAmt, bulletMask);
    if (hit) HitObject(*hit, direction, false);
}

// Pushes the body, then damages whatever the object carries, then draws effects. The component
// checks before the switch are independent of each other and of the layer, so one object can
// answer to several of them.
void WeaponBehavior::HitObject(const RaycastHit& hit, Vec3 directionArg, bool isSecondCast) {
    if (!hit.collider) return;
    GameObject& obj = hit.collider->gameObject();
    const Vec3 camPos = cameraPosition();
    // Only bodies under gravity are pushed. The divisor follows the physics step: a step of 0.02 s
    // divides force by 2, a step of 0.01 s by 1.
    if (Rigidbody* body = hit.rigidbody; body && body->useGravity)
        body->addForceAtPosition(directionArg * (force / (engine().clock().fixedDeltaTime * 100)), hit.point);
    // Kept in a member because BulletHit applies the same figure later, when the slow bullet
    // arrives and this call is long over.
    damageAmt = meleeActive ? offhandMeleeDamage : static_cast<float>(damage);

    if (auto* barrel = obj.get<ExplodingBarrel>()) {
        barrel->stampHit();
        stampHitTime();
    }
    if (auto* crumble = obj.get<CrumbleProp>()) {
        crumble->crush();
        stampHitTime();
    }
    // The component is found and its operation called by name, so these strings must match the
    // class and operation names exactly.
    if (Component* drop = obj.getByClassName("AirDrop")) {
        callOperation(*drop, "Hit_AirDropItem");
        stampHitTime();
    }
    if (obj.compareTag("Flesh"))
        if (Component* para = obj.getByClassName("GroundDetection")) {
            gd = para;
            callOperation(*para, "parachuteDie");
            // Looked up after parachuteDie has run, so a value set by that operation is the one
            // used here.
            if (GameObject* live = objectField(*para, "InsTentiateAble"))
                if (auto* zone = live->getInChildren<HitZone>(true))
                    zone->applyDamage(damageAmt, transform().position(), camPos, this);
            stampHitTime();
        }

    // The layer decides which damage receivers are looked for. Layers 1 and 27 deal damage without
    // stamping the player's hit time.
    switch (obj.layer()) {
        case 0:
            if (auto* d = obj.get<DropOnHit>()) {
                d->applyDamage(damageAmt);
                stampHitTime();
            }
            // A land mine is tried only when the object has no BreakableProp, while DropOnHit
            // above is handled in addition to either.
            if (auto* b = obj.get<BreakableProp>()) {
                b->applyDamage(damageAmt);
                stampHitTime();
            } else if (auto* mine = obj.get<LandMine>()) {
                mine->applyDamage(damageAmt);
                stampHitTime();
            }
            break;
        case 1:
            if (auto* b = obj.get<BreakableProp>()) b->applyDamage(damageAmt);
            break;
        case EnemyDamage::kZombieLayer:
            // A HitBox hit, or a body shot that has just started bullet time, deals nothing here,
            // otherwise the zombie would be damaged now and again in BulletHit. Clearing HeadShot
            // lets later body shots count as usual.
            if (obj.compareTag("HitBox") || HeadShot) {
                // The kill bullet brings this shot's damage when it arrives.
                HeadShot = false;
                break;
            }
            if (auto* d = obj.get<EnemyDamage>(); d && agentEnabled(*d)) {
                d->applyDamage(damageAmt, -hit.point, camPos, this, true, false, nullptr, vec3::zero);
                stampHitTime();
            }
            // The agent is checked again after the first damage call, so an agent which that call
            // disabled does not take the same hit a second time through its zone.
            if (auto* z = obj.get<HitZone>(); z && brainEnabled(*z)) {
                z->applyDamage(damageAmt, -hit.point, camPos, this, true, false);
                stampHitTime();
            }
            break;
        case 27:
            if (auto* e = obj.get<ExplosiveProp>()) e->applyDamage(damageAmt);
            break;
        default:
            break;
    }
    if (isSecondCast) return;

    ImpactFx* fx = ImpactFxComponent.get();
    if (!fx) return;
    const bool melee = isMelee() || meleeActive;
    if (!obj.compareTag("HitBox")) {
        ++hitCount;
        // Caps the effects for hits outside a HitBox. If hitCount starts at 0, eight pellets on a
        // wall produce three sets of effects and marks, and the other five only deal damage.
        if (hitCount <= 3) {
            Transform* cam = cameraTransform();
            // Moves the effect 0.2 units back towards the camera so that it does not start inside
            // the surface.
            Vec3 back = cam ? cam->forward() * 0.2f : Vec3(0);
            fx->impactEffects(hit.collider, hit.point - back, false, melee, hit.normal);
            // A wall, a car or a crate keeps the hole; a zombie's body only bleeds.
            if (!hit.collider->isTrigger && !obj.compareTag("Flesh")) fx->bulletMarks(hit, melee);
        }
    } else {
        fx->impactEffects(hit.collider, hit.point, false, melee, hit.normal);
        if (!hit.collider->isTrigger) fx->bulletMarks(hit, melee);
    }
}

// Starts the bullet-time sequence for a HitBox hit, or for a body shot on the last living enemy.
// It only sets state and launches the routine; the shot's own trace still runs afterwards.
void WeaponBehavior::bulletTimeTest(const RaycastHit& hit) {
    GameObject& target = hit.object();
    GameManager& gm = GameManager::Instance();
    const int left = gm.totalEnemies - gm.enemiesDied;
    EnemyAgent* agent = target.getInParent<EnemyAgent>();
    const bool hitBox = target.compareTag("HitBox");
    // With 10 enemies in total and 9 dead, left is 1 and a plain body shot qualifies. The HeadShot
    // test stops another body hit from starting a second sequence while one is pending.
    const bool lastFlesh = target.compareTag("Flesh") && left == 1 && !HeadShot && agent && agent->enabled();
    if (!hitBox && !lastFlesh) return;
    gm.isBulletFired = true;
    InputControl* in = _InputControl.get() ? _InputControl.get() : InputComponent.get();
    if (in)
        if (GameObject* es = in->EventSystem.get()) es->setActive(false);
    HeadShot = true;
    gm.isTPdisplaying = true;
    if (CameraRig* rig = CameraControlComponent.get()) {
        // Saved before the view is taken over, because NoBulletHit hands this value back to
        // restoreKillShotView.
        gm.allowTPisTrue = rig->thirdPerson;
        holdKillShotView(rig);
    }
    // A zoomed shot that is not on the last enemy starts at once. Otherwise the player is marked
    // as zoomed and the routine waits for the input layer's delayTime, or not at all without an
    // input layer.
    if (left != 1 && zoomed()) {
        startRoutine("BulletInstentiation", BulletInstentiation(&target, hit.distance, 0));
    } else {
        if (FirstPersonPlayer* p = PlayerComponent.get()) p->zoomed = true;
        startRoutine("BulletInstentiation",
                     BulletInstentiation(&target, hit.distance, in ? in->delayTime : 0));
    }
}

// Freezes the target, hides the game interface, then creates the slow bullet and links it with its
// camera, its target and this weapon. The target comes as a Ref because it may be destroyed during
// the delay, so it is resolved only after the wait.
Routine WeaponBehavior::BulletInstentiation(Ref<GameObject> targetRef, float hitDistance, float delay) {
    if (delay > 0) co_await seconds(delay);
    GameObject* target = targetRef.get();
    if (!target) co_return;
    if (auto* anim = target->getInParent<Animator>()) {
        frozenAnimator_ = anim;
        anim->setEnabled(false);
    }
    if (auto* agent = target->getInParent<EnemyAgent>()) {
        frozenAgent_ = agent;
        // Both speeds must be saved before they are zeroed, since releaseFrozenZombie writes them
        // back.
        frozenWalkSpeed_ = agent->walkSpeed;
        frozenRunSpeed_ = agent->runSpeed;
        agent->walkSpeed = agent->runSpeed = 0;
    }
    if (Component* para = findInParentsByClass(*target, "GroundDetection")) {
        gd = para;
        // A parachuting target is moved by this field rather than by walking, so it is stopped
        // separately; paraChuteit restores it from OldSpeed through gd.
        if (float* speed = floatField(*para, "parachuteTransformSpeed")) {
            OldSpeed = *speed;
            *speed = 0;
        }
        if (auto* body = para->gameObject().get<Rigidbody>()) body->isKinematic = true;
    }
    InputControl* in = _InputControl.get() ? _InputControl.get() : InputComponent.get();
    if (!in) co_return;
    if (GameObject* ui = in->MaingameUI.get()) ui->setActive(false);
    in->ScopeEnable(false);
    if (FirstPersonPlayer* p = PlayerComponent.get())
        if (GameObject* cross = p->crosshair.get()) cross->setActive(false);

    GameObject* bulletTemplate = in->bulletSlowMotion.get();
    if (!bulletTemplate) co_return;
    // The camera pose is the fallback start, replaced when the input layer supplies its own
    // position.
    Pose start{cameraPosition(), cameraTransform() ? cameraTransform()->rotation() : identityQuat()};
    if (GameObject* at = in->BulletInitPos()) start = at->transform().pose();
    GameObject& copy = instantiate(*bulletTemplate, start.position, start.rotation);
    // Templates wait hidden in the scene; the copy is the one that flies.
    if (!copy.activeSelf()) copy.setActive(true);
    Component* bullet = copy.getByClassName("BulletSlowMotion");
    GameObject* camObj = in->bulletFollowCam.get();
    if (camObj) camObj->setActive(true);
    Component* cam = bulletCameraOf(camObj);
    if (cam && bullet) setReferenceField(*cam, "bullet", bullet);
    if (bullet) {
        setReferenceField(*bullet, "lookingPoint", target);
        if (float* d = floatField(*bullet, "bulletEnemyDistance")) *d = hitDistance;
    }
    copy.transform().lookAt(target->transform().position());
    if (bullet) {
        setReferenceField(*bullet, "WB", this);
        if (GameObject* player = playerObj.get())
            if (Component* reward = player->getByClassName("ZombieDied"))
                setReferenceField(*bullet, "zombie", reward);
    }
    // The camera's references are filled in before its operations are called, so that they already
    // find their bullet and target.
    if (cam) {
        if (GameObject* first = copy.child(0)) setReferenceField(*cam, "TargetObject", first);
        callOperation(*cam, "bulleyEffectCall");
        callOperation(*cam, "InitPosition", OpArg(Ref<Object>(in->CameraInitPos())));
    }
}

// Delivers the damage HitObject held back, using the damageAmt it stored, then ends the hold on
// the target.
void WeaponBehavior::BulletHit(GameObject* target) {
    if (!target) return;
    const Vec3 camPos = cameraPosition(), weaponPos = transform().position();
    if (Component* para = findInParentsByClass(*target, "GroundDetection")) {
        callOperation(*para, "parachuteDie");
        if (GameObject* live = objectField(*para, "InsTentiateAble"))
            if (auto* zone = live->getInChildren<HitZone>(true))
                zone->applyDamage(damageAmt, weaponPos, camPos, this);
        stampHitTime();
    }
    // Enabled before the damage calls below, so a zone that was switched off is active when it
    // receives them.
    if (auto* zone = target->get<HitZone>()) zone->setEnabled(true);
    if (auto* d = target->get<EnemyDamage>(); d && agentEnabled(*d)) {
        d->applyDamage(damageAmt, weaponPos, camPos, this, true, false, nullptr, vec3::zero);
        stampHitTime();
    }
    if (auto* z = target->get<HitZone>(); z && brainEnabled(*z)) {
        z->applyDamage(damageAmt, weaponPos, camPos, this, true, false);
        stampHitTime();
    }
    // Cleared here too, since the shot's own trace may have ended on something other than the
    // zombie and left the flag set.
    HeadShot = false;
    // Has to follow the damage: only then does the agent's enabled state tell whether the zombie
    // survived.
    releaseFrozenZombie();
    if (InputControl* in = _InputControl.get() ? _InputControl.get() : InputComponent.get())
        in->BulletHit_PostWork();
}

// A zombie the kill bullet did not kill (a body shot on the last one) walks on; left frozen it
// would stand there for the rest of the level.
void WeaponBehavior::releaseFrozenZombie() {
    EnemyAgent* agent = frozenAgent_.get();
    Animator* anim = frozenAnimator_.get();
    // Both references are dropped before the early return, so a second call, such as NoBulletHit
    // after BulletHit, does nothing.
    frozenAgent_ = nullptr;
    frozenAnimator_ = nullptr;
    if (!agent || !agent->enabled()) return;
    agent->walkSpeed = frozenWalkSpeed_;
    agent->runSpeed = frozenRunSpeed_;
    if (anim) anim->setEnabled(true);
}

// Takes back what the hand-over changed: interface events, camera, listener, scope, crosshair,
// game flags, view and the frozen target.
void WeaponBehavior::NoBulletHit() {
    HeadShot = false;
    InputControl* in = _InputControl.get() ? _InputControl.get() : InputComponent.get();
    if (in) {
        if (GameObject* es = in->EventSystem.get()) es->setActive(true);
        closeBulletCamera(in->bulletFollowCam.get(), 0, in->MaingameUI.get());
    }
    if (GameObject* cam = mainCamTransform.get())
        if (auto* listener = cam->get<AudioListener>()) listener->setEnabled(true);
    if (in) in->ScopeEnable(true);
    GameManager& gm = GameManager::Instance();
    gm.isBulletFired = false;
    gm.isTPdisplaying = false;
    if (FirstPersonPlayer* p = PlayerComponent.get())
        if (GameObject* cross = p->crosshair.get()) cross->setActive(true);
    restoreKillShotView(CameraControlComponent.get(), gm.allowTPisTrue);
    releaseFrozenZombie();
    paraChuteit();
}

// Lets a stopped parachute fall again. Clearing gd at the end makes a repeated call return at
// once.
void WeaponBehavior::paraChuteit() {
    Component* para = gd.get();
    if (!para) return;
    if (float* speed = floatField(*para, "parachuteTransformSpeed")) *speed = OldSpeed;
    if (auto* body = para->gameObject().get<Rigidbody>()) body->isKinematic = false;
    gd = nullptr;
    log("inside after hit");
}

}  // namespace gs
