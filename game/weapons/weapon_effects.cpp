// Firing effects: the muzzle flash and its fade, muzzle and barrel smoke, tracers, shells and
// the laser beam.
#include <cmath>

#include "game/input/input_control.h"
#include "game/state/game_manager.h"
#include "game/weapons/weapon_behavior.h"
#include "platform/kit/aim_pivot.h"
#include "platform/kit/camera_rig.h"
#include "platform/kit/first_person_player.h"
#include "platform/kit/impact_fx.h"
#include "platform/kit/look_controller.h"
#include "platform/kit/player_arsenal.h"
#include "platform/kit/player_motor.h"
#include "platform/kit/pooled_spawner.h"
#include "platform/kit/shell_casing.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace gs {

namespace {
// The emission rate is taken as a particle count for this one call, rounded to a whole number, so
// a caller that puffs once a frame emits that many per frame.
void emitPuff(ParticleSystem& ps) {
    ps.emit(static_cast<int>(roundHalfEven(ps.emissionRate())));
}
void tint(ParticleSystem& ps, Color c) {
    if (ps.material) ps.material->setColor("_TintColor", c);
}
}  // namespace

// Pushes out from the camera by smokeForward, then along the weapon's own look direction by
// offset.z. With sides false, x and y are dropped, which keeps the point centred on the view for
// zoomed aim. Without a camera the weapon's own position stands in.
Vec3 WeaponBehavior::offsetFrame(Vec3 offset, bool sides) const {
    Transform* cam = cameraTransform();
    if (!cam) return transform().position();
    Vec3 p = cam->position() + cam->forward() * smokeForward + weaponLookDirection * offset.z;
    if (sides) p += cam->right() * offset.x + cam->up() * offset.y;
    return p;
}

// Picks the flash renderer for the current view, then fades what MuzzFlash lit. The choice comes
// before the early return, so it stays right even while the player is unarmed or dead.
void WeaponBehavior::effectsFrame() {
    const bool tp = thirdPerson();
    if (tp) {
        muzzleRendererComponent = TPmuzzleRenderer.get();
        if (MeshRenderer* fp = FPmuzzleRenderer.get()) fp->setEnabled(false);
    } else {
        muzzleRendererComponent = FPmuzzleRenderer.get();
    }
    FirstPersonPlayer* player = PlayerComponent.get();
    if (unarmed || !player || player->hitPoints <= 0) return;
    const float dt = engine().clock().deltaTime;
    MeshRenderer* flash = muzzleRendererComponent.get();
    if (muzzleFlash && flash && flash->enabled()) {
        if (muzzleFlashColor.a > 0) {
            // Alpha falls linearly and stops at exactly 0, which the test below relies on to
            // switch the renderer off. From 0.5 with a reduction of 2 the flash lasts 0.25
            // seconds.
            muzzleFlashColor.a = std::max(0.0f, muzzleFlashColor.a - muzzleFlashReduction * dt);
            flash->sharedMaterial()->setColor("_TintColor", muzzleFlashColor);
        }
        if (muzzleFlashColor.a <= 0) flash->setEnabled(false);
    }
    if (Light* light = muzzleLightComponent.get()) {
        if (tp) {
            light->setEnabled(false);
            light->intensity = 0;
        } else if (light->enabled()) {
            // The light holds full strength until muzzleLightDelay has passed since the shot, and
            // only then starts to fall.
            if (light->intensity > 0 && now() - shootStartTime > muzzleLightDelay)
                light->intensity = std::max(0.0f, light->intensity - muzzleLightReduction * dt);
            if (light->intensity <= 0) light->setEnabled(false);
        }
    }
}

// Started by Fire for each shot that is not a melee one. In third person it first waits for
// muzzActive; a reload or a change to first person also ends that wait.
Routine WeaponBehavior::MuzzFlash() {
    if (!muzzleFlash) co_return;
    while (!muzzActive && thirdPerson() && !reloading()) co_await nextFrame();
    PlayerMotor* m = FPSWalkerComponent.get();
    const bool underwater = m && m->holdingBreath;
    const bool tp = thirdPerson();
    if (!underwater && !GameManager::Instance().isBulletFired) {
        if (ParticleSystem* smoke = muzzleSmokeParticles.get(); useMuzzleSmoke && smoke) {
            muzzleSmokeColor.a = muzzleSmokeAlpha;
            tint(*smoke, muzzleSmokeColor);
            // Third person uses the smoke anchor if there is one. Otherwise the camera offset
            // applies, without its sideways and upward parts when zoomed.
            Vec3 at = tp && thirdPersonSmokePos ? thirdPersonSmokePos->transform().position()
                      : zoomed()                ? offsetFrame(muzzleSmokeOffset, false)
                                                : offsetFrame(muzzleSmokeOffset, true);
            smoke->transform().setPosition(at);
            emitPuff(*smoke);
        }
    }
    // barrelSmokeActive keeps a second BarrelSmoke from starting while one runs. bulletsJustFired
    // falls back to 0 after a pause in firing, so it takes a sustained run of shots to get here.
    if (barrelSmokeParticles && bulletsJustFired >= barrelSmokeShots && !barrelSmokeActive) {
        barrelSmokeActive = true;
        startRoutine("BarrelSmoke", BarrelSmoke());
    }
    Color c{1, 1, 1, 1};
    if (underwater)
        if (PlayerArsenal* ars = ArsenalComponent.get()) c = ars->underwaterFlashColor;
    // Replaces the alpha of either colour, the underwater one included. This is the level from
    // which effectsFrame fades.
    c.a = engine().effectsRandom().range(0.4f, 0.5f);
    muzzleFlashColor = c;
    MeshRenderer* flash = muzzleRendererComponent ? muzzleRendererComponent.get() : FPmuzzleRenderer.get();
    Random& rnd = engine().effectsRandom();
    if (flash) {
        flash->sharedMaterial()->setColor("_TintColor", muzzleFlashColor);
        flash->setEnabled(true);
        float spin = rnd.range(0.0f, 360.0f);
        Transform& ft = flash->transform();
        // Third person adds the spin to the renderer's present rotation, while first person sets
        // the rotation of muzzleFlash outright, so turns do not build up there.
        if (tp) {
            ft.setLocalRotation(ft.localRotation() * angleAxis(spin, vec3::forward));
        } else {
            muzzleFlash->transform().setLocalRotation(angleAxis(spin, vec3::forward));
            // No two flashes the same size: a round's burn varies.
            muzzleFlash->transform().setLocalScale(muzzleFlashScale * rnd.range(0.75f, 1.3f));
        }
    }
    // The shot lights its surroundings for a moment; the per-frame fade puts it out.
    if (Light* light = muzzleLightComponent.get(); light && !tp && muzzleLightPeak > 0) {
        // Varies the light by 15 percent either way: a peak of 2 gives 1.7 to 2.3.
        light->intensity = muzzleLightPeak * rnd.range(0.85f, 1.15f);
        light->setEnabled(true);
    }
}

Routine WeaponBehavior::BarrelSmoke() {
    while (!muzzActive && thirdPerson()) co_await nextFrame();
    // Taken before the wait below, so those 0.45 seconds count against barrelSmokeDuration. A
    // duration of 2 leaves about 1.55 seconds of smoke, and one of 0.45 or less leaves none.
    const float started = now();
    co_await seconds(0.45);
    while (now() - started < barrelSmokeDuration) {
        PlayerMotor* m = FPSWalkerComponent.get();
        PlayerArsenal* ars = ArsenalComponent.get();
        // A melee attack, a sprint or an offhand throw ends the smoke for good instead of pausing
        // it.
        if (!(now() - lastMeleeTime > meleeAttackTime && !(m && m->sprintActive) &&
              !(ars && ars->offhandThrow)))
            break;
        InputControl* in = input();
        // While the trigger is held and the last shot is at most 0.1 seconds old, no smoke is
        // emitted, yet the duration keeps running.
        if (in && in->fireHold && !reloading() && now() - shootStartTime <= 0.1f) {
            co_await nextFrame();
            continue;
        }
        ParticleSystem* smoke = barrelSmokeParticles.get();
        if (smoke) {
            AimPivot* pivot = WeaponPivotComponent.get();
            Vec3 at = thirdPerson() && thirdPersonSmokePos ? thirdPersonSmokePos->transform().position()
                      : zoomed() && !(pivot && pivot->deadZoneZooming) ? offsetFrame(barrelSmokeOffset, false)
                                                                       : offsetFrame(barrelSmokeOffset, true);
            smoke->transform().setPosition(at);
            // Skips the puff while time is stopped, as particles would otherwise pile up in one
            // spot frame after frame.
            if (engine().clock().timeScale > 0) emitPuff(*smoke);
        }
        co_await nextFrame();
    }
    // Both the timeout and the break end up here. If the flag stayed set, MuzzFlash could not
    // start barrel smoke again.
    barrelSmokeActive = false;
}

Routine WeaponBehavior::EmitTracers(Vec3 tracerDirection) {
    while (!muzzActive && thirdPerson() && !reloading()) co_await nextFrame();
    ImpactFx* fx = ImpactFxComponent.get();
    if (!fx) co_return;
    if (thirdPerson() && thirdPersonSmokePos) {
        fx->bulletTracers(lookDirection + tracerDirection, thirdPersonSmokePos->transform().position(),
                          tracerDistTp, 0, true);
    } else {
        Transform* cam = cameraTransform();
        tracerOrigin = offsetFrame(tracerOffset, true);
        // Takes back the sideways part that offsetFrame has just added, so a zoomed tracer starts
        // on the centre line but keeps its height offset.
        if (zoomed() && cam) tracerOrigin -= cam->right() * tracerOffset.x;
        fx->bulletTracers(weaponLookDirection + tracerDirection, tracerOrigin, tracerDist, tracerSwimDist,
                          true);
    }
}

Routine WeaponBehavior::SpawnShell() {
    while (!muzzActive && thirdPerson() && !reloading()) co_await nextFrame();
    if (shellEjectDelay > 0) co_await seconds(shellEjectDelay);
    // The view is read after the waits, so a shell follows the view in force when it is ejected,
    // not when the shot was fired.
    const bool tp = thirdPerson();
    AimPivot* pivot = WeaponPivotComponent.get();
    GameObject* at = tp ? shellEjectPositionTP.get()
                     : zoomed() && !(pivot && pivot->deadZoneZooming) && shellEjectPositionZoom
                         ? shellEjectPositionZoom.get()
                         : shellEjectPosition.get();
    shellEjectPos = at;
    PooledSpawner* pool = objectPool();
    if (!at || !pool) co_return;
    GameObject* s = pool->spawn(shellRBPoolIndex, at->transform().position(), at->transform().rotation());
    if (!s) co_return;
    shell = s;
    // Third person resizes by the shell's own scale: an x of 4 shrinks to 2.6, while an x of 2
    // grows to 3.
    if (tp)
        s->transform().setLocalScale(shellScale * (shellScale.x > 3 ? 0.65f : 1.5f));
    else
        s->transform().setLocalScale(shellScale);
    auto* casing = s->get<ShellCasing>();
    Rigidbody* body = s->get<Rigidbody>();
    if (casing) {
        // The shell comes from a pool, so routines left from an earlier use are stopped before its
        // fields are filled in again.
        casing->stopAllRoutines();
        casing->playerObj = playerObj.get();
        LookController* look = MouseLookComponent.get();
        casing->dzAiming = look && look->dzAiming;
        if (GameObject* p = playerObj.get()) casing->playerRigidbody = p->get<Rigidbody>();
        casing->weapon = this;
        casing->rigidbody = body;
        casing->playerController = PlayerComponent.get();
        casing->gunObj = weaponMesh.get();
        casing->poolIndex = shellRBPoolIndex;
    }
    // The shell is inactive while it changes parents. It ends up beside the first-person eject
    // point, under the same parent, or at the root if there is no such point.
    s->setActive(false);
    s->setParent(nullptr);
    if (GameObject* base = shellEjectPosition.get()) s->setParent(base->parent());
    s->setActive(true);
    Random& rnd = engine().effectsRandom();
    // Random share on top of a fixed part: sideways 0.7 to 1.1 of shellSide, up 0.6 to 1.1 of
    // shellUp, forward 0.4 to 0.6 of shellForward.
    shellEjectDirection = {0.7f * shellSide + 0.4f * shellSide * rnd.value(),
                           0.6f * shellUp + 0.5f * shellUp * rnd.value(),
                           0.4f * shellForward + 0.2f * shellForward * rnd.value()};
    if (body) {
        // A pooled body may still carry motion from its last flight, which would add to the new
        // impulse.
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
        body->maxAngularVelocity = 1000;
        Vec3 impulse =
            tp ? at->transform().transformDirection(shellEjectDirection) * (shellScale.x < 3 ? 1.5f : 1.0f)
               : transform().transformDirection(shellEjectDirection);
        body->addForce(impulse * shellForce, ForceMode::Impulse);
    }
    // Comes last, once the fields, parent and impulse are in place.
    if (casing) casing->InitializeShell();
}

// Redraws the beam for one frame and counts lasertime down itself, so it has to be called every
// frame while the laser is on.
void WeaponBehavior::laserBeam() {
    if (!isLaserGun || lasertime <= 0) return;
    Transform* cam = cameraTransform();
    PhysicsWorld* world = engine().service<PhysicsWorld>();
    if (!cam) return;
    Vec3 from = cam->position() + transform().forward() * 0.3f;
    // A sum of two directions, so its length is not 1. That is why the end point above a miss is
    // computed from the normalized form.
    Vec3 dir = weaponLookDirection + direction;
    Vec3 end = from + normalized(dir) * range;  // a miss draws the beam out to the weapon's range
    if (world)
        if (auto hit = world->raycast(from, dir, range, bulletMask)) end = hit->point;
    lasertime -= engine().clock().deltaTime;
    if (LineRenderer* beam = lineRenderer.get()) {
        beam->setPositionCount(2);
        beam->setPosition(0, LaserStartPoint ? LaserStartPoint->transform().position() : from);
        beam->setPosition(1, end);
    }
    if (GameObject* orb = PowerOrb.get()) orb->setActive(true);
    // On the frame that uses up the time, the orb switched on just above goes off again along with
    // the beam.
    if (lasertime <= 0) {
        if (GameObject* orb = PowerOrb.get()) orb->setActive(false);
        if (LineRenderer* beam = lineRenderer.get()) beam->setEnabled(false);
    }
}

}  // namespace gs
