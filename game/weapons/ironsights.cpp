/*
 * Works out, frame by frame, where the gun sits, how it pitches, how wide the camera sees and how
 * strongly camera and weapon bob. start() fills in the references, and Updatee() does the frame's
 * work in two halves. The first half eases the gun and the camera toward the targets `nextPos` and
 * `nextFov` left by the previous frame. The second half chooses new targets: stanceOffsets() sets
 * the shared offsets from the player's movement, then the aiming branch or hipPosition() adds them
 * up. A changed target therefore shows one frame later, and the order of these steps matters.
 */
#include "game/weapons/ironsights.h"

#include <algorithm>
#include <cmath>

#include "game/input/input_control.h"
#include "game/weapons/cam_and_weap_anims.h"
#include "game/weapons/weapon_behavior.h"
#include "platform/anim/animator.h"
#include "platform/kit/aim_pivot.h"
#include "platform/kit/camera_rig.h"
#include "platform/kit/first_person_player.h"
#include "platform/kit/look_controller.h"
#include "platform/kit/player_arsenal.h"
#include "platform/kit/player_motor.h"
#include "platform/render/camera.h"

namespace gs {

void Ironsights::reflect(Reflect<Ironsights>& r) {
    r.field("LookComponent", &Ironsights::LookComponent);
    r.field("CamAndWeapAnimsComponent", &Ironsights::CamAndWeapAnimsComponent);
    r.field("CamAndWeapAnimator", &Ironsights::CamAndWeapAnimator);
    r.field("ArsenalComponent", &Ironsights::ArsenalComponent);
    r.field("FPSWalker", &Ironsights::FPSWalker);
    r.field("PlayerComponent", &Ironsights::PlayerComponent);
    r.field("InputComponent", &Ironsights::InputComponent);
    r.field("WeaponBehaviorComponent", &Ironsights::WeaponBehaviorComponent);
    r.field("WeaponPivotComponent", &Ironsights::WeaponPivotComponent);
    r.field("GunAnimationComponent", &Ironsights::GunAnimationComponent);
    r.field("CameraControlComponent", &Ironsights::CameraControlComponent);
    r.field("playerObj", &Ironsights::playerObj);
    r.field("weaponObj", &Ironsights::weaponObj);
    r.field("CameraObj", &Ironsights::CameraObj);
    r.field("WeapCameraObj", &Ironsights::WeapCameraObj);
    r.field("gunObj", &Ironsights::gunObj);
    r.field("gun", &Ironsights::gun);
    r.field("defaultFov", &Ironsights::defaultFov);
    r.field("sprintFov", &Ironsights::sprintFov);
    r.field("weaponCamFovDiff", &Ironsights::weaponCamFovDiff);
    r.field("nextFov", &Ironsights::nextFov);
    r.field("newFov", &Ironsights::newFov);
    r.field("FovSmoothSpeed", &Ironsights::FovSmoothSpeed);
    r.field("dzAiming", &Ironsights::dzAiming);
    r.field("zoomMode", &Ironsights::zoomMode);
    r.field("zoomSensitivity", &Ironsights::zoomSensitivity);
    r.field("sightsUpSnd", &Ironsights::sightsUpSnd);
    r.field("sightsDownSnd", &Ironsights::sightsDownSnd);
    r.field("zoomSfxState", &Ironsights::zoomSfxState);
    r.field<bool>("reloading", &Ironsights::reloading);
    r.field("walkPositionBob", &Ironsights::walkPositionBob);
    r.field("sprintPositionBob", &Ironsights::sprintPositionBob);
    r.field("crouchPositionBob", &Ironsights::crouchPositionBob);
    r.field("pronePositionBob", &Ironsights::pronePositionBob);
    r.field("zoomPositionBob", &Ironsights::zoomPositionBob);
    r.field("walkAngleBob", &Ironsights::walkAngleBob);
    r.field("sprintAngleBob", &Ironsights::sprintAngleBob);
    r.field("crouchAngleBob", &Ironsights::crouchAngleBob);
    r.field("proneAngleBob", &Ironsights::proneAngleBob);
    r.field("zoomAngleBob", &Ironsights::zoomAngleBob);
    r.field("walkBobSpeed", &Ironsights::walkBobSpeed);
    r.field("sprintBobSpeed", &Ironsights::sprintBobSpeed);
    r.field("crouchBobSpeed", &Ironsights::crouchBobSpeed);
    r.field("proneBobSpeed", &Ironsights::proneBobSpeed);
    r.field("zoomBobSpeed", &Ironsights::zoomBobSpeed);
    r.field("zoomBobSpeedCrouch", &Ironsights::zoomBobSpeedCrouch);
    r.field("swimBobSpeedFactor", &Ironsights::swimBobSpeedFactor);
    r.field("sprintStrafeRoll", &Ironsights::sprintStrafeRoll);
    r.field("walkStrafeRoll", &Ironsights::walkStrafeRoll);
    r.field("lookRoll", &Ironsights::lookRoll);
    r.field("btLookRoll", &Ironsights::btLookRoll);
    r.field("swimLookRoll", &Ironsights::swimLookRoll);
    r.field("rollReturnSpeed", &Ironsights::rollReturnSpeed);
    r.field("rollReturnSpeedSwim", &Ironsights::rollReturnSpeedSwim);
    r.field("idleBobAmt", &Ironsights::idleBobAmt);
    r.field("swimBobAmt", &Ironsights::swimBobAmt);
    r.field("horizontalGunPosAmt", &Ironsights::horizontalGunPosAmt);
    r.field("gunup", &Ironsights::gunup);
    r.field("gunRunUp", &Ironsights::gunRunUp);
    r.field("bobDampSpeed", &Ironsights::bobDampSpeed);
    r.field("switchMove", &Ironsights::switchMove);
    r.field("jumpAmt", &Ironsights::jumpAmt);
    r.field("side", &Ironsights::side);
    r.field("raise", &Ironsights::raise);
    r.field("pivot", &Ironsights::pivot);
    r.operation("PlayWalkingAnim", &Ironsights::PlayWalkingAnim);
    r.operation("PlaySprintingAnim", &Ironsights::PlaySprintingAnim);
    r.operation("PlayIdleAnim", &Ironsights::PlayIdleAnim);
}

namespace {
// Both points get z = 0, so the step stays in the plane and the z of the result can be dropped.
Vec2 moveTowards2(Vec2 a, Vec2 b, float d) {
    Vec3 r = moveTowards(Vec3(a, 0), Vec3(b, 0), d);
    return {r.x, r.y};
}
// `vel` carries the speed from one frame to the next, so each smoothed value needs a variable of
// its own. The floor on `time` keeps a zero smoothing time, which would mean a division by zero,
// out of smoothDamp.
float damp(float current, float target, float& vel, float time, float dt) {
    return smoothDamp(current, target, vel, std::max(time, 0.0001f), dt);
}
}  // namespace

// Fills only the references that are still empty, so those set beforehand win. The order counts:
// the player gives the camera object and the weapon holder, and these give the components found on
// them.
void Ironsights::start() {
    GameObject& me = gameObject();
    if (!PlayerComponent) PlayerComponent = me.getInParent<FirstPersonPlayer>();
    FirstPersonPlayer* p = PlayerComponent.get();
    // Without a player the component's own object stands in, so the sight sounds still get a
    // source.
    if (!playerObj) playerObj = p ? &p->gameObject() : &me;
    if (!CameraObj && p) CameraObj = p->cameraObj.get();
    if (!weaponObj && p)
        if (PlayerArsenal* a = p->arsenal.get()) weaponObj = &a->gameObject();
    if (GameObject* cam = CameraObj.get()) {
        if (!LookComponent) LookComponent = cam->get<LookController>();
        if (!CamAndWeapAnimsComponent) CamAndWeapAnimsComponent = cam->get<CamAndWeapAnims>();
        if (!CamAndWeapAnimator) CamAndWeapAnimator = cam->get<Animator>();
        if (!CameraControlComponent) CameraControlComponent = cam->get<CameraRig>();
    }
    if (GameObject* holder = weaponObj.get())
        if (!ArsenalComponent) ArsenalComponent = holder->get<PlayerArsenal>();
    if (p) {
        if (!FPSWalker) FPSWalker = p->motor.get();
        // Any other kind of command source leaves this null; the frame code then takes a dead zone
        // of 0 and treats fire as not held.
        if (!InputComponent) InputComponent = dynamic_cast<InputControl*>(p->commands());
        if (!WeaponPivotComponent) WeaponPivotComponent = p->weaponPivot.get();
    }
    if (!gun) gun = weaponObj.get();
    tempGunPos = {0, 0, 0};
    if (GameObject* po = playerObj.get()) {
        // A source of its own, because playSight() changes the pitch and would otherwise alter
        // other sounds of the player. Blend 0 makes it play flat, without distance or direction.
        AudioSource& s = po->add<AudioSource>();
        s.playOnAwake = false;
        s.spatialBlend = 0;
        aSource = &s;
    }
    PlayIdleAnim();
}

// Writes all three flags in one call, so a flag from the previous state cannot stay set beside the
// new one.
void Ironsights::playAnim(bool walking, bool sprinting, bool idle) {
    if (Animator* a = CamAndWeapAnimator.get()) {
        a->setBool("Walking", walking);
        a->setBool("Sprinting", sprinting);
        a->setBool("Idle", idle);
    }
}

// Prefers the camera on the player's camera object and falls back to the engine's main camera. The
// caller still checks the result for null.
Camera* Ironsights::mainCamera() const {
    if (GameObject* cam = CameraObj.get())
        if (auto* c = cam->get<Camera>()) return c;
    return Camera::main(engine());
}

void Ironsights::playSight(const ClipRef& clip) {
    if (AudioSource* s = aSource.get(); s && clip) {
        // The pitch follows the time scale: at half speed the sound plays at half pitch.
        s->pitch = engine().clock().timeScale;
        s->playOneShot(clip, 1);
    }
}

// Expects to run once per frame after start(). It returns early in several places, each time with
// the targets for the next frame already set by the branch taken.
void Ironsights::Updatee() {
    const FrameClock& c = engine().clock();
    const float dt = c.deltaTime, sdt = c.smoothDeltaTime;
    // While the game is paused the gun keeps its pose; the smoothing below also needs a time step
    // above zero.
    if (c.timeScale <= 0 || dt <= 0 || sdt <= 0) return;
    PlayerArsenal* ars = ArsenalComponent.get();
    // Looked up anew each frame so that a weapon switch takes effect at once. A current weapon of
    // another type gives null, and the frame ends below.
    if (ars) WeaponBehaviorComponent = dynamic_cast<WeaponBehavior*>(ars->current());
    WeaponBehavior* w = WeaponBehaviorComponent.get();
    PlayerMotor* m = FPSWalker.get();
    FirstPersonPlayer* p = PlayerComponent.get();
    if (!w || !m || !p) return;
    const float now = static_cast<float>(c.time);
    LookController* look = LookComponent.get();
    CamAndWeapAnims* anims = CamAndWeapAnimsComponent.get();
    const bool melee = w->isMelee();
    const bool zoomedNow = p->zoomed;

    // The smoothing time itself glides at 1 per second, so going from 0.18 to 0.09 takes 0.09
    // seconds and the gun does not jerk when aiming begins.
    yDampSpeedAmt = moveTowards(yDampSpeedAmt, yDampSpeed, dt);
    // The gun eases toward its target, except when the player stands still and has turned the view
    // within the last 0.1 seconds: then position and recoil take their targets directly.
    if (!look || now - look->lastMoveTime > 0.1f || m->moving) {
        newPos.x = damp(newPos.x, nextPos.x, dampVel.x, yDampSpeedAmt, dt);
        newPos.y = damp(newPos.y, nextPos.y, dampVel.y, yDampSpeedAmt, dt);
        newPos.z = damp(newPos.z, nextPos.z, dampVel.z, zDampSpeed, dt);
        zPosRec = damp(zPosRec, zPosRecNext, recZDamp, 0.25f, dt);
    } else {
        newPos = nextPos;
        zPosRec = zPosRecNext;
    }

    if (Camera* cam = mainCamera()) {
        // Eases from the camera's actual field, so a change made elsewhere is picked up and not
        // overwritten by a stale copy.
        newFov = damp(cam->fieldOfView, nextFov, dampFOV, FovSmoothSpeed, dt);
        // Uses the main camera's field from before this frame's step. With a field of 75 and a
        // difference of 20 the weapon camera gets 55.
        if (Camera* wc = WeapCameraObj.get()) wc->fieldOfView = cam->fieldOfView - weaponCamFovDiff;
        cam->fieldOfView = newFov;
    }

    // For 0.1 seconds after a shot the recoil target is the kick; after that it is the held-fire
    // pull-back, or 0 for a weapon without one. The smoothing above carries it to the gun from the
    // next frame on.
    if (now - w->shootStartTime < 0.1f)
        zPosRecNext = zoomedNow ? w->kickBackAmtZoom : w->kickBackAmtUnzoom;
    else
        zPosRecNext = w->pullBackAmt != 0 ? w->pullBackAmt * w->fireHoldMult : 0;

    // Must come before the aiming and hip code, which read the offsets set here; aiming also
    // replaces the `nextFov` it chooses.
    stanceOffsets(*w, *m, dt);

    Vec3 wp = anims ? anims->weapPosAnim : Vec3(0);
    // The animated offset is scaled by the current bob strength on each axis; its z counts the
    // other way from x and y.
    tempGunPos = {newPos.x + wp.x * weapPositionBobAmt.x, newPos.y + wp.y * weapPositionBobAmt.y,
                  newPos.z + zPosRec - wp.z * weapPositionBobAmt.z};
    if (GameObject* g = gun.get()) {
        // During the first 0.3 seconds of a level, and for an unarmed weapon, the gun keeps its
        // present local position.
        if (!w->unarmed && c.timeSinceLevelLoad() > 0.3) g->transform().setLocalPosition(tempGunPos);
        // Turning about the pivot further down also shifts this parent, so it is drawn back to the
        // origin by 0.005 units per second.
        if (Transform* parent = g->transform().parent())
            parent->setLocalPosition(moveTowards(parent->localPosition(), Vec3(0), 0.005f * sdt));
    }

    // The holder's parent pitches about the pivot point with the animated weapon angle.
    AimPivot* wpv = WeaponPivotComponent.get();
    float target = 6 * (wpv ? wpv->animOffset.x : 0) +
                   6.5f * wrapAngle(anims ? anims->weapAngleAnim.y : 0) * weapAngleBobAmt.y;
    pivotAmt = damp(pivotAmt, target, dampVel2, 0.04f, dt);
    if (GameObject* pv = pivot.get(); pv && gun.get())
        if (Transform* parent = gun->transform().parent()) {
            // Only the difference to the parent's present pitch is applied, so the turn does not
            // add up from frame to frame: with 3 wanted and 1 present it turns by 2.
            rotateAmtNeutral = wrapAngle(pivotAmt - wrapAngle(parent->localEulerAngles().x));
            parent->rotateAround(pv->transform().position(), parent->right(), rotateAmtNeutral);
        }

    // Refreshed on each grounded frame, so in the air `now - airborneSince_` is the time since the
    // player left the ground.
    if (m->grounded) airborneSince_ = now;
    // From the hip the gun lifts by 0.015 for the first 0.175 seconds in the air and then drops to
    // -0.025; zoomed, it stays at -0.01. A fall of more than 1.25 counts even without a jump.
    if (m->jumping || m->fallingDistance > 1.25f)
        jumpmove = zoomedNow ? -0.01f : (now - airborneSince_ < 0.175f ? 0.015f : -0.025f);
    else
        jumpmove = 0;

    // The floor of 0.01 matters because the walking roll is divided by this value. A factor of 0.5
    // halves the bob speed under water and doubles the roll.
    swimBobSpeedAmt = m->inWater ? std::max(swimBobSpeedFactor, 0.01f) : 1.0f;
    float deadzone = InputComponent ? InputComponent->deadzone : 0.0f;
    moveInputSpeed =
        m->sprintActive
            ? 1.0f
            : std::clamp(std::max(std::abs(m->inputX), std::abs(m->inputY + deadzone)), 0.0f, 1.0f);
    // Ramps at 3.5 per second, so the bob takes about 0.29 seconds to go from rest to full input.
    moveInputAmt = moveTowards(moveInputAmt, moveInputSpeed, 3.5f * dt);

    const bool backstab = p->backstabPossible;
    const bool isReloading = reloading;
    // Zooming, or a possible backstab while not shooting, raises the weapon only when the player
    // has more than 1 hit point, the weapon is ready after a switch and no reload is running. Slot
    // 0 does not aim. A blocking weapon that cannot shoot from the block also waits until its fire
    // interval has passed. Without an arsenal the switch and slot tests are skipped.
    const bool aiming =
        (zoomedNow || (backstab && !w->shooting)) && p->hitPoints > 1 &&
        (!ars || now > ars->switchTime + w->readyTime) && !isReloading && (!ars || ars->currentWeapon != 0) &&
        (backstab || !w->zoomIsBlock || w->shootFromBlock || now - w->shootStartTime > w->fireRate) &&
        now - w->reloadLastStartTime > w->reloadLastTime;
    CameraRig* rig = CameraControlComponent.get();
    Animator* bob = CamAndWeapAnimator.get();
    // The present speed is scaled by the input before the step. At full input this is a plain
    // approach to the target; at zero input each frame starts again from 0 and gets no further
    // than one step, 0.32 for a rate of 16 and a frame of 0.02 seconds.
    auto bobSpeedToward = [&](float target, float rate) {
        if (bob) bob->speed = moveTowards(bob->speed * moveInputAmt, target, rate);
    };

    if (aiming) {
        strafeSideAmt = moveTowards(strafeSideAmt, isReloading ? 0.0f : w->strafeSideZoom, 16 * dt);
        if (dzAiming) {
            // In this mode the gun stays at the hip and only the field of view narrows.
            hipPosition(*w, *m);
            nextFov = w->zoomFOVDz;
        } else {
            // Aiming takes two thirds of the `side` and `raise` adjustments, so a `side` of 0.03
            // counts as 0.02; the hip position takes them in full.
            nextPos.x = idleX + (backstab ? w->backstabXPosition : w->zoomXPosition) + side / 1.5f +
                        strafeSideAmt * m->inputX * 0.1f;
            nextPos.y = idleY + (backstab ? w->backstabYPosition : w->zoomYPosition) + raise / 1.5f +
                        bobMove + switchMove + climbMove + jumpAmt + jumpmove;
            nextPos.z = backstab ? w->backstabZPosition : w->zoomZPosition;
            // The third-person field applies only when the weapon defines one above 0 and the rig
            // is in that view.
            nextFov = (w->zoomFOVTp > 0 && rig && rig->thirdPerson) ? w->zoomFOVTp : w->zoomFOV;
        }
        // The flag lets each sound play once per change: true means the raise sound is due, false
        // the lower sound. Melee and unarmed weapons leave it alone.
        if (zoomSfxState && !melee && !w->unarmed) {
            playSight(sightsUpSnd);
            zoomSfxState = false;
        }
        FovSmoothSpeed = 0.09f;
        yDampSpeed = 0.09f;
        zDampSpeed = 0.15f;
        // A backstab pose ends here, so walking speed, look sensitivity and bob keep their
        // previous values.
        if (backstab) return;
        m->zoomSpeed = true;
        // Computed from the base value each time, so the factor does not compound over frames.
        // Lowering the weapon restores the base.
        if (look && !w->zoomIsBlock) look->sensitivity = look->baseSensitivity * w->zoomSensitivity;
        camPositionBobAmt = moveTowards2(camPositionBobAmt, zoomPositionBob, 24 * sdt);
        camAngleBobAmt = moveTowards(camAngleBobAmt, zoomAngleBob, 24 * sdt);
        weapPositionBobAmt = moveTowards(weapPositionBobAmt, w->zoomBobPosition, 24 * sdt);
        weapAngleBobAmt = moveTowards(weapAngleBobAmt, w->zoomBobAngles, 24 * sdt);
        // The input scales the target here, so the bob dies away when an aiming player stands
        // still.
        if (bob)
            bob->speed = moveTowards(
                bob->speed,
                (m->crouched ? zoomBobSpeedCrouch : zoomBobSpeed) * swimBobSpeedAmt * moveInputAmt, 16 * sdt);
        // The hip code below would overwrite the aiming targets.
        return;
    }

    // Twice the aiming time of 0.09, so the view widens more slowly than it narrows.
    FovSmoothSpeed = 0.18f;
    yDampSpeed = ars && ars->switching ? 0.2f : 0.18f;
    zDampSpeed = 0.1f;
    hipPosition(*w, *m);
    m->zoomSpeed = false;
    if (!zoomSfxState && !melee && !w->unarmed) {
        playSight(sightsDownSnd);
        zoomSfxState = true;
    }
    if (look) look->sensitivity = look->baseSensitivity;

    // The small tolerance absorbs float error in a camera height that has nearly reached the
    // standing one.
    const bool standing = m->currentCamHeight() >= m->standingCamHeight - 0.0001f;
    // The sprint bob needs a real sprint at full height, with no zoom and fire not held. When
    // sprinting is forward-only, sideways input needs at least 0.75 forward or back as well: 0.5
    // across with 0.6 forward gets the walking bob.
    const bool sprintBob =
        m->sprintActive && (std::abs(m->inputY) >= 0.75f || m->inputX == 0 || !m->forwardOnlySprint) &&
        (m->inputY != 0 || (!m->forwardOnlySprint && m->moving)) && !m->cancelSprint && !m->crouched &&
        !m->prone && standing && !zoomedNow && !(InputComponent && InputComponent->fireHold);
    if (sprintBob) {
        strafeSideAmt = moveTowards(strafeSideAmt, isReloading ? 0.0f : w->strafeSideSprint, 16 * dt);
        camPositionBobAmt = moveTowards2(camPositionBobAmt, sprintPositionBob, 16 * sdt);
        camAngleBobAmt = moveTowards(camAngleBobAmt, sprintAngleBob, 16 * sdt);
        weapPositionBobAmt = moveTowards(weapPositionBobAmt, w->sprintBobPosition, 24 * sdt);
        weapAngleBobAmt = moveTowards(weapAngleBobAmt, w->sprintBobAngles, 24 * sdt);
        bobSpeedToward(sprintBobSpeed, 16 * sdt);
        // Replaces the depth that hipPosition() has just set, so it has to follow that call. A
        // reload keeps the hip depth.
        if (!isReloading) nextPos.z = w->sprintZPosition;
        return;
    }
    strafeSideAmt = moveTowards(strafeSideAmt, isReloading ? 0.0f : w->strafeSideUnzoom, 16 * dt);
    // While the camera is still rising, with neither crouch nor prone set, no branch applies and
    // the bob amounts hold until full height.
    if (m->crouched) {
        camPositionBobAmt = moveTowards2(camPositionBobAmt, crouchPositionBob, 16 * sdt);
        camAngleBobAmt = moveTowards(camAngleBobAmt, crouchAngleBob, 16 * sdt);
        weapPositionBobAmt = moveTowards(weapPositionBobAmt, w->crouchBobPosition, 24 * sdt);
        weapAngleBobAmt = moveTowards(weapAngleBobAmt, w->crouchBobAngles, 24 * sdt);
        bobSpeedToward(crouchBobSpeed, 16 * sdt);
    } else if (m->prone) {
        camPositionBobAmt = moveTowards2(camPositionBobAmt, pronePositionBob, 16 * sdt);
        camAngleBobAmt = moveTowards(camAngleBobAmt, proneAngleBob, 16 * sdt);
        weapPositionBobAmt = moveTowards(weapPositionBobAmt, w->proneBobPosition, 24 * sdt);
        weapAngleBobAmt = moveTowards(weapAngleBobAmt, w->proneBobAngles, 24 * sdt);
        bobSpeedToward(proneBobSpeed, 16 * sdt);
    } else if (standing) {
        camPositionBobAmt = moveTowards2(camPositionBobAmt, walkPositionBob, 16 * sdt);
        // The axes step separately because only the roll is divided by the swim factor.
        camAngleBobAmt.x = moveTowards(camAngleBobAmt.x, walkAngleBob.x, 16 * sdt);
        camAngleBobAmt.y = moveTowards(camAngleBobAmt.y, walkAngleBob.y, 16 * sdt);
        camAngleBobAmt.z = moveTowards(camAngleBobAmt.z, walkAngleBob.z / swimBobSpeedAmt, 16 * sdt);
        weapPositionBobAmt = moveTowards(weapPositionBobAmt, w->walkBobPosition, 24 * sdt);
        weapAngleBobAmt.x = moveTowards(weapAngleBobAmt.x, w->walkBobAngles.x, 24 * sdt);
        weapAngleBobAmt.y = moveTowards(weapAngleBobAmt.y, w->walkBobAngles.y, 24 * sdt);
        weapAngleBobAmt.z = moveTowards(weapAngleBobAmt.z, w->walkBobAngles.z / swimBobSpeedAmt, 24 * sdt);
        if (bob)
            bob->speed = moveTowards(bob->speed, walkBobSpeed * swimBobSpeedAmt * moveInputAmt, 16 * sdt);
    }
}

// Turns the player's movement into the shared gun offsets, the default or sprint field of view and
// the matching animation. It moves nothing itself: hipPosition() and the aiming branch read the
// results later in the same frame.
void Ironsights::stanceOffsets(WeaponBehavior& w, PlayerMotor& m, float dt) {
    FirstPersonPlayer* p = PlayerComponent.get();
    const bool zoomedNow = p && p->zoomed;
    const bool isReloading = reloading;
    const bool standing = m.currentCamHeight() >= m.standingCamHeight - 0.0001f;
    // Also true for a camera below 85 percent of standing height, so the lowered offsets last
    // while the player is still getting up.
    const bool low = m.crouched || m.currentCamHeight() < 0.85f * m.standingCamHeight;
    if (m.moving) {
        idleX = idleY = 0;
        bool walking = (!m.sprintActive || m.crouched || m.cancelSprint || !standing || !m.proneRisen) &&
                       (isReloading || m.proneRisen || m.crouched || (!m.sprintActive && !m.prone));
        // A fall, a zoom or a jump forces the walking pose even when sprint is active.
        if (walking || m.fallingDistance >= 0.75f || zoomedNow || m.jumping) {
            // In the air the idle animation plays, so there are no steps without ground.
            m.grounded ? PlayWalkingAnim() : PlayIdleAnim();
            gunRunUp = 1;
            // The sprint offset slides out and does not vanish at once, and the hip x position
            // follows it.
            sprintXPositionAmt = moveTowards(sprintXPositionAmt, 0.0f, 16 * dt);
            horizontalGunPosAmt = sprintXPositionAmt + w.unzoomXPosition;
            nextFov = defaultFov;
            if (isReloading) {
                bobMove = sideMove = 0;
            } else if (zoomedNow && !w.isMelee()) {
                bobMove = 0;
            } else if (low) {
                bobMove = w.crouchWalkYPosition;
                sideMove = w.crouchXPosition;
            } else {
                bobMove = w.walkYPosition;
                sideMove = 0;
            }
        } else if (m.cancelSprint || (isReloading && !m.sprintReload)) {
            gunRunUp = 1;
            nextFov = defaultFov;
            bobMove = -0.01f;
            if (!m.prone) switchMove = 0;
        } else {
            m.grounded ? PlaySprintingAnim() : PlayIdleAnim();
            // A crawling player can reach this branch without sprinting, so prone keeps the
            // default field of view.
            bool sprintView =
                !m.prone && ((m.inputY != 0 && m.forwardOnlySprint) || (m.moving && !m.forwardOnlySprint));
            nextFov = sprintView ? sprintFov : defaultFov;
            if (isReloading) {
                gunRunUp = 1;
                bobMove = sideMove = 0;
                sprintXPositionAmt = moveTowards(sprintXPositionAmt, 0.0f, 16 * dt);
            } else {
                sprintXPositionAmt = moveTowards(sprintXPositionAmt, w.sprintXPosition, 16 * dt);
                // Grows from 1 to about 1.4 in 1.6 seconds of sprinting; the last step may pass
                // 1.4 slightly.
                if (gunRunUp < 1.4f) gunRunUp += 0.25f * dt;
                sideMove = 0;
                bobMove = gunup + w.sprintYPosition;
            }
            horizontalGunPosAmt = sprintXPositionAmt + w.unzoomXPosition;
        }
        return;
    }
    PlayIdleAnim();
    nextFov = defaultFov;
    horizontalGunPosAmt = w.unzoomXPosition;
    // At rest the hip x no longer includes the sprint offset, so the remainder can fade slowly:
    // 0.1 takes 0.4 seconds. Whatever is left is where the next movement starts.
    if (sprintXPositionAmt > 0) sprintXPositionAmt = std::max(0.0f, sprintXPositionAmt - 0.25f * dt);
    if (isReloading) {
        bobMove = sideMove = 0;
    } else if (low && !zoomedNow) {
        bobMove = w.crouchYPosition;
        sideMove = w.crouchXPosition;
    } else {
        bobMove = sideMove = 0;
    }
    const float t = static_cast<float>(engine().clock().time);
    // Sway is smallest when aiming and largest in water, before the weapon's own factor.
    float amp;
    if (zoomedNow && !w.isMelee())
        amp = 0.0005f * w.zoomIdleSwayAmt;
    else
        amp = m.inWater ? 0.003f * w.swimIdleSwayAmt : 0.0012f * w.idleSwayAmt;
    // The two rates differ, so the gun drifts along a loop and not a straight line; the pattern
    // repeats after about 25 seconds.
    idleX = std::sin(1.25f * t) * amp;
    idleY = std::sin(1.5f * t) * amp;
}

// Sums the offsets into the hip target, so stanceOffsets() and the jump offset must be up to date
// first. Lean is divided by 60: a lean of 6 moves the gun by 0.1.
void Ironsights::hipPosition(WeaponBehavior& w, PlayerMotor& m) {
    nextPos.x =
        m.leanAmount / 60 + horizontalGunPosAmt + sideMove + idleX + side + m.inputX * 0.1f * strafeSideAmt;
    nextPos.y = w.unzoomYPosition + idleY + raise + jumpmove + jumpAmt + switchMove + climbMove + bobMove;
    nextPos.z = w.unzoomZPosition;
}

}  // namespace gs
