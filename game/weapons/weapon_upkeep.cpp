// Weapon model upkeep: the look ray and shot origin, third-person shrinking, shading, angle
// smoothing, roll, the flashlight, and the work done after all updates.
#include <algorithm>

#include "game/input/input_control.h"
#include "game/weapons/cam_and_weap_anims.h"
#include "game/weapons/ironsights.h"
#include "game/weapons/weapon_behavior.h"
#include "platform/kit/aim_pivot.h"
#include "platform/kit/first_person_player.h"
#include "platform/kit/player_motor.h"
#include "platform/kit/third_person_body.h"
#include "platform/physics/physics_world.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

namespace gs {

namespace {
// t is not clamped here; the callers pass a step already capped at 1.
Color lerpColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void WeaponBehavior::upkeepFrame() {
    const FrameClock& c = engine().clock();
    Transform* cam = cameraTransform();
    if (cam) {
        Transform* parent = transform().parent();
        // The parent gives the aim because this transform's own rotation carries the smoothed gun
        // angles written further down, which would otherwise swing the look ray.
        Vec3 fwd = parent ? parent->forward() : transform().forward();
        weaponRay = {cam->position(), fwd};
        Vec3 to = weaponRay.at(20) - cam->position();
        weaponLookDirection = length(to) < 0.00001f ? Vec3(0) : normalized(to);
    }

    GameObject* mesh = weaponMesh.get();
    if (thirdPerson()) {
        // The mesh is shrunk only on the frame the view changes; thirdpersonState remembers that,
        // so the way back restores the scale once.
        if (!thirdpersonState && mesh) mesh->transform().setLocalScale(Vec3(0.001f));
        thirdpersonState = true;
        readyTimeAmt = 0.2f * readyTime;
    } else if (thirdpersonState) {
        if (mesh) mesh->transform().setLocalScale(initialWeaponMeshScale);
        thirdpersonState = false;
    }

    // Share of the colour gap closed this frame: 0.02 s gives 0.1, and from 0.2 s on the cap of 1
    // lands exactly on the target.
    const float shadeStep = std::min(1.0f, 5 * c.smoothDeltaTime);
    GameObject* sun = sunLightObj.get();
    if (shadeWeapon && sun) {
        // At most one linecast per updateInterval; in between, shaded keeps its last result while
        // the colour goes on fading. Manual mode moves litPos but leaves shaded alone.
        if (now() - lastUpdate > updateInterval && cam) {
            lastUpdate = now();
            litPos = cam->position() - cam->up() * 0.25f;
            if (!manualShadingMode)
                if (auto* world = engine().service<PhysicsWorld>())
                    shaded = world->linecast(litPos, sun->transform().position(), bulletMask).has_value();
        }
    } else if (!shadeWeapon) {
        shaded = false;
    }
    if (shadeWeapon && shaded) {
        // Red alone decides whether there is darkening left to do.
        if (smoothedColor.r > shadeColor.r) smoothedColor = lerpColor(smoothedColor, shadeColor, shadeStep);
    } else {
        smoothedColor = lerpColor(smoothedColor, Color{1, 1, 1, 1}, shadeStep);
    }
    if (shadeWeapon || !shaded)
        for (auto& m : materialList)
            if (m) m->setColor("_Color", smoothedColor);

    // An explicit shot origin wins; otherwise the point lies shotOriginDist behind the muzzle
    // flash along its forward axis. With neither, origin keeps its previous value.
    if (GameObject* so = shotOrigin.get())
        origin = so->transform().position();
    else if (GameObject* muzzle = muzzleFlash.get())
        origin = muzzle->transform().position() - muzzle->transform().forward() * shotOriginDist;

    if (!unarmed && c.smoothDeltaTime > 0) {
        AimPivot* pivot = WeaponPivotComponent.get();
        Vec3 target = gunAnglesTarget;
        if (pivot) target.y += pivot->animOffset.y;
        for (int i = 0; i < 3; ++i) {
            float diff = deltaAngle(gunAngles[i], target[i]);
            // The goal is the current angle plus the shortest difference, so the damping takes the
            // short way round: from 350 to 10 the goal is 370, a turn of 20 and not of -340.
            float goal = gunAngles[i] + diff;
            gunAngles[i] = smoothDamp(gunAngles[i], goal, gunAngleVel[i], 0.14f, c.deltaTime);
        }
        transform().setLocalEulerAngles(gunAngles);
    }

    if (useLight) {
        if (Light* s = spot.get()) {
            if (!thirdPerson() || zoomed()) {
                if (cam) s->transform().setPosition(cam->position());
                Quat q = lightBaseObj ? lightBaseObj->transform().rotation()
                                      : (cam ? cam->rotation() : identityQuat());
                // Multiplied on the right, the half turn is about the light's own up axis.
                if (flipLightFacing) q = q * angleAxis(180, vec3::up);
                s->transform().setRotation(q);
            } else if (ThirdPersonBody* body = PlayerCharacterComponent.get()) {
                Transform& b = body->transform();
                s->transform().setPosition(b.position() - b.forward() * 1.2f + b.up() * 0.5f +
                                           b.right() * 0.5f);
                s->transform().setRotation(b.rotation());
            }
        }
        InputControl* in = input();
        // With useZoomSwitch the zoom press works the light too. The cone, spot and point lights
        // are set from lightOn, so they switch together.
        if (in && (in->flashlightPress || (useZoomSwitch && in->zoomPress))) {
            if (AudioSource* o = otherfx.get(); o && noammoSnd) o->playOneShot(noammoSnd, 1);
            lightOn = !lightOn;
            if (MeshRenderer* cone = lightConeMesh.get()) cone->setEnabled(lightOn);
            if (Light* s = spot.get()) s->setEnabled(lightOn);
            if (Light* p = point.get()) p->setEnabled(lightOn);
        }
    }
}

void WeaponBehavior::lateUpdate() {
    if (!wired_) return;
    ammoCounterFrame();
    // The level is won: every weapon tops up once.
    if (FirstPersonPlayer::levelCompleteReload && !OneTime) {
        OneTime = true;
        startRoutine("Reload", Reload());
    }
    const FrameClock& c = engine().clock();
    // A paused frame stops here, since the smoothing below needs a positive time step; the ammo
    // counter and the level-complete reload have already run.
    if (c.timeScale <= 0 || c.deltaTime <= 0 || c.smoothDeltaTime <= 0) return;
    laserBeam();
    lateUpkeep();
}

void WeaponBehavior::lateUpkeep() {
    const FrameClock& c = engine().clock();
    const float sdt = c.smoothDeltaTime;
    const bool backstab = PlayerComponent && PlayerComponent->backstabPossible;
    float target = 0;
    // For fireRate seconds after a shot the target stays 0, so the gun levels out. After that a
    // possible backstab takes precedence over the block roll.
    if (now() - shootStartTime >= fireRate) {
        if (zoomIsBlock && zoomed())
            target = backstab ? backstabRoll : blockRoll;
        else
            target = backstab ? backstabRoll : 0;
    }
    weapRollAmt = target;
    weapRollAmtSmoothed = smoothDampAngle(weapRollAmtSmoothed, weapRollAmt, rollAngleVel, 0.1f, c.deltaTime);
    float strafe = FPSWalkerComponent ? FPSWalkerComponent->inputX : 0;
    strafeSmoothed += (strafe - strafeSmoothed) * std::min(1.0f, 7 * sdt);

    GameObject* mesh = weaponMesh.get();
    if (!mesh) return;
    Ironsights* iron = IronsightsComponent.get();
    AimPivot* pivot = WeaponPivotComponent.get();
    CamAndWeapAnims* anims = CamAndWeapAnimsComponent.get();
    rollRot = initialRollAngle + weapRollAmtSmoothed + (iron ? iron->side * rollSwayAmt : 0) +
              (pivot ? pivot->animOffset.z : 0) - strafeSmoothed * strafeRoll -
              (anims && iron ? anims->weapAngleAnim.z * iron->weapAngleBobAmt.z : 0);
    // Only the gap between wanted and present roll is applied, so the turn does not build up over
    // frames: wanted 5 with the mesh at 355 gives -350, wrapped to 10.
    rollNeutralAngle = wrapAngle(rollRot - mesh->transform().localEulerAngles().z);

    // Rolling about a point away from the mesh's own origin also shifts its position, so while
    // aiming the mesh creeps back at 0.05 units per second.
    if (zoomed() && !zoomIsBlock)
        mesh->transform().setLocalPosition(
            moveTowards(mesh->transform().localPosition(), weaponMeshInitalPos, 0.05f * sdt));
    // Turning about the muzzle keeps the muzzle itself in place; shotOrigin stands in when there
    // is no flash object.
    GameObject* about = muzzleFlash ? muzzleFlash.get() : shotOrigin.get();
    if (about && std::abs(rollNeutralAngle) > 0.0001f)
        mesh->transform().rotateAround(about->transform().position(), mesh->transform().forward(),
                                       rollNeutralAngle);
}

}  // namespace gs
