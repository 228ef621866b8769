// Reload and ammunition: the counter, automatic and commanded reloads, their interruptions and
// the whole-magazine and shell-by-shell routine.
#include <algorithm>
#include <cmath>

#include "game/input/input_control.h"
#include "game/weapons/weapon_behavior.h"
#include "platform/anim/animator.h"
#include "platform/kit/ammo_counter.h"
#include "platform/kit/first_person_player.h"
#include "platform/kit/player_arsenal.h"
#include "platform/kit/player_motor.h"

namespace gs {

namespace {
// A time stamp from before the level began. At t = 5 the elapsed time reads 21, so the last-shell
// window in reloadFrame stays closed for any reloadLastTime up to 21.
constexpr float kNoReloadStep = -16;

// The model's reload plays over exactly `seconds`, however long the animation was made: its
// animator runs faster or slower until it leaves the reload state.
void playReload(Animator* a, float seconds) {
    if (!a || !a->isActiveAndEnabled()) return;
    a->setTrigger("Reload");
    const AnimatorControllerPtr& c = a->controllerAsset();
    int state = c ? c->findState(0, "Reload") : -1;
    // A 3 second animation over 1.5 seconds runs at speed 2. A missing state or a zero time leaves
    // the speed alone, which also avoids dividing by zero.
    if (state >= 0 && seconds > 0) a->speed = c->layers()[0].states[static_cast<std::size_t>(state)].length / seconds;
}
}  // namespace

// Runs interruptions before the automatic start, and returns after one, so a reload cannot be
// cancelled and restarted in the same frame.
void WeaponBehavior::reloadFrame() {
    const float t = now();
    // The pending trigger is tested as well as the current state; otherwise the speed would drop
    // back to 1 before the animator had even entered the reload.
    if (Animator* a = WeaponAnimatorComponent.get();
        a && a->speed != 1 && !a->isTriggerSet("Reload") && !a->getCurrentStateInfo(0).isName("Reload"))
        a->speed = 1;
    lastReload = t - reloadLastStartTime < reloadLastTime;
    if (!doReload || meleeActive) return;
    PlayerMotor* m = FPSWalkerComponent.get();
    InputControl* in = input();
    const bool fireHeld = in && in->fireHold;
    const bool hidden = m && m->hideWeapon;
    const bool sprintsAway =
        m && m->sprintActive && m->moving && !m->sprintReload && !fireHeld && !m->cancelSprint;
    // Holding fire breaks off a shell reload only after two full steps and a pause longer than
    // reloadTime. With one shell a step that means two shells. The 2LL makes the product 64-bit,
    // so a large bulletsToReload cannot overflow it.
    const bool firesThrough = fireHeld && shellByShell() && bulletsReloaded >= 2LL * bulletsToReload &&
                              t - reloadEndTime > reloadTime;
    if (hidden || sprintsAway || firesThrough) {
        interruptReload();
        return;
    }
    PlayerArsenal* ars = ArsenalComponent.get();
    // A reload in the first two seconds of a level would end at once; starting one every frame
    // until then only piles up the input layer's zoom-button routines.
    const bool levelSettled = engine().clock().timeSinceLevelLoad() > 2;
    if (levelSettled && bulletsLeft <= 0 && t - shootStartTime > fireRate &&
        (canShoot || (m && m->sprintReload)) && ammo > 0 && !reloading() && !(ars && ars->switching) &&
        !hidden && t - startTime > readyTimeAmt)
        startRoutine("Reload", Reload());
}

// Stops the routine and settles the ammunition. A shell reload keeps the shells already loaded and
// only forgets its progress; a whole magazine is either credited or left as it was.
void WeaponBehavior::interruptReload() {
    if (!reloading()) return;
    setReloading(false);
    stopRoutine("Reload");
    log("Update :/ doReload &&meleeActive ");
    if (shellByShell()) {
        bulletsReloaded = 0;
        reloadStartTime = reloadEndTime = reloadLastStartTime = kNoReloadStep;
    }
    cameraAnim("CamIdle", 1);
    // Most of the way through, a whole magazine counts as loaded.
    if (wholeMagazine() && now() - reloadStartTime > reloadTime / 2 && !sprintReloadState) {
        // With reloadTime 2, an interruption after more than 1 second lands here, unless
        // sprintReloadState is already set, as startCommandedReload leaves it.
        topUpMagazine();
        sprintReloadState = true;
    } else {
        if (AudioSource* o = otherfx.get()) o->clip = nullptr;
        if (wholeMagazine()) animTrigger(WeaponAnimatorComponent.get(), "Reload");
    }
}

// Moves rounds from the reserve without changing the total. For a clip of 30 holding 10, a reserve
// of 12 gives 22 and 0, and a reserve of 50 gives 30 and 30.
void WeaponBehavior::topUpMagazine() {
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    if (bulletsNeeded <= 0) return;
    if (ammo < bulletsNeeded) {
        bulletsLeft += ammo;
        ammo = 0;
    } else {
        ammo -= bulletsNeeded;
        bulletsLeft = bulletsPerClip;
    }
}

// Returns true once the routine has been started; Reload still makes its own checks and may end
// without loading anything.
bool WeaponBehavior::startCommandedReload(const char* line) {
    InputControl* in = input();
    if (reloading() || ammo <= 0 || !doReload || bulletsLeft >= bulletsPerClip ||
        now() - shootStartTime <= fireRate || (in && in->fireHold))
        return false;
    sprintReloadState = true;
    startRoutine("Reload", Reload());
    log(line);
    return true;
}

void WeaponBehavior::reloadCommand() {
    InputControl* in = input();
    if (in && in->reloadPress) startCommandedReload("Update :/ InputComponent.reloadPress");
}

bool WeaponBehavior::CheckForReload() {
    return startCommandedReload(" Update :/ CheckForReload");
}

// A whole magazine takes one pass: wait, then fill. Shell by shell, each pass loads one step and
// starts the next pass itself, until one finds the magazine full or the reserve empty.
Routine WeaponBehavior::Reload() {
    if (InputControl* in = input()) in->Reload();
    PlayerMotor* m = FPSWalkerComponent.get();
    if (meleeActive || (m && m->hideWeapon) || engine().clock().timeSinceLevelLoad() <= 2) co_return;
    if (m && m->sprintActive && std::max(std::abs(horizontal), std::abs(vertical)) > 0.75f &&
        !m->cancelSprint && !m->sprintReload)
        co_return;
    if (ammo <= 0) co_return;
    if (FirstPersonPlayer* p = PlayerComponent.get()) p->zoomed = false;
    if (wholeMagazine()) {
        if (AudioSource* o = otherfx.get(); o && reloadSnd) o->playOneShot(reloadSnd, 1);
        cameraAnim(PistolSprintAnim                           ? "CamReloadPistol"
                   : (weaponNumber >= 5 && weaponNumber <= 7) ? "CamReloadAK47"
                                                              : "CamReloadMP5",
                   1);
        playReload(WeaponAnimatorComponent.get(), reloadTime);
    }
    // Set only after every refusal above, so a refused reload does not leave the weapon marked as
    // reloading.
    setReloading(true);
    reloadStartTime = now();
    burstState = false;
    burstShotsFired = 0;
    // The first shell goes in without a wait, because bulletsReloaded is still 0; later passes
    // wait for reloadTime.
    if (wholeMagazine() || bulletsReloaded > 0) co_await seconds(reloadTime);

    bulletsNeeded = bulletsPerClip - bulletsLeft;
    if (wholeMagazine()) {
        setReloading(false);
        topUpMagazine();
        co_return;
    }
    // At least one shell a step: a step that loads none would start the next at once, for ever.
    const int perStep = std::max(1, bulletsToReload);
    int n = std::min(bulletsNeeded, perStep);
    if (n > 0) {
        if (ammo < n) {
            bulletsLeft += ammo;
            ammo = 0;
        } else {
            bulletsLeft += n;
            ammo -= n;
            bulletsReloaded += perStep;
        }
    }
    // bulletsNeeded was taken before this step, so only a pass that finds the magazine already
    // full stops here. With 6 of 8 loaded, one shell a step and rounds to spare, two passes load
    // and the third ends here.
    if (bulletsNeeded <= 0) {
        setReloading(false);
        bulletsReloaded = 0;
        co_return;
    }
    // Started before the branch below, so that on the last shell the trigger and the reloading
    // flag are cleared after this call and not before it.
    startRoutine("Reload", Reload());
    log(" reload :/ CheckForReload");
    playReload(WeaponAnimatorComponent.get(), reloadTime);
    cameraAnim("CamReloadSingle", 1);
    const bool prone = m && m->prone;
    AudioSource* o = otherfx.get();
    // Needing 2 with a step of 1 and rounds left means more to come. Needing 1, or an empty
    // reserve, makes this the last shell.
    if (perStep < bulletsNeeded && ammo > 0) {
        if (o) o->clip = reloadSnd;
        if (!prone) animTrigger(PlayerModelAnim.get(), "ReloadSingle");
    } else {
        if (o) o->clip = reloadLastSnd;
        // The last shell is in: the gun comes back up now, not after another reload's worth.
        if (Animator* a = WeaponAnimatorComponent.get()) a->resetTrigger("Reload");
        animTrigger(WeaponAnimatorComponent.get(), "Neutral");
        if (!prone) animTrigger(PlayerModelAnim.get(), "ReloadLast");
        if (tpUseShotgunAnims) animTrigger(tpShotgunAnim.get(), "Pump");
        // Opens the window in which reloadFrame reports lastReload.
        reloadLastStartTime = now();
        setReloading(false);
    }
    if (o && o->clip) {
        float scale = engine().clock().timeScale;
        // The pitch follows the time scale, so at half speed it falls between 0.475 and 0.5.
        o->pitch = engine().effectsRandom().range(0.95f * scale, scale);
        o->playOneShot(o->clip, 1);
    }
    reloadEndTime = now();
}

void WeaponBehavior::ammoCounterFrame() {
    // The ammunition counter shows the current weapon's counts every frame.
    if (AmmoCounter* counter = AmmoCounterComponent.get()) {
        counter->setCounts(bulletsLeft, ammo);
        // Melee weapons and empty hands leave the magazine display as it was.
        if (!isMelee() && !unarmed) counter->showMagazines = doReload;
    }
}

}  // namespace gs
