// The fire cycle: per-frame trigger logic, fire permission, pacing and one trigger pull.
#include <algorithm>
#include <cmath>

#include "game/input/input_control.h"
#include "game/weapons/ironsights.h"
#include "game/weapons/weapon_behavior.h"
#include "platform/anim/animator.h"
#include "platform/kit/arrow_projectile.h"
#include "platform/kit/camera_rig.h"
#include "platform/kit/first_person_player.h"
#include "platform/kit/look_controller.h"
#include "platform/kit/player_arsenal.h"
#include "platform/kit/player_motor.h"
#include "platform/kit/pooled_spawner.h"
#include "platform/kit/thrown_grenade.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"

namespace gs {

namespace {
// A player without a walker stands still, unhurried: every motor flag reads as false.
const PlayerMotor& motorOrIdle(const Ref<PlayerMotor>& m) {
    // A single shared default object, so the returned reference stays valid after the call and
    // callers need no null test.
    static const PlayerMotor idle;
    return m ? *m.get() : idle;
}
const PlayerCommands& commandsOrNone(const InputControl* in) {
    static const PlayerCommands none;
    return in ? static_cast<const PlayerCommands&>(*in) : none;
}
}  // namespace

void WeaponBehavior::update() {
    // Runs ahead of the pause check so that the pitch also follows the time scale down to 0.
    updateAudioPitch();
    const FrameClock& c = engine().clock();
    if (c.timeScale <= 0 || c.deltaTime <= 0 || !wired_) return;
    upkeepFrame();
    effectsFrame();
    if (PlayerMotor* m = FPSWalkerComponent.get()) {
        horizontal = m->inputX;
        vertical = m->inputY;
    }
    FirstPersonPlayer* player = PlayerComponent.get();
    const float hp = player ? player->hitPoints : 0;
    // Permission is settled before emptyClick, fireModeSwitch and sprintAnimation, which all read
    // canShoot from this frame.
    if (hp >= 1) {
        reloadFrame();
        firingPermission();
    }
    emptyClick();
    fireModeSwitch();
    sprintAnimation();
    if (unarmed || hp <= 0) {
        if (hp < 1 && doReleaseFire)
            if (PlayerArsenal* ars = ArsenalComponent.get()) ars->offhandThrow = false;
        return;
    }
    reloadCommand();
    // A weapon without magazines that ran dry is put away.
    if (PlayerMotor* m = FPSWalkerComponent.get(); m && !doReload && !nonReloadWeapon && ammo < 1)
        m->hideWeapon = true;
    // The order matters: pullAndRelease may set doReleaseFire and offhandMelee may set
    // meleeActive, and triggerLogic acts on both in the same frame.
    pullAndRelease();
    offhandMelee();
    triggerLogic();
}

// Ties sound to the time scale: at half speed a firePitch of 0.98 plays at 0.49. The two automatic
// fire sources copy the pitch of firefx.
void WeaponBehavior::updateAudioPitch() {
    float scale = engine().clock().timeScale;
    if (AudioSource* o = otherfx.get()) o->pitch = scale;
    if (AudioSource* f = firefx.get()) {
        f->pitch = firePitch * scale;
        for (auto* s : {autoFireAsource1.get(), autoFireAsource2.get()})
            if (s) s->pitch = f->pitch;
    }
}

// Decides canShoot for the frame. sprintState remembers whether permission was already there, so
// that regaining it can be timed.
void WeaponBehavior::firingPermission() {
    const PlayerMotor& m = motorOrIdle(FPSWalkerComponent);
    const PlayerCommands& in = commandsOrNone(input());
    Ironsights* iron = IronsightsComponent.get();
    auto allow = [this] {
        if (!sprintState) {
            // Stamped only on the change from blocked to allowed. Fire counts recoveryTimeAmt from
            // here, so a stamp on every frame would hold fire back forever.
            recoveryTime = now();
            sprintState = true;
        }
        canShoot = true;
    };
    if (m.hideWeapon) {
        // Putting the weapon away cancels a pull and clears the grenade flags. Permission itself
        // is withdrawn only when the weapon is lowered for a climb.
        CancelWeaponPull(false);
        hideAnimState = true;
        if (PlayerArsenal* ars = ArsenalComponent.get())
            ars->pullGrenade = ars->grenadeThrown = ars->offhandThrow = false;
        if (m.lowerForClimb) {
            if (iron) iron->climbMove = isMelee() ? -1.4f : -0.4f;
            canShoot = false;
            sprintState = false;
        } else {
            allow();
        }
        return;
    }
    hideAnimState = false;
    if (iron) iron->climbMove = 0;
    // Any one of these grants fire. A held trigger overrides a sprint but not a prone crawl, and a
    // reload does not count if it may go on during a sprint.
    if ((!m.sprintActive && !m.prone) || (reloading() && !m.sprintReload) || m.crouched ||
        (zoomed() && !isMelee()) || m.cancelSprint || (!m.grounded && m.jumping) ||
        m.fallingDistance > 0.75f || (in.fireHold && !m.prone)) {
        sprintReloadState = false;
        allow();
        return;
    }
    // What is left is a sprinting or prone player, who may fire only when still. With
    // forwardOnlySprint, zero vertical input is enough; without it, moving decides. A prone player
    // must also have no sideways input, so crawling sideways blocks fire.
    bool still = ((vertical == 0 && (m.forwardOnlySprint || !m.moving)) ||
                  (vertical != 0 && !m.forwardOnlySprint && !m.moving)) &&
                 (horizontal == 0 || !m.prone);
    if (still) {
        allow();
    } else {
        sprintState = false;
        canShoot = false;
    }
}

// cantFireState is a latch: letting go of the trigger arms it and a click clears it, so one press
// gives one click.
void WeaponBehavior::emptyClick() {
    const PlayerCommands& in = commandsOrNone(input());
    if (!in.fireHold) {
        cantFireState = true;
        waterFireState = false;
        // With the trigger up, the audio clock is sampled once more than 2 seconds have passed
        // since the last sample. Fire compares against oldTime to see whether that clock is
        // advancing.
        if (now() - oldTimeChecked > 2) {
            oldTime = audioClock();
            oldTimeChecked = now();
        }
        return;
    }
    if (cantFireState && canShoot && bulletsLeft <= 0 && doReload && ammo < 1 && !meleeIfNoAmmo &&
        ownAnimPast(0.65f)) {
        if (AudioSource* o = otherfx.get(); o && noammoSnd) o->playOneShot(noammoSnd, 1);
        shooting = false;
        cantFireState = false;
    }
}

// fireModeState allows one change per press, since it is set again only when both buttons are up.
void WeaponBehavior::fireModeSwitch() {
    const PlayerCommands& in = commandsOrNone(input());
    if (!in.fireModePress && !in.xboxDpadUpPress) {
        fireModeState = true;
        return;
    }
    if (!fireModeState || !canShoot || reloading() || !ownAnimPast(0.65f)) return;
    // Done before the selectable test, so even a weapon with a single mode drops a running burst
    // and a pending release shot.
    burstState = false;
    burstShotsFired = 0;
    doReleaseFire = false;
    if (!fireModeSelectable) return;
    auto click = [this] {
        if (AudioSource* o = otherfx.get(); o && noammoSnd) o->playOneShot(noammoSnd, 1);
    };
    const bool multiPellet = projectileCount >= 2;
    // With burstAndAuto the cycle is semi, burst, automatic and back to semi. Without it, presses
    // just toggle semiAuto and leave burstFire alone.
    if (semiAuto) {
        semiAuto = false;
        fireModeState = false;
        muzzleFlashReduction = multiPellet ? 2.0f : 6.5f;
        click();
        if (burstAndAuto && !burstFire) burstFire = true;
    } else {
        if (burstAndAuto && burstFire)
            burstFire = false;
        else
            semiAuto = true;
        fireModeState = false;
        muzzleFlashReduction = multiPellet ? 2.0f : 3.5f;
        click();
    }
}

void WeaponBehavior::sprintAnimation() {
    // A pause longer than fireRate plus 0.2 seconds ends a run of shots, for example 0.3 seconds
    // at a fireRate of 0.1. Spread growth, view climb and barrel smoke all start over with it.
    if (now() - shootStartTime > fireRate + 0.2f) bulletsJustFired = 0;
    const PlayerMotor& m = motorOrIdle(FPSWalkerComponent);
    // While rising from prone, the weapon stays out of its sprint pose until the camera is back at
    // standing height.
    bool risingLow = m.proneRisen && m.currentCamHeight() < m.standingCamHeight;
    bool reverse =
        canShoot || m.hideWeapon || m.crouched || risingLow || reloading() || m.cancelSprint || !m.moving;
    PlayerArsenal* ars = ArsenalComponent.get();
    if (reverse) {
        // sprintAnimState makes each trigger fire once per change of pose instead of on every
        // frame.
        if (sprintAnimState) {
            if (ars) ars->sprintSwitchTime = now();
            animTrigger(AnimatorComponent.get(), "SprintingReverse");
            sprintAnimState = false;
        }
    } else if (!sprintAnimState) {
        if (ars) ars->sprintSwitchTime = now();
        animTrigger(AnimatorComponent.get(), "Sprinting");
        sprintAnimState = true;
    }
}

// Runs fireOnRelease weapons through three stages over several frames: pull while held, start the
// release animation, then set doReleaseFire after releaseTime. The state flags carry the stage
// from frame to frame.
void WeaponBehavior::pullAndRelease() {
    if (!fireOnRelease || ammo <= 0 || meleeActive) return;
    const PlayerMotor& m = motorOrIdle(FPSWalkerComponent);
    PlayerArsenal* ars = ArsenalComponent.get();
    CameraRig* rig = CameraControlComponent.get();
    if ((rig && rig->rotating) || (ars && ars->displayingGrenade) || m.holdingObject || m.hideWeapon) return;
    const PlayerCommands& in = commandsOrNone(input());
    const bool grenadeWeapon = ars && weaponNumber == ars->grenadeWeapon;
    const bool offhand = ars && ars->offhandThrow;
    const float t = now();
    bool pull = ((in.fireHold && !offhand) || (grenadeWeapon && ars && ars->pullGrenade)) &&
                t - shootStartTime > fireRate && t - releaseTimer > releaseTime;
    if (pull) {
        // The draw grows to 1 at maxHoldTime and stays there: 0.5 seconds held out of 2 gives
        // 0.25. A maxHoldTime of 0 counts as a full draw and avoids a division by zero.
        fireHoldTimer = std::min(fireHoldTimer + engine().clock().deltaTime, maxHoldTime);
        fireHoldMult = maxHoldTime > 0 ? fireHoldTimer / maxHoldTime : 1;
        if (!pullAnimState && !releaseAnimState) {
            animTrigger(WeaponAnimatorComponent.get(), "Pull");
            if (tpWeaponAnimType == 6) {
                animTrigger(PlayerModelAnim.get(), "BowPull");
                if (!m.prone) animTrigger(tpBowAnim.get(), "BowPull");
            }
            if (doCamPullAnim1) cameraAnim("CamMeleeSwingRight", CamPullAnim1speed);
            if (doCamPullAnim2) cameraAnim("CamSwitch", CamPullAnim2speed);
            if (AudioSource* o = otherfx.get(); o && pullSnd) o->playOneShot(pullSnd, 1);
            pullTimer = t;
            // All three are set together: pullAnimState stops the pull from restarting,
            // fireOnReleaseState leads to the release stage, and releaseAnimState to the shot
            // after it.
            pullAnimState = releaseAnimState = fireOnReleaseState = true;
            doReleaseFire = false;
        }
        // An arsenal pull lasts while the grenade key is held. Clearing the flag lets the next
        // frame move on to the release.
        if (grenadeWeapon && ars && ars->pullGrenade && !in.grenadeHold) ars->pullGrenade = false;
        return;
    }
    if (fireOnReleaseState) {
        // A quick tap still waits out pullTime, so the pull is seen before the release begins.
        if (t - pullTimer > pullTime && t - startTime > readyTimeAmt) {
            pullAnimState = false;
            releaseTimer = t;
            if (!reloading()) {
                animTrigger(WeaponAnimatorComponent.get(), "Fire");
                if (tpWeaponAnimType == 7) animTrigger(PlayerModelAnim.get(), "Throw");
                animTrigger(tpBowAnim.get(), "Release");
                if (doCamReleaseAnim1) cameraAnim("CamMeleeSwingRight", CamReleaseAnim1speed);
                if (doCamReleaseAnim2) cameraAnim("CamSwitch", CamReleaseAnim2speed);
            }
            fireOnReleaseState = false;
        }
        return;
    }
    if (t - releaseTimer > releaseTime && releaseAnimState) {
        // A reload in progress swallows the shot, but the stage is closed all the same.
        if (!reloading()) doReleaseFire = true;
        if (AudioSource* o = otherfx.get()) o->stop();
        releaseAnimState = false;
        if (offhand && grenadeWeapon) ars->grenadeThrown = true;
    }
}

void WeaponBehavior::offhandMelee() {
    if (!offhandMeleeAttack) return;
    const PlayerMotor& m = motorOrIdle(FPSWalkerComponent);
    CameraRig* rig = CameraControlComponent.get();
    LookController* look = MouseLookComponent.get();
    if (m.holdingObject || m.hideWeapon || (rig && rig->rotating)) return;
    // Looking down at -70 degrees or steeper blocks the strike unless allowDownwardMelee is set.
    // Without a look controller there is no such limit.
    if (!(!look || look->verticalAngle() > -70 || allowDownwardMelee)) return;
    const PlayerCommands& in = commandsOrNone(input());
    PlayerArsenal* ars = ArsenalComponent.get();
    const float t = now();
    // With meleeIfNoAmmo, the fire button also strikes once both magazine and reserve are empty.
    bool command =
        in.meleePress || (meleeIfNoAmmo && !isMelee() && ammo <= 0 && bulletsLeft <= 0 && in.firePress);
    if (command && !meleeActive && t - shootStartTime > fireRate && t - lastMeleeTime > meleeAttackTime &&
        !(ars && ars->offhandThrow) && fireHoldMult == 0 && t - startTime > readyTimeAmt &&
        !(m.moving && m.prone) && !burstState) {
        // Must be set before Fire is called, because Fire and FireOneShot read it to tell a strike
        // from a shot.
        meleeActive = true;
        lastMeleeTime = t;
        meleeBlendState = true;
        // Clears the shot schedule so that the pacing of earlier shots does not delay the strike.
        lastFireTime = nextFireTime = 0;
        stopRoutine("Reload");
        log(" Update :/ offhandMeleeAttack");
        setReloading(false);
        if (AudioSource* o = otherfx.get()) o->clip = nullptr;
        Fire();
    }
    if (t - lastMeleeTime > meleeAttackTime) {
        meleeActive = false;
        if (shellByShell()) meleeBlendState = false;
    }
}

// For fireOnRelease weapons the trigger is doReleaseFire, otherwise it is the held button. Fire
// may be asked on every frame, as it does its own pacing.
void WeaponBehavior::triggerLogic() {
    const PlayerCommands& in = commandsOrNone(input());
    const bool active = fireOnRelease ? doReleaseFire : in.fireHold;
    if (active) {
        const bool blocked = fireOnRelease ? waterFireState : meleeActive;
        if (blocked) {
            semiState = burstHold = false;
        } else if (semiAuto) {
            // Latched only when a shot really went off, so a held trigger keeps trying until the
            // weapon is ready and then stops after one.
            if (!semiState && Fire()) semiState = true;
        } else if (burstFire) {
            if (!burstState && !burstHold) {
                // burstState runs the burst even after the trigger is let go, while burstHold
                // keeps a trigger that stays down from starting another.
                burstState = true;
                if (burstShotsFired < burstShots) burstHold = true;
            }
        } else {
            Fire();
        }
    } else {
        semiState = burstHold = false;
    }
    if (burstState && burstFire) {
        PlayerArsenal* ars = ArsenalComponent.get();
        if (!canShoot || reloading() || (ars && ars->switching) || now() - startTime <= readyTimeAmt) {
            burstState = false;
            burstShotsFired = 0;
        }
        if (burstState) {
            // Fire returns false between shots, so this is retried each frame. The count goes up
            // in FireOneShot, not here.
            if (burstShotsFired < burstShots) Fire();
            if (burstShotsFired >= burstShots) {
                burstState = false;
                burstShotsFired = 0;
            }
        }
    }
    if (now() - shootStartTime > 0.2f) shooting = false;
}

// Returns true only when a shot or strike has started. The checks come first, then the pacing, and
// only after that are sounds, schedule and routines touched.
bool WeaponBehavior::Fire() {
    const bool strike = meleeActive;
    if (!strike) {
        if (doReload ? bulletsLeft <= 0 : ammo <= 0) return false;
        if (semiAuto && semiState) return false;
    }
    CameraRig* rig = CameraControlComponent.get();
    if ((rig && rig->rotating) || (disableFiring && thirdPerson())) return false;
    const PlayerMotor& m = motorOrIdle(FPSWalkerComponent);
    // Under water, a weapon that cannot fire clicks once per press. waterFireState then keeps
    // triggerLogic from retrying a release shot until the trigger is up.
    if (m.holdingBreath && !strike && (!fireableUnderwater || m.lowerForSwim)) {
        if (cantFireState) {
            if (AudioSource* o = otherfx.get(); o && noammoSnd) o->playOneShot(noammoSnd, 1);
            cantFireState = false;
            waterFireState = true;
        }
        return false;
    }
    const float t = now();
    if (!strike && (doReload || ammo <= 0)) {
        if (wholeMagazine()) {
            if (reloading()) return false;
        } else if (reloading() || bulletsLeft <= 0) {
            // A shell-by-shell reload can be interrupted once two loads are in and reloadTime has
            // passed since reloadEndTime. With bulletsToReload at 1, that takes 2 rounds. The long
            // long factor keeps the product from overflowing.
            bool mayBreakIn =
                reloading() && bulletsLeft >= bulletsToReload * 2LL && t - reloadEndTime > reloadTime;
            if (!mayBreakIn) return false;
        }
    }
    PlayerArsenal* ars = ArsenalComponent.get();
    const bool permitted = (canShoot && !(ars && ars->switching)) || doReleaseFire || strike;
    // Third person skips the recovery delay after a sprint, and so do release shots and strikes.
    // readyTimeAmt below holds for all of them.
    const bool recovered = t - recoveryTime > recoveryTimeAmt || thirdPerson() || doReleaseFire || strike;
    if (!permitted || !recovered || t - startTime <= readyTimeAmt) return false;

    const double audio = audioClock();
    // Fast weapons are paced by the audio clock as long as it has moved on from the last sample.
    // Otherwise frame time is used, and the schedule is cleared once on that change because times
    // from the two clocks cannot be compared.
    if (audio != oldTime && fireRate < 0.3f) {
        time = audio;
        audioDisabled = false;
    } else {
        time = engine().clock().time;
        if (!audioDisabled) {
            lastFireTime = nextFireTime = 0;
            audioDisabled = true;
        }
    }
    if (time < lastFireTime + 0.8 * fireRate) return false;
    // After a long enough pause the schedule restarts from now. Without this, the old slots would
    // be caught up in a rapid string of shots.
    if (time > lastFireTime + firingPauseMinimumTime) nextFireTime = time;
    const float scale = engine().clock().timeScale;
    // Slow motion also needs a full fireRate between shots by now(), as the audio clock need not
    // slow down with the game.
    if (scale < 1 && t - shootStartTime < fireRate) return false;
    if (time <= nextFireTime - schedulingTime) return false;

    firePitch = engine().effectsRandom().range(0.96f, 1.0f);
    if (strike) {
        if (AudioSource* f = firefx.get(); f && meleeSnd) f->playOneShot(meleeSnd, fireVol);
        silentShots = true;
    } else if (scale < 1) {
        if (AudioSource* f = firefx.get()) f->clip = fireSnd;
    }
    // Records the planned slot, not the actual moment, so late frames do not slow the rate. At a
    // fireRate of 0.1, a slot at 5.00 fired at 5.02 is followed by 5.10, not 5.12.
    lastFireTime = nextFireTime;
    nextFireTime += fireRate;
    // Firing breaks off a shell-by-shell reload, so its count and time stamps are reset for the
    // next one.
    if (shellByShell()) {
        bulletsReloaded = 0;
        reloadStartTime = reloadEndTime = reloadLastStartTime = -16;
    }
    // A previous shot's routine may still be waiting in a delay; it is stopped so that two never
    // run at once.
    stopRoutine("FireOneShot");
    startRoutine("FireOneShot", FireOneShot());
    stopRoutine("Reload");
    setReloading(false);
    if (AudioSource* o = otherfx.get()) o->clip = nullptr;
    if (!isMelee() && !strike) {
        ++bulletsJustFired;
        startRoutine("MuzzFlash", MuzzFlash());
        if (spawnShell) startRoutine("SpawnShell", SpawnShell());
    }
    if (!m.holdingObject) {
        shootStartTime = t;
        shooting = true;
        doReleaseFire = false;
    }
    return true;
}

Routine WeaponBehavior::FireOneShot() {
    // Copied at the start because offhandMelee can clear meleeActive while this routine is
    // waiting.
    const bool strike = meleeActive;
    if (AudioSource* f = firefx.get()) {
        ClipRef shot = silentShots ? fireSndSilent : f->clip;
        if (shot) f->playOneShot(shot, fireVol);
    }
    if (strike && motorOrIdle(FPSWalkerComponent).sprintActive) co_await seconds(0.15);
    hitCount = 0;
    if (isMelee() || strike) {
        const bool backstab = PlayerComponent && PlayerComponent->backstabPossible;
        // Ordinary swings alternate sides through swingSide, and a possible backstab forces the
        // right one. An offhand strike leaves swingSide as it was.
        if ((!swingSide && !backstab) || strike) {
            cameraAnim("CamMeleeSwingLeft", 1.6f);
            if (strike) {
                animTrigger(WeaponAnimatorComponent.get(), "Melee");
                animTrigger(PlayerModelAnim.get(), "OffhandMelee");
            } else {
                animTrigger(WeaponAnimatorComponent.get(), "MeleeSwingLeft");
                animTrigger(PlayerModelAnim.get(), "SwingLeft");
                swingSide = true;
            }
        } else {
            cameraAnim("CamMeleeSwingRight", 1.7f);
            animTrigger(WeaponAnimatorComponent.get(), "MeleeSwingRight");
            animTrigger(PlayerModelAnim.get(), "SwingRight");
            swingSide = false;
        }
        // The hit is traced after this delay, so that it lands during the swing and not at the
        // press.
        co_await seconds(strike ? offhandMeleeDelay : thirdPerson() ? tpMeleeSwingDelay : meleeSwingDelay);
    } else {
        if (useWeaponKick) {
            WeaponKick();
            animTrigger(WeaponAnimatorComponent.get(), "Fire");
        }
        // Weapons with magazines spend from bulletsLeft, the others straight from ammo. Neither
        // drops below 0.
        if (doReload)
            bulletsLeft = std::max(0, bulletsLeft - 1);
        else
            ammo = std::max(0, ammo - 1);
        if (burstFire) ++burstShotsFired;
        animTrigger(PlayerModelAnim.get(), "Fire");
        if (tpUseShotgunAnims) animTrigger(tpShotgunAnim.get(), "Pump");
        animTrigger(tpPistolAnim.get(), "Fire");
    }
    for (int pellet = 0; pellet < projectileCount; ++pellet) {
        // Each pellet gets its own random direction. It is kept in a field because
        // launchProjectile and laserBeam read it too.
        direction = SprayDirection();
        // Pool index 0 means the pellet is traced instead of spawned. An offhand strike is traced
        // even for a projectile weapon, and only once whatever projectileCount says.
        if (projectilePoolIndex == 0 || strike) {
            tracePellet(isMelee() || strike);
            if (strike) break;
        } else {
            launchProjectile();
        }
    }
}

void WeaponBehavior::launchProjectile() {
    Transform* cam = cameraTransform();
    if (!cam) return;
    LookController* look = MouseLookComponent.get();
    const bool dz = look && look->dzAiming;
    float spawn = dz ? 0.5f : projSpawnForward;
    // The third-person camera sits away from the player, so the spawn point goes 90 percent of the
    // way: 2.7 for a distance of 3. This overrides both values above.
    if (thirdPerson())
        if (GameObject* p = playerObj.get())
            spawn = 0.9f * distance(p->transform().position(), cam->position());
    PooledSpawner* pool = objectPool();
    GameObject* obj =
        pool ? pool->spawn(projectilePoolIndex, cam->position() + cam->forward() * spawn, cam->rotation())
             : nullptr;
    if (!obj) return;
    projectile = obj;
    // Otherwise the projectile could strike the capsule of the player who fires it.
    if (auto* world = engine().service<PhysicsWorld>())
        if (CharacterController* cc = capsule.get())
            for (Collider* col : obj->getAllInChildren<Collider>(true)) world->ignoreCollision(*col, *cc);
    if (auto* arrow = obj->get<ArrowProjectile>()) {
        arrow->InitializeProjectile();
        // The bonus grows with the draw: none at 0, and as much again as the arrow's own damage at
        // 1.
        arrow->addedDamage = arrow->damage * fireHoldMult;
        arrow->speedFactor = fireHoldMult;
        arrow->poolIndex = projectilePoolIndex;
        Camera* camera = cam->gameObject().get<Camera>();
        bool nearView = (camera && camera->nearClipPlane < 0.1f) || thirdPerson();
        arrow->visibleDelay = nearView && !dz ? 0.2f : 0.0f;
    }
    Rigidbody* body = obj->get<Rigidbody>();
    projBody = body;
    if (body) {
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
        // A full draw gives projectileForce plus the minimum. With 30 and 5, half a draw gives 20.
        projectileForceAmt =
            pullProjectileForce ? projectileForce * fireHoldMult + minimumProjForce : projectileForce;
        body->addForce((thirdPerson() ? cam->forward() : direction) * projectileForceAmt, ForceMode::Impulse);
        if (projRotUp > 0 || projRotSide > 0) {
            body->maxAngularVelocity = 10;
            Random& rnd = engine().random();
            body->addRelativeTorque(
                Vec3(rnd.range(projRotUp, 1.5f * projRotUp), rnd.range(projRotSide, 1.5f * projRotSide), 0),
                ForceMode::Impulse);
        }
    }
    // A longer hold shortens the fuse: with a fuseTime of 4, half a draw leaves 2.2 seconds and a
    // full one 0.2.
    if (auto* grenade = obj->get<ThrownGrenade>()) grenade->fuseTime = fuseTime * (1 - fireHoldMult) + 0.2f;
    // Reset after the arrow, the force and the fuse have used it. offhandMelee also refuses to
    // strike until fireHoldMult is back at 0.
    fireHoldTimer = fireHoldMult = 0;
}

// Zoom, semi-automatic fire and crouching each narrow the base spread. A shotSpread of 0.06,
// zoomed in selectable semi and crouched, gives 0.06 / 5 * 0.75 = 0.009.
WeaponBehavior::Spread WeaponBehavior::currentSpread() const {
    const bool selectableSemi = fireModeSelectable && semiAuto;
    float base;
    if (zoomed() && !isMelee())
        base = selectableSemi ? shotSpread / 5 : shotSpread / 3;
    else
        base = selectableSemi ? shotSpread * 0.5f : shotSpread;
    Spread s;
    s.amount = motorOrIdle(FPSWalkerComponent).crouched ? base * 0.75f : base;
    if (useRecoilIncrease)
        s.growth = bulletsJustFired > shotsBeforeRecoil
                       ? std::pow(static_cast<float>(bulletsJustFired - shotsBeforeRecoil + 1),
                                  1.2f / aimDirRecoilIncrease)
                       : 1.2f;
    return s;
}

float WeaponBehavior::aimSpread() const {
    if (isMelee()) return 0;
    Spread s = currentSpread();
    return s.amount * s.growth;
}

Vec3 WeaponBehavior::SprayDirection() {
    const Spread spread = currentSpread();
    shotSpreadAmt = spread.amount;
    const float factor = spread.growth;
    Random& rnd = engine().random();
    float r1 = rnd.value(), r2 = rnd.value();
    // Maps each random value from 0..1 to an offset either side of centre, with 0.5 dead ahead.
    // Pellets fill a square rather than a cone, and the result is not normalized.
    Vec3 local{factor * shotSpreadAmt * (1 - 2 * r1), factor * shotSpreadAmt * (1 - 2 * r2), 1};
    if (thirdPerson())
        if (Transform* cam = cameraTransform()) return cam->transformDirection(local);
    return transform().transformDirection(local);
}

// Jolts the first-person camera at once, then adds lasting climb to the look controller if the
// weapon uses it.
void WeaponBehavior::WeaponKick() {
    if (thirdPerson()) return;
    const PlayerMotor& m = motorOrIdle(FPSWalkerComponent);
    if ((zoomed() || m.prone) && !isMelee()) {
        kickUpAmt = kickUp;
        kickSideAmt = kickSide;
        kickRollAmt = kickRoll;
    } else {
        // From the hip the roll is halved while the upward and sideways kicks grow by 1.75, or by
        // 2.75 when moving in a crouch.
        kickRollAmt = kickRoll * 0.5f;
        float f = m.crouched && (horizontal != 0 || vertical != 0) ? 2.75f : 1.75f;
        kickUpAmt = kickUp * f;
        kickSideAmt = kickSide * f;
    }
    Random& rnd = engine().random();
    float s = rnd.range(-2.0f, 2.0f) * kickSideAmt;
    float u = rnd.range(1.5f, 2.0f) * kickUpAmt;
    LookController* look = MouseLookComponent.get();
    const bool dz = look && look->dzAiming;
    if (!dz) {
        float v = rnd.value();
        // Leaves out the middle of the range, so every shot rolls by at least half of kickRollAmt
        // to one side or the other.
        float r = v > 0.5f ? rnd.range(0.5f, 1.0f) * kickRollAmt : rnd.range(-1.0f, -0.5f) * kickRollAmt;
        randZkick = 1.5f * r;
    }
    if (Transform* cam = cameraTransform()) {
        Vec3 e = cam->localEulerAngles();
        kickRotation = quatFromEuler({e.x - u, e.y - s, e.z});
        // Goes only a tenth of the way to the kicked rotation, so a u of 10 tilts the view by
        // about 1 degree.
        cam->setLocalRotation(slerp(cam->localRotation(), kickRotation, 0.1f));
    }
    if (!useViewClimb || dz || !look) return;
    if (!useRecoilIncrease) {
        if (viewClimbUp > 0) look->recoilY += u * 0.125f * viewClimbUp;
        if (viewClimbSide > 0 || viewClimbRight > 0)
            look->recoilX += s * 0.25f * viewClimbSide + viewClimbRight;
        return;
    }
    // Prone halves the climb however long the burst. Otherwise the factor follows the same curve
    // as the spread, shaped by viewKickIncrease.
    float d =
        m.prone ? 0.5f
        : bulletsJustFired > shotsBeforeRecoil
            ? std::pow(static_cast<float>(bulletsJustFired - shotsBeforeRecoil + 1), 1.2f / viewKickIncrease)
            : 1.2f;
    look->recoilY += d / 6 * u * 0.125f * viewClimbUp;
    look->recoilX += d * 0.5f * (s * 0.25f * viewClimbSide + viewClimbRight);
}

// Alternates between two sources on successive calls, and the time argument is ignored. The side
// changes even when nothing could be played.
void WeaponBehavior::PlayerAltAutoFireSources(double) {
    // The shot is played at once: the engine mixes one-shots from the frame they are asked for.
    AudioSource* s = curAutofireAsource ? autoFireAsource1.get() : autoFireAsource2.get();
    if (s && fireSnd) s->playOneShot(fireSnd, fireVol);
    curAutofireAsource = !curAutofireAsource;
}

}  // namespace gs
