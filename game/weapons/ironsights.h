/*
 * Declares the component that holds the player's aim state and the links to the player parts that
 * state depends on. Most members are public, and WeaponBehavior uses that: it finds this object
 * through the player, copies the camera animation link from it, and reads and sets its reload
 * flag. The private helpers are handed the weapon and the motor instead of looking them up.
 */
#pragma once
// The player's aim class: once a frame (called by the player controller) it moves the weapon
// holder between hip, aiming, sprint and stance positions, blends the bob amounts per stance,
// drives the field of view, applies the kick-back of a shot and idle sway, and carries the
// weapons' shared reload flag.
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/kit/kit_hooks.h"

namespace gs {

class Animator;
class AimPivot;
class CameraRig;
class CamAndWeapAnims;
class Camera;
class FirstPersonPlayer;
class InputControl;
class LookController;
class PlayerArsenal;
class PlayerMotor;
class WeaponBehavior;

enum class ZoomMode { hold, toggle, both };
GS_ENUM_NAMES(ZoomMode, "hold", "toggle", "both");

// The AimController base is what the player holds; WeaponBehavior::wire() casts it back to this
// class. The reloading flag that the weapons share is inherited, so it does not appear among the
// members below.
class Ironsights : public Behaviour, public AimController {
public:
    Ref<LookController> LookComponent;
    // WeaponBehavior::wire() copies this link first and searches the camera object only when it is
    // empty.
    Ref<CamAndWeapAnims> CamAndWeapAnimsComponent;
    Ref<Animator> CamAndWeapAnimator;
    Ref<PlayerArsenal> ArsenalComponent;
    Ref<PlayerMotor> FPSWalker;
    Ref<FirstPersonPlayer> PlayerComponent;
    Ref<InputControl> InputComponent;
    Ref<WeaponBehavior> WeaponBehaviorComponent;  // the current weapon
    Ref<AimPivot> WeaponPivotComponent;
    Ref<GameObject> GunAnimationComponent;
    Ref<CameraRig> CameraControlComponent;
    Ref<GameObject> playerObj, weaponObj, CameraObj;
    Ref<Camera> WeapCameraObj;
    Ref<GameObject> gunObj;
    Ref<GameObject> gun;  // the weapon holder moved here
    float zPosRecNext = 0, zPosRec = 0, recZDamp = 0;
    Vec3 nextPos{0, 0, 0}, newPos{0, 0, 0}, bobPos{0, 0, 0}, dampVel{0, 0, 0}, tempGunPos{0, 0, 0};
    float defaultFov = 75;
    float sprintFov = 85;
    float weaponCamFovDiff = 20;
    // Both start at the same 75 as defaultFov, so the view begins unzoomed.
    float nextFov = 75, newFov = 75;
    float FovSmoothSpeed = 0.15f;
    float dampFOV = 0;
    bool dzAiming = false;
    ZoomMode zoomMode = ZoomMode::both;
    float zoomSensitivity = 0.5f;
    ClipRef sightsUpSnd, sightsDownSnd;
    bool zoomSfxState = true;
    Vec2 walkPositionBob{1, 1}, sprintPositionBob{1, 1}, crouchPositionBob{1, 1}, pronePositionBob{1, 1},
        zoomPositionBob{1, 1};
    Vec3 walkAngleBob{1, 1, 1}, sprintAngleBob{1, 1, 1}, crouchAngleBob{1, 1, 1}, proneAngleBob{1, 1, 1},
        zoomAngleBob{1, 1, 1};
    float walkBobSpeed = 1, sprintBobSpeed = 1, crouchBobSpeed = 1, proneBobSpeed = 1, zoomBobSpeed = 1,
          zoomBobSpeedCrouch = 1;
    float swimBobSpeedFactor = 0.6f;
    float swimBobSpeedAmt = 1;
    float moveInputAmt = 0, moveInputSpeed = 0;
    Vec2 camPositionBobAmt{0, 0};
    Vec3 camAngleBobAmt{0, 0, 0}, weapPositionBobAmt{0, 0, 0}, weapAngleBobAmt{0, 0, 0};
    float sprintStrafeRoll = 2, walkStrafeRoll = 1, lookRoll = 1, btLookRoll = 1, swimLookRoll = 1,
          rollReturnSpeed = 4, rollReturnSpeedSwim = 2;
    float idleBobAmt = 1, swimBobAmt = 1;
    float strafeSideAmt = 0;
    float pivotBobAmt = 0;
    float horizontalGunPosAmt = -0.02f;
    float sprintXPositionAmt = 0;
    float gunup = 0.015f;
    float gunRunUp = 1;
    float yDampSpeed = 0, yDampSpeedAmt = 0, zDampSpeed = 0;
    float bobDampSpeed = 0.1f;
    float bobMove = 0, sideMove = 0, switchMove = 0, climbMove = 0, jumpmove = 0, jumpAmt = 0;
    float idleX = 0, idleY = 0;
    float side = 0, raise = 0;
    Ref<AudioSource> aSource;
    Ref<GameObject> pivot;
    float pivotAmt = 0, dampVel2 = 0, rotateAmtNeutral = 0;

    static void reflect(Reflect<Ironsights>& r);

    void start() override;
    void Updatee() override;
    // Each of these three calls passes exactly one true flag, so playAnim() is asked for one state
    // at a time.
    void PlayWalkingAnim() { playAnim(true, false, false); }
    void PlaySprintingAnim() { playAnim(false, true, false); }
    void PlayIdleAnim() { playAnim(false, false, true); }

private:
    void playAnim(bool walking, bool sprinting, bool idle);
    // The weapon and motor come in as references, here and in hipPosition(), so the caller must
    // have checked both links for null first.
    void stanceOffsets(WeaponBehavior& w, PlayerMotor& m, float dt);
    void hipPosition(WeaponBehavior& w, PlayerMotor& m);
    void playSight(const ClipRef& clip);
    Camera* mainCamera() const;
    float airborneSince_ = -1;
};

}  // namespace gs
