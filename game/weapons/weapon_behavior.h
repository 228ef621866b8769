#pragma once
// A weapon of the player's set: its authored tuning (ammunition, damage, fire rate, spread,
// recoil, zoom, view-model offsets, effects, sounds) and its running state. One class, its work
// split by role: set-up (weapon_behavior.cpp), fire cycle, hits, reload, effects and upkeep.
#include <optional>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/kit/kit_hooks.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/material.h"

namespace gs {

class Animator;
class EnemyAgent;
class AmmoCounter;
class AimPivot;
class CameraRig;
class CamAndWeapAnims;
class CharacterController;
class FirstPersonPlayer;
class ImpactFx;
class InputControl;
class Ironsights;
class Light;
class LineRenderer;
class LookController;
class MeshRenderer;
class ParticleSystem;
class PlayerArsenal;
class PlayerMotor;
class PooledSpawner;
class Rigidbody;
class Slider;
class ThirdPersonBody;
class AudioListener;

class WeaponBehavior : public Behaviour, public ArsenalWeapon {
public:
    // Game links: bullet time, laser, third-person animators.
    Ref<InputControl> _InputControl;
    Ref<LineRenderer> lineRenderer;
    Ref<GameObject> LaserStartPoint;
    Ref<GameObject> PowerOrb;
    float lasertime = 0;
    bool isLaserGun = false;
    Ref<Animator> PlayerModelAnim, tpPistolAnim, tpShotgunAnim, tpBowAnim;

    // Scene wiring, taken at set-up.
    Ref<GameObject> playerObj, weaponObj;
    Ref<AmmoCounter> AmmoCounterComponent;
    Ref<GameObject> myTransform, mainCamTransform;
    Ref<PlayerMotor> FPSWalkerComponent;
    Ref<PlayerArsenal> ArsenalComponent;
    Ref<Ironsights> IronsightsComponent;
    Ref<FirstPersonPlayer> PlayerComponent;
    Ref<InputControl> InputComponent;
    Ref<LookController> MouseLookComponent;
    Ref<ImpactFx> ImpactFxComponent;
    Ref<CameraRig> CameraControlComponent;
    Ref<AimPivot> WeaponPivotComponent;
    Ref<CamAndWeapAnims> CamAndWeapAnimsComponent;
    Ref<ThirdPersonBody> PlayerCharacterComponent;
    Ref<GameObject> weaponMesh;
    Vec3 initialWeaponMeshScale{1, 1, 1}, weaponMeshInitalPos{0, 0, 0};
    bool thirdpersonState = false;
    Ref<Animator> AnimatorComponent, WeaponAnimatorComponent, CameraAnimatorComponent;

    // Identity, ammunition and damage (haveWeapon, cycleSelect, droppable, addsToTotalWeaps and
    // weaponNumber come from ArsenalWeapon).
    int ammo = 150;
    int bulletsLeft = 0;
    int bulletsPerClip = 30;
    int bulletsToReload = 50;
    int maxAmmo = 999;
    int damage = 10;
    float damageAmt = 0;
    int force = 200;
    float range = 100;
    float rangeAmt = 0;
    float fireRate = 0.097f;
    int projectileCount = 1;
    int hitCount = 0;

    // Projectile launching and pull-and-release.
    int projectilePoolIndex = 0;
    float projSpawnForward = 0.5f;
    Ref<GameObject> projectile;
    Ref<Rigidbody> projBody;
    float projectileForce = 0;
    bool pullProjectileForce = false;
    float minimumProjForce = 1.5f;
    float projectileForceAmt = 0;
    float projRotUp = 0, projRotSide = 0;
    bool fireOnRelease = false;
    bool fireOnReleaseState = false, doReleaseFire = false, pullAnimState = false, releaseAnimState = false;
    bool doCamReleaseAnim1 = false, doCamReleaseAnim2 = false, doCamPullAnim1 = false, doCamPullAnim2 = false;
    float CamReleaseAnim1speed = 1, CamReleaseAnim2speed = 1, CamPullAnim1speed = 1, CamPullAnim2speed = 1;
    bool useWeaponKick = true;
    float pullTime = 0.5f, releaseTime = 0.5f;
    float pullTimer = 0.5f, releaseTimer = 0.5f;
    float maxHoldTime = 3;
    float fireHoldTimer = 0, fireHoldMult = 0;
    float pullBackAmt = 0;
    float fuseTime = 2;

    // Fire modes and trigger state.
    bool fireModeSelectable = false;
    bool fireModeState = false;
    bool semiAuto = false, burstFire = false;
    bool semiState = false;
    bool burstAndAuto = false;
    int burstShots = 3;
    bool burstState = false, burstHold = false;
    int burstShotsFired = 0;
    bool silentShots = false;         // shots play the silenced sound
    bool initialSilentShots = false;  // the authored value, before the stored upgrades
    bool fireableUnderwater = true;
    bool waterFireState = false;
    bool unarmed = false;
    bool doReload = true;
    bool nonReloadWeapon = false;
    bool swingSide = false;
    float shootStartTime = -16;

    // Melee.
    float meleeSwingDelay = 0;
    float tpMeleeSwingDelay = 1;
    bool offhandMeleeAttack = false;
    float meleeAttackTime = 0.3f;
    float offhandMeleeDelay = 0.15f;
    float offhandMeleeRange = 1.5f;
    float offhandMeleeDamage = 100;
    bool allowDownwardMelee = true;
    bool meleeIfNoAmmo = false;
    float lastMeleeTime = 0;
    bool meleeBlendState = false, meleeActive = false;

    // Settings read by the player controller, camera and weapon manager.
    bool showAimingCrosshair = true, showZoomedCrosshair = false;
    float verticalDZUpper = 31, verticalDZLower = 12, horizontalDZ = 48;
    bool canZoom = true;
    bool zoomIsBlock = false;
    bool canJumpZoom = false;
    bool hitCancelsBlock = true, slomoBackstab = true;
    float blockDefenseAmt = 0.5f, blockCoverage = 0.45f;
    bool onlyBlockMelee = false, shootFromBlock = false;
    bool fpZoomForTp = false;
    bool dropWillDupe = false;
    Ref<GameObject> weaponDropObj;
    float shellRotateUp = 0.25f, shellRotateSide = 0.25f;
    int shellDuration = 5;
    float swayAmountUnzoomed = 1, swayAmountZoomed = 1;
    bool verticalWeapon = false;
    bool tpOffhandMeleeIsBash = false;
    ClipRef blockSound;

    // Zoom and view-model placement (local units of the weapon holder, degrees).
    float zoomFOV = 55;
    // What the bought scopes narrow the zoomed view by; the zoom slider's choice is scaled by it,
    // so moving the slider keeps the upgrade.
    float scopeZoom = 1;
    float zoomFOVTp = 0;
    float zoomFOVDz = 53;
    float zoomSensitivity = 0.3f;
    float unzoomXPosition = -0.02f, unzoomYPosition = 0.0127f, unzoomZPosition = 0;
    float zoomXPosition = -0.07f, zoomYPosition = 0.032f, zoomZPosition = 0;
    float blockRoll = 30;
    float backstabXPosition = -0.07f, backstabYPosition = 0.032f, backstabZPosition = 0, backstabRoll = 30;
    float weapRollAmt = 1, rollAngleVel = 0, weapRollAmtSmoothed = 0, strafeSmoothed = 0;
    float crouchWalkYPosition = -0.01f, crouchYPosition = -0.005f, crouchXPosition = -0.005f,
          walkYPosition = -0.008f;
    float sprintXPosition = 0.075f, sprintYPosition = 0.0075f, sprintZPosition = 0;
    Vec3 walkBobAngles{1, 1, 1}, walkBobPosition{1, 1, 1}, sprintBobAngles{1, 1, 1},
        sprintBobPosition{1, 1, 1};
    Vec3 zoomBobAngles{1, 1, 1}, zoomBobPosition{1, 1, 1}, crouchBobAngles{1, 1, 1},
        crouchBobPosition{1, 1, 1};
    Vec3 proneBobAngles{1, 1, 1}, proneBobPosition{1, 1, 1};
    float idleSwayAmt = 1, swimIdleSwayAmt = 1, zoomIdleSwayAmt = 1;
    bool PistolSprintAnim = false;
    bool hideAnimState = false;
    float rollRot = 0, rollNeutralAngle = 0, initialRollAngle = 0;
    float rollSwayAmt = 30, strafeRoll = 0.5f;
    float strafeSideUnzoom = 0.5f, strafeSideZoom = 0.2f, strafeSideSprint = 0.2f;

    // Third-person animation, masks and gun angles.
    int tpWeaponAnimType = 0;  // 6: bow, 7: thrown
    bool tpUseShotgunAnims = false;
    float tpSwingTimeL = 0.14f, tpSwingTimeR = 0.25f;
    unsigned int bulletMask = 0;
    unsigned int liquidMask = 0;
    Vec3 gunAngleVel{0, 0, 0}, gunAnglesTarget{0, 0, 0}, gunAngles{0, 0, 0};

    // Running state of firing, sprint and reload.
    bool canShoot = true;
    bool shooting = false;
    bool sprintAnimState = false, sprintState = false;
    float recoveryTime = 0;
    float horizontal = 0, vertical = 0;
    int bulletsNeeded = 0, bulletsReloaded = 0;
    float reloadTime = 1.75f;
    float reloadStartTime = 0, reloadEndTime = 0, reloadLastStartTime = 0;
    bool sprintReloadState = false;
    float readyTime = 0.6f;
    float offhandThrowReadyMod = 0.4f;
    float readyTimeAmt = 0;
    bool isOffhandThrow = false;
    float recoveryTimeAmt = 0.4f;
    float startTime = 0;
    float reloadLastTime = 1.2f;
    bool lastReload = false;
    bool cantFireState = false;

    // Shot geometry.
    Ref<GameObject> shotOrigin;
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    float shotOriginDist = 0.5f;
    Ray weaponRay;
    Vec3 weaponLookDirection{0, 0, 1};
    Vec3 lookDirection{0, 0, 1};

    // Effects.
    Ref<GameObject> muzzleFlash;
    float muzzleFlashReduction = 6.5f;
    Color muzzleFlashColor{1, 1, 1, 0};
    Ref<GameObject> muzzleLightObj;
    float muzzleLightDelay = 0.1f;
    float muzzleLightReduction = 100;
    Ref<MeshRenderer> FPmuzzleRenderer, TPmuzzleRenderer, muzzleRendererComponent;
    Ref<Light> muzzleLightComponent;
    float muzzleLightPeak = 0;    // the light's authored intensity, which each shot lights it to
    Vec3 muzzleFlashScale{1};     // the flash's authored size, varied shot by shot
    Ref<ParticleSystem> muzzleSmokeComponent;
    Ref<GameObject> thirdPersonSmokePos;
    bool muzzActive = true;
    bool disableFiring = false;
    bool useBarrelSmoke = true;
    int barrelSmokeShots = 0;
    float smokeForward = 0.15f;
    Ref<ParticleSystem> barrelSmokeParticles;
    Vec3 barrelSmokeOffset{0, 0, 0};
    int bulletsJustFired = 0;
    float barrelSmokeDuration = 0.35f;
    bool barrelSmokeActive = false;
    bool useMuzzleSmoke = true;
    Ref<ParticleSystem> muzzleSmokeParticles;
    Vec3 muzzleSmokeOffset{0, 0, 0};
    Color muzzleSmokeColor{1, 1, 1, 1};
    float muzzleSmokeAlpha = 0.25f;
    bool useTracers = true;
    Vec3 tracerOffset{0, 0, 0};
    float tracerDist = 0, tracerSwimDist = 0, tracerDistTp = 0;
    Vec3 tracerOrigin{0, 0, 0};

    // Shading of the weapon model.
    Ref<CharacterController> capsule;
    bool shadeWeapon = false, manualShadingMode = false;
    bool shaded = false;
    Ref<GameObject> sunLightObj;
    Vec3 litPos{0, 0, 0};
    Ref<MeshRenderer> ignoreMeshShading;
    std::vector<Ref<MeshRenderer>> meshRenderers;
    std::vector<MaterialRef> tempWeapMaterials, materialList;
    float updateInterval = 0.25f, lastUpdate = 0;
    Color shadeColor{0.7f, 0.7f, 0.7f, 1};
    Color smoothedColor{1, 1, 1, 1};

    // Spread and recoil.
    float shotSpread = 0;
    float shotSpreadAmt = 0;
    Quat kickRotation{1, 0, 0, 0};
    float kickUp = 7, kickSide = 2, kickRoll = 15;
    float kickUpAmt = 0, kickSideAmt = 0, kickRollAmt = 20;
    float kickBackAmtUnzoom = -0.025f, kickBackAmtZoom = -0.0175f;
    bool useViewClimb = false;
    float viewClimbUp = 1, viewClimbSide = 1, viewClimbRight = 0.75f;
    bool useRecoilIncrease = false;
    int shotsBeforeRecoil = 4;
    float viewKickIncrease = 1.75f, aimDirRecoilIncrease = 2;
    float randZkick = 0;

    // Shell ejection.
    bool spawnShell = false;
    int shellRBPoolIndex = 0;
    Ref<GameObject> shell;
    Vec3 shellEjectDirection{0, 0, 0};
    Ref<GameObject> shellEjectPosition, shellEjectPositionZoom, shellEjectPositionTP, shellEjectPos;
    Vec3 shellScale{1, 1, 1};
    float shellEjectDelay = 0;
    float shellForce = 0.2f, shellUp = 0.75f, shellSide = 1, shellForward = 0.1f;

    // Audio: sources of the weapon holder (0 fire, 1 other sounds, 2 second automatic-fire source).
    std::vector<Ref<AudioSource>> aSources;
    Ref<AudioSource> firefx, otherfx;
    ClipRef fireSnd, fireSndSilent, meleeSnd, reloadSnd, reloadLastSnd, noammoSnd, readySnd, pullSnd;
    float fireVol = 0.9f;

    // Fire scheduling, on the audio clock while it advances, else the game clock.
    double nextFireTime = 0, lastFireTime = 0;
    double schedulingTime = 0.1;
    double firingPauseMinimumTime = 0.05;
    Ref<AudioSource> autoFireAsource1, autoFireAsource2;
    bool curAutofireAsource = false;
    float firePitch = 0;
    double time = 0;
    double oldTime = 0;
    float oldTimeChecked = 0;
    bool audioDisabled = false;

    // Flashlight.
    bool useLight = false;
    Ref<GameObject> lightBaseObj;
    bool flipLightFacing = false;
    bool useZoomSwitch = false;
    bool lightOn = false;
    Ref<MeshRenderer> lightConeMesh;
    Ref<Light> spot, point;
    float pointRange2Cam = 8, pointRange1Cam = 0.2f;

    // Bullet-time links.
    bool OneTime = false;
    Ref<GameObject> Bullet;  // carries the kill bullet wired to this weapon
    bool HeadShot = false;   // a bullet-time shot is under way: the bullet applies its damage
    Ref<Component> bulletSlowMotion;
    Ref<Component> gd;  // a parachuting zombie frozen during the bullet camera
    float OldSpeed = 0;
    // The zombie frozen while the kill bullet flies, and its speeds, to let it go should it live.
    Ref<EnemyAgent> frozenAgent_;
    Ref<EnemyAgent> killShotAgent_;  // the zombie the kill bullet of the current shot flies to
    bool onKillShotZombie(GameObject& obj) const;
    static GameObject* bodyCentreOf(GameObject& target);
    Ref<Animator> frozenAnimator_;
    float frozenWalkSpeed_ = 0, frozenRunSpeed_ = 0;
    void releaseFrozenZombie();

    // Kept for the scenes; no weapon step reads them.
    Ref<Slider> _zoomslider;
    Vec3 rayhit{0, 0, 0};
    Ref<GameObject> ammoUiObj, ammoUiObjShadow;
    bool reloadState = false, fireActive = false, emitBarrelSmoke = false, kickRollState = false,
         lightOnState = false;
    float barrelSmokeTime = 0, initSpec = 0, smoothedSpec = 0;
    Ref<GameObject> shell2;
    Ref<GameObject> EventSytem;
    std::vector<Ref<GameObject>> PositionOfBullet;

    static void reflect(Reflect<WeaponBehavior>& r);

    // ArsenalWeapon.
    void InitializeWeapon() override;
    void CancelWeaponPull(bool neutralAnim) override;
    int magazineCount() const override { return bulletsLeft; }
    int reserveCount() const override { return ammo; }
    bool allowsZoom() const override { return canZoom; }
    float switchReadyTime() const override { return readyTime; }
    bool CheckForReload() override;

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;

    // Operations.
    void SetAim();
    void BulletHit(GameObject* target);
    void NoBulletHit();
    void paraChuteit();
    void CancelWeaponPullNeutral() { CancelWeaponPull(true); }

    // The fire cycle.
    bool Fire();  // true when a shot went off
    Vec3 SprayDirection();
    void WeaponKick();
    void PlayerAltAutoFireSources(double playTime);
    void HitObject(const RaycastHit& hit, Vec3 directionArg, bool isSecondCast);

    // Routines, started and stopped by their names.
    Routine FireOneShot();
    Routine Reload();
    Routine MuzzFlash();
    Routine BarrelSmoke();
    Routine EmitTracers(Vec3 tracerDirection);
    Routine SpawnShell();
    Routine BulletInstentiation(Ref<GameObject> target, float hitDistance, float delay);

    // Kinds.
    bool isMelee() const { return meleeSwingDelay > 0; }
    bool wholeMagazine() const { return bulletsToReload == bulletsPerClip; }
    bool shellByShell() const { return bulletsToReload < bulletsPerClip; }
    // The shared reload-in-progress flag (on the aim class; a local one without it).
    bool reloading() const;
    void setReloading(bool on);

private:
    // Set-up.
    void applyStoredUpgrades();
    void wire();
    void takeAudioSources();
    // Per-frame parts, in their order.
    void upkeepFrame();
    void effectsFrame();
    void ammoCounterFrame();
    void reloadFrame();
    void firingPermission();
    void emptyClick();
    void fireModeSwitch();
    void sprintAnimation();
    void updateAudioPitch();
    void reloadCommand();
    void pullAndRelease();
    void offhandMelee();
    void triggerLogic();
    void lateUpkeep();
    void laserBeam();
    // Reload.
    void interruptReload();
    void topUpMagazine();
    bool startCommandedReload(const char* line);
    // Hits.
    void tracePellet(bool meleeTrace);
    void meleeTrace();
    void resolveGunHit(const RaycastHit& hit, Vec3 directionArg);
    void bulletTimeTest(const RaycastHit& hit);
    void launchProjectile();
    void stampHitTime();
    PooledSpawner* objectPool() const;
    // Helpers.
    float now() const { return static_cast<float>(engine().clock().time); }
    double audioClock() const;
    bool thirdPerson() const;
    bool zoomed() const;
    bool ownAnimPast(float t) const;
    void animTrigger(Animator* a, const char* name) const;
    void cameraAnim(const char* name, float speed) const;
    Vec3 cameraPosition() const;
    Transform* cameraTransform() const;
    Vec3 offsetFrame(Vec3 offset, bool sides) const;
    InputControl* input() const;
    void showPerGunScope(bool on) const;

    bool localReloading_ = false;
    bool wired_ = false;
};

}  // namespace gs
