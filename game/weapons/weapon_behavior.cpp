/*
 * Registers the weapon's fields, links the weapon to the player around it and prepares its
 * ammunition, sounds and effects. awake() applies stored upgrades, start() then makes the links
 * and derives the starting values, and InitializeWeapon() renews the links and readies the weapon
 * while the arsenal is switching. Both of the latter run wire() before takeAudioSources(), which
 * needs the weapon holder found there. Links may be empty, so the small helpers test them and
 * return a neutral answer. The reload flag lives on the player's aim object, with a local copy for
 * a weapon that has none.
 */
#include "game/weapons/weapon_behavior.h"

#include <algorithm>

#include "game/input/input_control.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "game/weapons/cam_and_weap_anims.h"
#include "game/weapons/ironsights.h"
#include "game/weapons/reflected_fields.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/kit/aim_pivot.h"
#include "platform/kit/ammo_counter.h"
#include "platform/kit/camera_rig.h"
#include "platform/kit/first_person_player.h"
#include "platform/kit/impact_fx.h"
#include "platform/kit/look_controller.h"
#include "platform/kit/player_arsenal.h"
#include "platform/kit/player_motor.h"
#include "platform/kit/pooled_spawner.h"
#include "platform/kit/third_person_body.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/store/settings_store.h"
#include "platform/ui/slider.h"

namespace gs {

// The strings are the names by which findField() and similar look-ups reach a member, so they must
// keep their exact spelling, odd ones included, even if the C++ member is renamed.
void WeaponBehavior::reflect(Reflect<WeaponBehavior>& r) {
    r.field<bool>("haveWeapon", &WeaponBehavior::haveWeapon);
    r.field<bool>("cycleSelect", &WeaponBehavior::cycleSelect);
    r.field<bool>("droppable", &WeaponBehavior::droppable);
    r.field<bool>("addsToTotalWeaps", &WeaponBehavior::addsToTotalWeaps);
    r.field<int>("weaponNumber", &WeaponBehavior::weaponNumber);
    // A value set here beforehand is kept: wire() fills this link only when it is empty.
    // InputComponent, by contrast, is replaced whenever a player is found.
    r.field("_InputControl", &WeaponBehavior::_InputControl);
    r.field("lineRenderer", &WeaponBehavior::lineRenderer);
    r.field("LaserStartPoint", &WeaponBehavior::LaserStartPoint);
    r.field("PowerOrb", &WeaponBehavior::PowerOrb);
    r.field("lasertime", &WeaponBehavior::lasertime);
    r.field("isLaserGun", &WeaponBehavior::isLaserGun);
    r.field("PlayerModelAnim", &WeaponBehavior::PlayerModelAnim);
    r.field("tpPistolAnim", &WeaponBehavior::tpPistolAnim);
    r.field("tpShotgunAnim", &WeaponBehavior::tpShotgunAnim);
    r.field("tpBowAnim", &WeaponBehavior::tpBowAnim);
    r.field("playerObj", &WeaponBehavior::playerObj);
    r.field("weaponObj", &WeaponBehavior::weaponObj);
    r.field("AmmoCounterComponent", &WeaponBehavior::AmmoCounterComponent);
    r.field("myTransform", &WeaponBehavior::myTransform);
    r.field("mainCamTransform", &WeaponBehavior::mainCamTransform);
    r.field("FPSWalkerComponent", &WeaponBehavior::FPSWalkerComponent);
    r.field("ArsenalComponent", &WeaponBehavior::ArsenalComponent);
    r.field("IronsightsComponent", &WeaponBehavior::IronsightsComponent);
    r.field("PlayerComponent", &WeaponBehavior::PlayerComponent);
    r.field("InputComponent", &WeaponBehavior::InputComponent);
    r.field("MouseLookComponent", &WeaponBehavior::MouseLookComponent);
    r.field("ImpactFxComponent", &WeaponBehavior::ImpactFxComponent);
    r.field("CameraControlComponent", &WeaponBehavior::CameraControlComponent);
    r.field("WeaponPivotComponent", &WeaponBehavior::WeaponPivotComponent);
    r.field("CamAndWeapAnimsComponent", &WeaponBehavior::CamAndWeapAnimsComponent);
    r.field("PlayerCharacterComponent", &WeaponBehavior::PlayerCharacterComponent);
    r.field("weaponMesh", &WeaponBehavior::weaponMesh);
    // start() overwrites this scale and the position below from the mesh's local transform, so
    // registered values last only while weaponMesh is empty.
    r.field("initialWeaponMeshScale", &WeaponBehavior::initialWeaponMeshScale);
    r.field("weaponMeshInitalPos", &WeaponBehavior::weaponMeshInitalPos);
    r.field("thirdpersonState", &WeaponBehavior::thirdpersonState);
    r.field("AnimatorComponent", &WeaponBehavior::AnimatorComponent);
    r.field("WeaponAnimatorComponent", &WeaponBehavior::WeaponAnimatorComponent);
    r.field("CameraAnimatorComponent", &WeaponBehavior::CameraAnimatorComponent);
    // Held to 0..maxAmmo by start(), apart from bulletsLeft, which has its own limit of
    // bulletsPerClip. An unarmed weapon skips both limits.
    r.field("ammo", &WeaponBehavior::ammo);
    r.field("bulletsLeft", &WeaponBehavior::bulletsLeft);
    r.field("bulletsPerClip", &WeaponBehavior::bulletsPerClip);
    r.field("bulletsToReload", &WeaponBehavior::bulletsToReload);
    r.field("maxAmmo", &WeaponBehavior::maxAmmo);
    r.field("damage", &WeaponBehavior::damage);
    r.field("damageAmt", &WeaponBehavior::damageAmt);
    r.field("force", &WeaponBehavior::force);
    // An unlocked range upgrade replaces this value in awake().
    r.field("range", &WeaponBehavior::range);
    r.field("rangeAmt", &WeaponBehavior::rangeAmt);
    r.field("fireRate", &WeaponBehavior::fireRate);
    r.field("projectileCount", &WeaponBehavior::projectileCount);
    r.field("hitCount", &WeaponBehavior::hitCount);
    r.field("projectilePoolIndex", &WeaponBehavior::projectilePoolIndex);
    r.field("projSpawnForward", &WeaponBehavior::projSpawnForward);
    r.field("projectile", &WeaponBehavior::projectile);
    r.field("projBody", &WeaponBehavior::projBody);
    r.field("projectileForce", &WeaponBehavior::projectileForce);
    r.field("pullProjectileForce", &WeaponBehavior::pullProjectileForce);
    r.field("minimumProjForce", &WeaponBehavior::minimumProjForce);
    r.field("projectileForceAmt", &WeaponBehavior::projectileForceAmt);
    r.field("projRotUp", &WeaponBehavior::projRotUp);
    r.field("projRotSide", &WeaponBehavior::projRotSide);
    r.field("fireOnRelease", &WeaponBehavior::fireOnRelease);
    r.field("fireOnReleaseState", &WeaponBehavior::fireOnReleaseState);
    r.field("doReleaseFire", &WeaponBehavior::doReleaseFire);
    r.field("pullAnimState", &WeaponBehavior::pullAnimState);
    r.field("releaseAnimState", &WeaponBehavior::releaseAnimState);
    r.field("doCamReleaseAnim1", &WeaponBehavior::doCamReleaseAnim1);
    r.field("doCamReleaseAnim2", &WeaponBehavior::doCamReleaseAnim2);
    r.field("doCamPullAnim1", &WeaponBehavior::doCamPullAnim1);
    r.field("doCamPullAnim2", &WeaponBehavior::doCamPullAnim2);
    r.field("CamReleaseAnim1speed", &WeaponBehavior::CamReleaseAnim1speed);
    r.field("CamReleaseAnim2speed", &WeaponBehavior::CamReleaseAnim2speed);
    r.field("CamPullAnim1speed", &WeaponBehavior::CamPullAnim1speed);
    r.field("CamPullAnim2speed", &WeaponBehavior::CamPullAnim2speed);
    r.field("useWeaponKick", &WeaponBehavior::useWeaponKick);
    r.field("pullTime", &WeaponBehavior::pullTime);
    r.field("releaseTime", &WeaponBehavior::releaseTime);
    r.field("pullTimer", &WeaponBehavior::pullTimer);
    r.field("releaseTimer", &WeaponBehavior::releaseTimer);
    r.field("maxHoldTime", &WeaponBehavior::maxHoldTime);
    r.field("fireHoldTimer", &WeaponBehavior::fireHoldTimer);
    r.field("fireHoldMult", &WeaponBehavior::fireHoldMult);
    r.field("pullBackAmt", &WeaponBehavior::pullBackAmt);
    r.field("fuseTime", &WeaponBehavior::fuseTime);
    r.field("fireModeSelectable", &WeaponBehavior::fireModeSelectable);
    r.field("fireModeState", &WeaponBehavior::fireModeState);
    r.field("semiAuto", &WeaponBehavior::semiAuto);
    r.field("burstFire", &WeaponBehavior::burstFire);
    r.field("semiState", &WeaponBehavior::semiState);
    r.field("burstAndAuto", &WeaponBehavior::burstAndAuto);
    r.field("burstShots", &WeaponBehavior::burstShots);
    r.field("burstState", &WeaponBehavior::burstState);
    r.field("burstHold", &WeaponBehavior::burstHold);
    r.field("burstShotsFired", &WeaponBehavior::burstShotsFired);
    // start() copies this to initialSilentShots; a stored silencer unlock then turns both on.
    r.field("silentShots", &WeaponBehavior::silentShots);
    r.field("initialSilentShots", &WeaponBehavior::initialSilentShots);
    r.field("fireableUnderwater", &WeaponBehavior::fireableUnderwater);
    r.field("waterFireState", &WeaponBehavior::waterFireState);
    r.field("unarmed", &WeaponBehavior::unarmed);
    r.field("doReload", &WeaponBehavior::doReload);
    // Keeps InitializeWeapon() from hiding the weapon when ammo is 0, as doReload also does.
    r.field("nonReloadWeapon", &WeaponBehavior::nonReloadWeapon);
    r.field("swingSide", &WeaponBehavior::swingSide);
    r.field("shootStartTime", &WeaponBehavior::shootStartTime);
    r.field("meleeSwingDelay", &WeaponBehavior::meleeSwingDelay);
    r.field("tpMeleeSwingDelay", &WeaponBehavior::tpMeleeSwingDelay);
    r.field("offhandMeleeAttack", &WeaponBehavior::offhandMeleeAttack);
    r.field("meleeAttackTime", &WeaponBehavior::meleeAttackTime);
    r.field("offhandMeleeDelay", &WeaponBehavior::offhandMeleeDelay);
    r.field("offhandMeleeRange", &WeaponBehavior::offhandMeleeRange);
    r.field("offhandMeleeDamage", &WeaponBehavior::offhandMeleeDamage);
    r.field("allowDownwardMelee", &WeaponBehavior::allowDownwardMelee);
    r.field("meleeIfNoAmmo", &WeaponBehavior::meleeIfNoAmmo);
    r.field("lastMeleeTime", &WeaponBehavior::lastMeleeTime);
    r.field("meleeBlendState", &WeaponBehavior::meleeBlendState);
    r.field("meleeActive", &WeaponBehavior::meleeActive);
    r.field("showAimingCrosshair", &WeaponBehavior::showAimingCrosshair);
    r.field("showZoomedCrosshair", &WeaponBehavior::showZoomedCrosshair);
    r.field("verticalDZUpper", &WeaponBehavior::verticalDZUpper);
    r.field("verticalDZLower", &WeaponBehavior::verticalDZLower);
    r.field("horizontalDZ", &WeaponBehavior::horizontalDZ);
    r.field("canZoom", &WeaponBehavior::canZoom);
    r.field("zoomIsBlock", &WeaponBehavior::zoomIsBlock);
    r.field("canJumpZoom", &WeaponBehavior::canJumpZoom);
    r.field("hitCancelsBlock", &WeaponBehavior::hitCancelsBlock);
    r.field("slomoBackstab", &WeaponBehavior::slomoBackstab);
    r.field("blockDefenseAmt", &WeaponBehavior::blockDefenseAmt);
    r.field("blockCoverage", &WeaponBehavior::blockCoverage);
    r.field("onlyBlockMelee", &WeaponBehavior::onlyBlockMelee);
    r.field("shootFromBlock", &WeaponBehavior::shootFromBlock);
    r.field("fpZoomForTp", &WeaponBehavior::fpZoomForTp);
    r.field("dropWillDupe", &WeaponBehavior::dropWillDupe);
    r.field("weaponDropObj", &WeaponBehavior::weaponDropObj);
    r.field("shellRotateUp", &WeaponBehavior::shellRotateUp);
    r.field("shellRotateSide", &WeaponBehavior::shellRotateSide);
    r.field("shellDuration", &WeaponBehavior::shellDuration);
    r.field("swayAmountUnzoomed", &WeaponBehavior::swayAmountUnzoomed);
    r.field("swayAmountZoomed", &WeaponBehavior::swayAmountZoomed);
    r.field("verticalWeapon", &WeaponBehavior::verticalWeapon);
    r.field("tpOffhandMeleeIsBash", &WeaponBehavior::tpOffhandMeleeIsBash);
    r.field("blockSound", &WeaponBehavior::blockSound);
    // SetAim() replaces this with the current gun's slider value times scopeZoom.
    r.field("zoomFOV", &WeaponBehavior::zoomFOV);
    r.field("zoomFOVTp", &WeaponBehavior::zoomFOVTp);
    r.field("zoomFOVDz", &WeaponBehavior::zoomFOVDz);
    r.field("zoomSensitivity", &WeaponBehavior::zoomSensitivity);
    r.field("unzoomXPosition", &WeaponBehavior::unzoomXPosition);
    r.field("unzoomYPosition", &WeaponBehavior::unzoomYPosition);
    r.field("unzoomZPosition", &WeaponBehavior::unzoomZPosition);
    r.field("zoomXPosition", &WeaponBehavior::zoomXPosition);
    r.field("zoomYPosition", &WeaponBehavior::zoomYPosition);
    r.field("zoomZPosition", &WeaponBehavior::zoomZPosition);
    r.field("blockRoll", &WeaponBehavior::blockRoll);
    r.field("backstabXPosition", &WeaponBehavior::backstabXPosition);
    r.field("backstabYPosition", &WeaponBehavior::backstabYPosition);
    r.field("backstabZPosition", &WeaponBehavior::backstabZPosition);
    r.field("backstabRoll", &WeaponBehavior::backstabRoll);
    r.field("weapRollAmt", &WeaponBehavior::weapRollAmt);
    r.field("rollAngleVel", &WeaponBehavior::rollAngleVel);
    r.field("weapRollAmtSmoothed", &WeaponBehavior::weapRollAmtSmoothed);
    r.field("strafeSmoothed", &WeaponBehavior::strafeSmoothed);
    r.field("crouchWalkYPosition", &WeaponBehavior::crouchWalkYPosition);
    r.field("crouchYPosition", &WeaponBehavior::crouchYPosition);
    r.field("crouchXPosition", &WeaponBehavior::crouchXPosition);
    r.field("walkYPosition", &WeaponBehavior::walkYPosition);
    r.field("sprintXPosition", &WeaponBehavior::sprintXPosition);
    r.field("sprintYPosition", &WeaponBehavior::sprintYPosition);
    r.field("sprintZPosition", &WeaponBehavior::sprintZPosition);
    r.field("walkBobAngles", &WeaponBehavior::walkBobAngles);
    r.field("walkBobPosition", &WeaponBehavior::walkBobPosition);
    r.field("sprintBobAngles", &WeaponBehavior::sprintBobAngles);
    r.field("sprintBobPosition", &WeaponBehavior::sprintBobPosition);
    r.field("zoomBobAngles", &WeaponBehavior::zoomBobAngles);
    r.field("zoomBobPosition", &WeaponBehavior::zoomBobPosition);
    r.field("crouchBobAngles", &WeaponBehavior::crouchBobAngles);
    r.field("crouchBobPosition", &WeaponBehavior::crouchBobPosition);
    r.field("proneBobAngles", &WeaponBehavior::proneBobAngles);
    r.field("proneBobPosition", &WeaponBehavior::proneBobPosition);
    r.field("idleSwayAmt", &WeaponBehavior::idleSwayAmt);
    r.field("swimIdleSwayAmt", &WeaponBehavior::swimIdleSwayAmt);
    r.field("zoomIdleSwayAmt", &WeaponBehavior::zoomIdleSwayAmt);
    // Picks the shorter recovery time in start(): 0.2 instead of 0.4.
    r.field("PistolSprintAnim", &WeaponBehavior::PistolSprintAnim);
    r.field("hideAnimState", &WeaponBehavior::hideAnimState);
    r.field("rollRot", &WeaponBehavior::rollRot);
    r.field("rollNeutralAngle", &WeaponBehavior::rollNeutralAngle);
    r.field("initialRollAngle", &WeaponBehavior::initialRollAngle);
    r.field("rollSwayAmt", &WeaponBehavior::rollSwayAmt);
    r.field("strafeRoll", &WeaponBehavior::strafeRoll);
    r.field("strafeSideUnzoom", &WeaponBehavior::strafeSideUnzoom);
    r.field("strafeSideZoom", &WeaponBehavior::strafeSideZoom);
    r.field("strafeSideSprint", &WeaponBehavior::strafeSideSprint);
    r.field("tpWeaponAnimType", &WeaponBehavior::tpWeaponAnimType);
    r.field("tpUseShotgunAnims", &WeaponBehavior::tpUseShotgunAnims);
    r.field("tpSwingTimeL", &WeaponBehavior::tpSwingTimeL);
    r.field("tpSwingTimeR", &WeaponBehavior::tpSwingTimeR);
    r.field("bulletMask", &WeaponBehavior::bulletMask);
    // Derived from bulletMask in start() for an armed weapon, so change bulletMask rather than
    // this.
    r.field("liquidMask", &WeaponBehavior::liquidMask);
    r.field("gunAngleVel", &WeaponBehavior::gunAngleVel);
    r.field("gunAnglesTarget", &WeaponBehavior::gunAnglesTarget);
    r.field("gunAngles", &WeaponBehavior::gunAngles);
    r.field("canShoot", &WeaponBehavior::canShoot);
    r.field("shooting", &WeaponBehavior::shooting);
    r.field("sprintAnimState", &WeaponBehavior::sprintAnimState);
    r.field("sprintState", &WeaponBehavior::sprintState);
    r.field("recoveryTime", &WeaponBehavior::recoveryTime);
    r.field("horizontal", &WeaponBehavior::horizontal);
    r.field("vertical", &WeaponBehavior::vertical);
    r.field("bulletsNeeded", &WeaponBehavior::bulletsNeeded);
    r.field("bulletsReloaded", &WeaponBehavior::bulletsReloaded);
    r.field("reloadTime", &WeaponBehavior::reloadTime);
    r.field("reloadStartTime", &WeaponBehavior::reloadStartTime);
    r.field("reloadEndTime", &WeaponBehavior::reloadEndTime);
    r.field("reloadLastStartTime", &WeaponBehavior::reloadLastStartTime);
    r.field("sprintReloadState", &WeaponBehavior::sprintReloadState);
    r.field("readyTime", &WeaponBehavior::readyTime);
    r.field("offhandThrowReadyMod", &WeaponBehavior::offhandThrowReadyMod);
    r.field("readyTimeAmt", &WeaponBehavior::readyTimeAmt);
    // A one-time request: InitializeWeapon() clears it once it has shortened or lengthened that
    // one readying.
    r.field("isOffhandThrow", &WeaponBehavior::isOffhandThrow);
    r.field("recoveryTimeAmt", &WeaponBehavior::recoveryTimeAmt);
    r.field("startTime", &WeaponBehavior::startTime);
    r.field("reloadLastTime", &WeaponBehavior::reloadLastTime);
    r.field("lastReload", &WeaponBehavior::lastReload);
    r.field("cantFireState", &WeaponBehavior::cantFireState);
    // Optional. When it is empty, start() works out the origin from the muzzle flash object and
    // shotOriginDist.
    r.field("shotOrigin", &WeaponBehavior::shotOrigin);
    r.field("origin", &WeaponBehavior::origin);
    r.field("direction", &WeaponBehavior::direction);
    r.field("shotOriginDist", &WeaponBehavior::shotOriginDist);
    r.field("weaponLookDirection", &WeaponBehavior::weaponLookDirection);
    r.field("lookDirection", &WeaponBehavior::lookDirection);
    r.field("muzzleFlash", &WeaponBehavior::muzzleFlash);
    r.field("muzzleFlashReduction", &WeaponBehavior::muzzleFlashReduction);
    r.field("muzzleFlashColor", &WeaponBehavior::muzzleFlashColor);
    r.field("muzzleLightObj", &WeaponBehavior::muzzleLightObj);
    r.field("muzzleLightDelay", &WeaponBehavior::muzzleLightDelay);
    r.field("muzzleLightReduction", &WeaponBehavior::muzzleLightReduction);
    r.field("FPmuzzleRenderer", &WeaponBehavior::FPmuzzleRenderer);
    r.field("TPmuzzleRenderer", &WeaponBehavior::TPmuzzleRenderer);
    r.field("muzzleRendererComponent", &WeaponBehavior::muzzleRendererComponent);
    r.field("muzzleLightComponent", &WeaponBehavior::muzzleLightComponent);
    r.field("muzzleSmokeComponent", &WeaponBehavior::muzzleSmokeComponent);
    r.field("thirdPersonSmokePos", &WeaponBehavior::thirdPersonSmokePos);
    r.field("muzzActive", &WeaponBehavior::muzzActive);
    r.field("disableFiring", &WeaponBehavior::disableFiring);
    r.field("useBarrelSmoke", &WeaponBehavior::useBarrelSmoke);
    r.field("barrelSmokeShots", &WeaponBehavior::barrelSmokeShots);
    r.field("smokeForward", &WeaponBehavior::smokeForward);
    r.field("barrelSmokeParticles", &WeaponBehavior::barrelSmokeParticles);
    r.field("barrelSmokeOffset", &WeaponBehavior::barrelSmokeOffset);
    r.field("bulletsJustFired", &WeaponBehavior::bulletsJustFired);
    r.field("barrelSmokeDuration", &WeaponBehavior::barrelSmokeDuration);
    r.field("barrelSmokeActive", &WeaponBehavior::barrelSmokeActive);
    r.field("useMuzzleSmoke", &WeaponBehavior::useMuzzleSmoke);
    r.field("muzzleSmokeParticles", &WeaponBehavior::muzzleSmokeParticles);
    r.field("muzzleSmokeOffset", &WeaponBehavior::muzzleSmokeOffset);
    r.field("muzzleSmokeColor", &WeaponBehavior::muzzleSmokeColor);
    r.field("muzzleSmokeAlpha", &WeaponBehavior::muzzleSmokeAlpha);
    r.field("useTracers", &WeaponBehavior::useTracers);
    r.field("tracerOffset", &WeaponBehavior::tracerOffset);
    r.field("tracerDist", &WeaponBehavior::tracerDist);
    r.field("tracerSwimDist", &WeaponBehavior::tracerSwimDist);
    r.field("tracerDistTp", &WeaponBehavior::tracerDistTp);
    r.field("tracerOrigin", &WeaponBehavior::tracerOrigin);
    r.field("capsule", &WeaponBehavior::capsule);
    r.field("shadeWeapon", &WeaponBehavior::shadeWeapon);
    r.field("manualShadingMode", &WeaponBehavior::manualShadingMode);
    r.field("shaded", &WeaponBehavior::shaded);
    r.field("sunLightObj", &WeaponBehavior::sunLightObj);
    r.field("litPos", &WeaponBehavior::litPos);
    // The one renderer that start() leaves out of meshRenderers and materialList.
    r.field("ignoreMeshShading", &WeaponBehavior::ignoreMeshShading);
    r.field("meshRenderers", &WeaponBehavior::meshRenderers);
    r.field("tempWeapMaterials", &WeaponBehavior::tempWeapMaterials);
    r.field("materialList", &WeaponBehavior::materialList);
    r.field("updateInterval", &WeaponBehavior::updateInterval);
    r.field("lastUpdate", &WeaponBehavior::lastUpdate);
    r.field("shadeColor", &WeaponBehavior::shadeColor);
    r.field("smoothedColor", &WeaponBehavior::smoothedColor);
    r.field("shotSpread", &WeaponBehavior::shotSpread);
    r.field("shotSpreadAmt", &WeaponBehavior::shotSpreadAmt);
    r.field("kickRotation", &WeaponBehavior::kickRotation);
    // A stored stability unlock overwrites this with 3 in awake().
    r.field("kickUp", &WeaponBehavior::kickUp);
    r.field("kickSide", &WeaponBehavior::kickSide);
    r.field("kickRoll", &WeaponBehavior::kickRoll);
    r.field("kickUpAmt", &WeaponBehavior::kickUpAmt);
    r.field("kickSideAmt", &WeaponBehavior::kickSideAmt);
    r.field("kickRollAmt", &WeaponBehavior::kickRollAmt);
    r.field("kickBackAmtUnzoom", &WeaponBehavior::kickBackAmtUnzoom);
    r.field("kickBackAmtZoom", &WeaponBehavior::kickBackAmtZoom);
    r.field("useViewClimb", &WeaponBehavior::useViewClimb);
    r.field("viewClimbUp", &WeaponBehavior::viewClimbUp);
    r.field("viewClimbSide", &WeaponBehavior::viewClimbSide);
    r.field("viewClimbRight", &WeaponBehavior::viewClimbRight);
    r.field("useRecoilIncrease", &WeaponBehavior::useRecoilIncrease);
    r.field("shotsBeforeRecoil", &WeaponBehavior::shotsBeforeRecoil);
    r.field("viewKickIncrease", &WeaponBehavior::viewKickIncrease);
    r.field("aimDirRecoilIncrease", &WeaponBehavior::aimDirRecoilIncrease);
    r.field("randZkick", &WeaponBehavior::randZkick);
    r.field("spawnShell", &WeaponBehavior::spawnShell);
    r.field("shellRBPoolIndex", &WeaponBehavior::shellRBPoolIndex);
    r.field("shell", &WeaponBehavior::shell);
    r.field("shellEjectDirection", &WeaponBehavior::shellEjectDirection);
    r.field("shellEjectPosition", &WeaponBehavior::shellEjectPosition);
    r.field("shellEjectPositionZoom", &WeaponBehavior::shellEjectPositionZoom);
    r.field("shellEjectPositionTP", &WeaponBehavior::shellEjectPositionTP);
    r.field("shellEjectPos", &WeaponBehavior::shellEjectPos);
    r.field("shellScale", &WeaponBehavior::shellScale);
    r.field("shellEjectDelay", &WeaponBehavior::shellEjectDelay);
    r.field("shellForce", &WeaponBehavior::shellForce);
    r.field("shellUp", &WeaponBehavior::shellUp);
    r.field("shellSide", &WeaponBehavior::shellSide);
    r.field("shellForward", &WeaponBehavior::shellForward);
    // Rebuilt from the weapon holder by takeAudioSources(), so entries registered here do not
    // last.
    r.field("aSources", &WeaponBehavior::aSources);
    r.field("firefx", &WeaponBehavior::firefx);
    r.field("otherfx", &WeaponBehavior::otherfx);
    r.field("fireSnd", &WeaponBehavior::fireSnd);
    r.field("fireSndSilent", &WeaponBehavior::fireSndSilent);
    r.field("meleeSnd", &WeaponBehavior::meleeSnd);
    r.field("reloadSnd", &WeaponBehavior::reloadSnd);
    r.field("reloadLastSnd", &WeaponBehavior::reloadLastSnd);
    r.field("noammoSnd", &WeaponBehavior::noammoSnd);
    r.field("readySnd", &WeaponBehavior::readySnd);
    r.field("pullSnd", &WeaponBehavior::pullSnd);
    r.field("fireVol", &WeaponBehavior::fireVol);
    r.field("nextFireTime", &WeaponBehavior::nextFireTime);
    r.field("lastFireTime", &WeaponBehavior::lastFireTime);
    r.field("schedulingTime", &WeaponBehavior::schedulingTime);
    // Set back to fireRate each time InitializeWeapon() runs.
    r.field("firingPauseMinimumTime", &WeaponBehavior::firingPauseMinimumTime);
    r.field("autoFireAsource1", &WeaponBehavior::autoFireAsource1);
    r.field("autoFireAsource2", &WeaponBehavior::autoFireAsource2);
    r.field("curAutofireAsource", &WeaponBehavior::curAutofireAsource);
    r.field("firePitch", &WeaponBehavior::firePitch);
    r.field("time", &WeaponBehavior::time);
    r.field("oldTime", &WeaponBehavior::oldTime);
    r.field("oldTimeChecked", &WeaponBehavior::oldTimeChecked);
    r.field("audioDisabled", &WeaponBehavior::audioDisabled);
    r.field("useLight", &WeaponBehavior::useLight);
    r.field("lightBaseObj", &WeaponBehavior::lightBaseObj);
    r.field("flipLightFacing", &WeaponBehavior::flipLightFacing);
    r.field("useZoomSwitch", &WeaponBehavior::useZoomSwitch);
    // InitializeWeapon() copies this state to the cone mesh and both lights when useLight is set,
    // so the choice outlasts a weapon switch.
    r.field("lightOn", &WeaponBehavior::lightOn);
    r.field("lightConeMesh", &WeaponBehavior::lightConeMesh);
    r.field("spot", &WeaponBehavior::spot);
    r.field("point", &WeaponBehavior::point);
    r.field("pointRange2Cam", &WeaponBehavior::pointRange2Cam);
    r.field("pointRange1Cam", &WeaponBehavior::pointRange1Cam);
    r.field("OneTime", &WeaponBehavior::OneTime);
    r.field("Bullet", &WeaponBehavior::Bullet);
    r.field("HeadShot", &WeaponBehavior::HeadShot);
    r.field("bulletSlowMotion", &WeaponBehavior::bulletSlowMotion);
    r.field("gd", &WeaponBehavior::gd);
    r.field("OldSpeed", &WeaponBehavior::OldSpeed);
    r.field("_zoomslider", &WeaponBehavior::_zoomslider);
    r.field("rayhit", &WeaponBehavior::rayhit);
    r.field("ammoUiObj", &WeaponBehavior::ammoUiObj);
    r.field("ammoUiObjShadow", &WeaponBehavior::ammoUiObjShadow);
    r.field("barrelSmokeTime", &WeaponBehavior::barrelSmokeTime);
    r.field("initSpec", &WeaponBehavior::initSpec);
    r.field("smoothedSpec", &WeaponBehavior::smoothedSpec);
    r.field("shell2", &WeaponBehavior::shell2);
    r.field("EventSytem", &WeaponBehavior::EventSytem);
    r.field("PositionOfBullet", &WeaponBehavior::PositionOfBullet);
    r.field("reloadState", &WeaponBehavior::reloadState);
    r.field("fireActive", &WeaponBehavior::fireActive);
    r.field("emitBarrelSmoke", &WeaponBehavior::emitBarrelSmoke);
    r.field("kickRollState", &WeaponBehavior::kickRollState);
    r.field("lightOnState", &WeaponBehavior::lightOnState);
    // Operations are registered by name like the fields, so these strings are also part of the
    // interface to callers that know only the name.
    r.operation("InitializeWeapon", &WeaponBehavior::InitializeWeapon);
    r.operation("CancelWeaponPull", &WeaponBehavior::CancelWeaponPull);
    r.operation("SetAim", &WeaponBehavior::SetAim);
    r.operation("BulletHit", &WeaponBehavior::BulletHit);
    r.operation("NoBulletHit", &WeaponBehavior::NoBulletHit);
    r.operation("paraChuteit", &WeaponBehavior::paraChuteit);
}

// ---- helpers shared by the weapon's parts ----

bool WeaponBehavior::reloading() const {
    // The aim object's flag wins, so a reload begun by one weapon is seen by the others that share
    // the object. The local copy answers only when there is no aim object.
    if (Ironsights* iron = IronsightsComponent.get()) return iron->reloading;
    return localReloading_;
}

// Writes both flags, so the local one holds this weapon's last setting if the aim link is later
// empty.
void WeaponBehavior::setReloading(bool on) {
    if (Ironsights* iron = IronsightsComponent.get()) iron->reloading = on;
    localReloading_ = on;
}

// Without a camera rig the answer is first person.
bool WeaponBehavior::thirdPerson() const {
    CameraRig* rig = CameraControlComponent.get();
    return rig && rig->thirdPerson;
}

// Without a player the weapon counts as not zoomed.
bool WeaponBehavior::zoomed() const {
    FirstPersonPlayer* p = PlayerComponent.get();
    return p && p->zoomed;
}

// This is the audio system's clock, so its values should not be mixed with those of now(). Without
// an audio service it stays at 0.0 and never advances.
double WeaponBehavior::audioClock() const {
    auto* audio = engine().service<AudioSystem>();
    return audio ? audio->dspTime() : 0.0;
}

bool WeaponBehavior::ownAnimPast(float t) const {
    // Without an animator (or one without states) nothing holds the weapon back.
    Animator* a = AnimatorComponent.get();
    if (!a || a->layerCount() == 0) return true;
    // The comparison is strict: a state standing exactly at t has not passed it yet.
    return a->getCurrentStateInfo(0).normalizedTime > t;
}

// A trigger for a missing or inactive animator is dropped, not kept for later.
void WeaponBehavior::animTrigger(Animator* a, const char* name) const {
    if (a && a->isActiveAndEnabled()) a->setTrigger(name);
}

void WeaponBehavior::cameraAnim(const char* name, float speed) const {
    if (Animator* a = CameraAnimatorComponent.get()) {
        // The speed is set before the trigger so that the animation starts at the right pace. It
        // stays on the camera's animator afterwards, so each caller has to pass the speed it
        // wants.
        a->speed = speed;
        a->setTrigger(name);
    }
}

// Null until wire() has found a camera, so callers must test it or use cameraPosition().
Transform* WeaponBehavior::cameraTransform() const {
    GameObject* cam = mainCamTransform.get();
    return cam ? &cam->transform() : nullptr;
}

Vec3 WeaponBehavior::cameraPosition() const {
    Transform* t = cameraTransform();
    // Falls back to the weapon's own position, which gives callers a usable point even with no
    // camera linked.
    return t ? t->position() : transform().position();
}

PooledSpawner* WeaponBehavior::objectPool() const {
    // The player's effects pool first, so its indices are the ones the weapons are tuned for.
    if (ImpactFx* fx = ImpactFxComponent.get())
        if (PooledSpawner* s = fx->spawner.get()) return s;
    // Reached when there is no effects object or when it has no spawner.
    return PooledSpawner::find(engine());
}

// Prefers the link taken from the player; showPerGunScope() and SetAim() prefer _InputControl
// instead. The two differ when _InputControl was set beforehand to another object, so the order
// matters in each place.
InputControl* WeaponBehavior::input() const {
    if (InputControl* in = InputComponent.get()) return in;
    return _InputControl.get();
}

void WeaponBehavior::showPerGunScope(bool on) const {
    InputControl* in = _InputControl.get() ? _InputControl.get() : InputComponent.get();
    if (in) in->ScopeEnable(on);
}

// ---- creation and set-up ----

void WeaponBehavior::awake() {
    applyStoredUpgrades();
}

// Runs from awake(), ahead of start(). Without a settings store the configured range and kick stay
// as they are. With guns 1 and 3 unlocked for range, the loop sets 1100 and then 1300, and 1300
// stays.
void WeaponBehavior::applyStoredUpgrades() {
    SettingsStore* store = engine().service<SettingsStore>();
    if (!store) return;
    // Only the exact unlock text counts; any other stored string leaves the upgrade off.
    auto unlocked = [store](const std::string& key) { return store->getString(key) == keys::UnlockText; };
    // Every weapon reads the keys of all five guns; the last unlocked one wins.
    for (int gun = 0; gun < 5; ++gun)
        if (unlocked(keys::sniper(gun, keys::UpgradeKind::Range))) range = 1000.0f + 100.0f * gun;
    // The value is the same for each gun, so a single unlock has the full effect and further ones
    // change nothing.
    for (int gun = 0; gun < 5; ++gun)
        if (unlocked(keys::sniper(gun, keys::UpgradeKind::Stability))) kickUp = 3;
}

// Works outwards in a fixed order: camera rig, then player, then the parts the player holds,
// because each step reads links set by the one before. It runs from start() and again from
// InitializeWeapon(), so it has to bear repeating and must not add anything twice.
void WeaponBehavior::wire() {
    myTransform = &gameObject();
    // A rig above the weapon is preferred; the one on the main camera's object is tried only if
    // there is none.
    CameraRig* rig = gameObject().getInParent<CameraRig>();
    if (!rig)
        if (Camera* main = Camera::main(engine())) rig = main->gameObject().get<CameraRig>();
    // The rig's player and holder replace earlier values, even with empty ones; the fallbacks
    // further down then fill the gaps.
    if (rig) {
        mainCamTransform = &rig->gameObject();
        playerObj = rig->playerObj.get();
        weaponObj = rig->weaponObj.get();
    } else if (Camera* main = Camera::main(engine())) {
        // With no rig only the camera is known, so playerObj and weaponObj keep what they held.
        mainCamTransform = &main->gameObject();
    }
    // The direct parent stands in for a missing holder. This must come before the arsenal look-up
    // below and before takeAudioSources(), which both read weaponObj.
    if (!weaponObj) weaponObj = gameObject().parent();
    if (GameObject* cam = mainCamTransform.get()) CameraAnimatorComponent = cam->get<Animator>();
    AnimatorComponent = gameObject().get<Animator>();
    if (GameObject* mesh = weaponMesh.get()) WeaponAnimatorComponent = mesh->get<Animator>();

    FirstPersonPlayer* player = nullptr;
    // The player object named by the rig is tried first, then the weapon's own parents.
    if (GameObject* p = playerObj.get()) player = p->get<FirstPersonPlayer>();
    if (!player) player = gameObject().getInParent<FirstPersonPlayer>();
    PlayerComponent = player;
    // Without a player the method stops here: PlayerComponent is now empty, while the links below
    // keep their earlier values.
    if (!player) return;
    if (!playerObj) playerObj = &player->gameObject();
    // The cast gives null if the player's aim controller is of another class, and the weapon then
    // relies on its local reload flag.
    IronsightsComponent = dynamic_cast<Ironsights*>(player->aim());
    FPSWalkerComponent = player->motor.get();
    ArsenalComponent = player->arsenal.get();
    // An arsenal on the weapon holder takes precedence over the one the player names.
    if (GameObject* holder = weaponObj.get())
        if (auto* a = holder->get<PlayerArsenal>()) ArsenalComponent = a;
    InputComponent = dynamic_cast<InputControl*>(player->commands());
    MouseLookComponent = player->lookController.get();
    ImpactFxComponent = dynamic_cast<ImpactFx*>(player->impactFx.get());
    // Searches the whole scene only when the player's own effects link is empty or of another
    // class.
    if (!ImpactFxComponent) ImpactFxComponent = engine().findObjectOfType<ImpactFx>();
    WeaponPivotComponent = player->weaponPivot.get();
    // Needs IronsightsComponent from above, so it cannot move ahead of that assignment.
    if (Ironsights* iron = IronsightsComponent.get())
        CamAndWeapAnimsComponent = iron->CamAndWeapAnimsComponent.get();
    if (!CamAndWeapAnimsComponent)
        if (GameObject* cam = mainCamTransform.get()) CamAndWeapAnimsComponent = cam->get<CamAndWeapAnims>();
    // Uses the rig found at the top if there was one, so the camera object and the rig stay a
    // matching pair.
    CameraControlComponent = rig ? rig : player->cameraRig.get();
    if (CameraRig* r = CameraControlComponent.get()) PlayerCharacterComponent = r->thirdPersonBody.get();
    if (!_InputControl) _InputControl = InputComponent.get();
    if (GameObject* p = playerObj.get()) capsule = p->get<CharacterController>();
}

// Gives the holder's audio sources their roles by position: 0 plays shots and is the first
// automatic-fire source, 1 plays other sounds, 2 is the second automatic-fire source. Adding or
// reordering sources on the holder therefore changes the roles.
void WeaponBehavior::takeAudioSources() {
    aSources.clear();
    if (GameObject* holder = weaponObj.get())
        for (AudioSource* s : holder->getAll<AudioSource>()) aSources.emplace_back(s);
    // A missing index gives null instead of reading past the end. With two sources on the holder,
    // for example, autoFireAsource2 is empty.
    auto source = [this](std::size_t i) { return i < aSources.size() ? aSources[i].get() : nullptr; };
    firefx = source(0);
    otherfx = source(1);
    autoFireAsource1 = source(0);
    autoFireAsource2 = source(2);
    // Weapons under the same holder get the same source, so each must put its own clip back when
    // it takes over.
    if (AudioSource* f = firefx.get()) f->clip = fireSnd;
}

// Links come first because nearly every later step reads them. The part up to the unarmed check
// applies to any weapon; the rest sets firing values that an unarmed one does not need.
void WeaponBehavior::start() {
    wire();
    // The kill bullet of the scene learns which weapon fired and which ear listens.
    if (GameObject* b = Bullet.get()) bulletSlowMotion = b->getByClassName("BulletSlowMotion");
    // The bullet is reached through registered names, and the results are ignored: a class without
    // such a field is left as it is, and the weapon still starts.
    if (Component* bullet = bulletSlowMotion.get()) {
        if (GameObject* cam = mainCamTransform.get())
            if (auto* listener = cam->get<AudioListener>())
                setReferenceField(*bullet, "audioListener", listener);
        setReferenceField(*bullet, "WB", this);
    }
    // Keeps the mesh's resting position and scale as they are before play changes them.
    if (GameObject* mesh = weaponMesh.get()) {
        weaponMeshInitalPos = mesh->transform().localPosition();
        initialWeaponMeshScale = mesh->transform().localScale();
    }
    if (FirstPersonPlayer* p = PlayerComponent.get()) AmmoCounterComponent = p->ammoCounter();
    takeAudioSources();

    // The shading colour and sun light come from the arsenal, so values set on the weapon itself
    // give way to them.
    if (PlayerArsenal* ars = ArsenalComponent.get()) {
        shadeColor = ars->shadeColor;
        sunLightObj = ars->sunLightObj.get();
    }
    // Both lists are rebuilt from the mesh, so registered entries are discarded even if weaponMesh
    // is empty.
    meshRenderers.clear();
    materialList.clear();
    if (GameObject* mesh = weaponMesh.get())
        for (MeshRenderer* mr : mesh->getAllInChildren<MeshRenderer>(true)) {
            if (mr == ignoreMeshShading.get()) continue;
            meshRenderers.emplace_back(mr);
            // Null material slots are skipped. A material used by two renderers is listed twice,
            // so the list does not line up with meshRenderers by index.
            for (auto& m : mr->materials)
                if (m) materialList.push_back(m);
        }

    // An explicit shot origin wins over one derived from the muzzle. If both objects are missing,
    // origin keeps its configured value.
    if (GameObject* so = shotOrigin.get()) {
        origin = so->transform().position();
    } else if (GameObject* muzzle = muzzleFlash.get()) {
        // The local rotation is cleared before forward() is read, since a leftover turn of the
        // flash would swing the derived origin sideways.
        muzzle->transform().setLocalEulerAngles({0, 0, 0});
        // Steps back from the muzzle along its forward direction. With the muzzle at (0, 0, 2)
        // facing +z and a distance of 0.5, the origin is (0, 0, 1.5).
        origin = muzzle->transform().position() - muzzle->transform().forward() * shotOriginDist;
    }
    if (GameObject* muzzle = muzzleFlash.get()) {
        FPmuzzleRenderer = muzzle->get<MeshRenderer>();
        // Remembers the configured flash size so that later scaling has a base to start from.
        muzzleFlashScale = muzzle->transform().localScale();
    }
    if (GameObject* lightObj = muzzleLightObj.get()) muzzleLightComponent = lightObj->get<Light>();
    // Records the configured brightness as the peak, before the light is switched off below.
    if (Light* l = muzzleLightComponent.get()) muzzleLightPeak = l->intensity;
    if (muzzleSmokeParticles) muzzleSmokeComponent = muzzleSmokeParticles.get();
    // Set ahead of the unarmed return, so an unarmed weapon also counts as wired.
    wired_ = true;
    // An unarmed weapon leaves here with its ammunition counts, masks, angles and recovery time
    // untouched.
    if (unarmed) return;

    if (isMelee()) {
        // A melee weapon begins with a full clip whatever count was stored.
        bulletsLeft = bulletsPerClip;
    } else {
        // Either renderer may be missing. Both start hidden so that no flash shows before the
        // first shot.
        for (auto* mr : {FPmuzzleRenderer.get(), TPmuzzleRenderer.get()})
            if (mr) mr->setEnabled(false);
        if (Light* l = muzzleLightComponent.get()) l->setEnabled(false);
        if (MeshRenderer* mr = FPmuzzleRenderer.get())
            muzzleFlashColor = mr->sharedMaterial()->getColor("_TintColor");
        // Brings a stored count into the clip's range: with 30 per clip, 45 becomes 30 and -1
        // becomes 0.
        bulletsLeft = std::clamp(bulletsLeft, 0, bulletsPerClip);
    }
    // The projectile count is tested first, so a semi-automatic weapon firing 8 projectiles gets
    // 2, not 3.5. A single-projectile weapon gets 3.5 if semi-automatic and 6.5 otherwise.
    muzzleFlashReduction = projectileCount >= 2 ? 2.0f : semiAuto ? 3.5f : 6.5f;
    // Clears bit 18 and keeps every other bit of bulletMask, so a query with this mask passes over
    // that one layer.
    liquidMask = bulletMask & ~(1u << 18);
    shootStartTime = -1;
    shotSpreadAmt = shotSpread;
    // Jumps straight to the target angles, so the weapon does not visibly turn into place at the
    // start.
    gunAngles = gunAnglesTarget;
    transform().setLocalEulerAngles(gunAngles);
    if (GameObject* mesh = weaponMesh.get()) initialRollAngle = mesh->transform().localEulerAngles().z;
    // Copied before the silencer check at the end, which therefore has to set both values to keep
    // them in step.
    initialSilentShots = silentShots;
    // std::clamp requires the lower bound not to exceed the upper one, so maxAmmo and
    // bulletsPerClip must not be negative.
    ammo = std::clamp(ammo, 0, maxAmmo);
    bulletsToReload = std::clamp(bulletsToReload, 0, bulletsPerClip);
    recoveryTimeAmt = PistolSprintAnim ? 0.2f : 0.4f;
    // Reads the key of gun 0 only, yet applies the result to whichever weapon is running this, as
    // the other stored upgrades do.
    if (SettingsStore* store = engine().service<SettingsStore>())
        if (store->getString(keys::sniper(0, keys::UpgradeKind::Silencer)) == keys::UnlockText)
            silentShots = initialSilentShots = true;
}

// Has two parts. The first renews links, sounds, counter and lights on every call; the second,
// from the readies test on, restarts the ready sequence only during a real weapon switch.
void WeaponBehavior::InitializeWeapon() {
    wire();
    takeAudioSources();
    // Resets blend and pan because the source belongs to the holder, and another weapon or view
    // may have left it with other values.
    if (AudioSource* f = firefx.get()) {
        f->spatialBlend = 0;
        f->panStereo = 0;
    }
    firingPauseMinimumTime = fireRate;
    // Comes before the ready sound because it stops otherfx, the source that plays that sound. It
    // passes false so that no Neutral trigger competes with the Ready one below.
    CancelWeaponPull(false);
    muzzActive = true;
    FirstPersonPlayer* player = PlayerComponent.get();
    if (player) {
        AmmoCounterComponent = player->ammoCounter();
        if (GameObject* canvas = player->canvasObj.get()) canvas->setActive(true);
    }
    // The counter is shown only if there is a player who wants it and the weapon is neither
    // unarmed nor melee; in other cases it is hidden, so a count from the previous weapon does not
    // linger.
    if (AmmoCounter* counter = AmmoCounterComponent.get())
        counter->gameObject().setActive(player && player->showAmmo && !unarmed && !isMelee());
    PlayerMotor* m = FPSWalkerComponent.get();
    // Only ammo is tested, not bulletsLeft. It hides an armed weapon that neither reloads nor is
    // marked nonReloadWeapon once ammo reaches 0, such as one whose last item has been used.
    if (m && !unarmed && !doReload && !nonReloadWeapon && ammo <= 0) m->hideWeapon = true;
    if (useLight) {
        if (MeshRenderer* cone = lightConeMesh.get()) cone->setEnabled(lightOn);
        if (Light* s = spot.get()) s->setEnabled(lightOn);
        if (Light* p = point.get()) p->setEnabled(lightOn);
    }
    PlayerArsenal* ars = ArsenalComponent.get();
    // An armed weapon needs ammo, the ability to reload or a melee role, and the arsenal must be
    // switching. The two-second limit keeps the selection made while a level starts from playing
    // the ready sound and animation.
    bool readies = !unarmed && (ammo > 0 || doReload || isMelee()) &&
                   engine().clock().timeSinceLevelLoad() > 2 && ars && ars->switching;
    // Leaving here keeps the reload flag, start time and angles as they were.
    if (!readies) return;
    // The reload routine is stopped before the flag is cleared, so it cannot go on with a reload
    // that has just been called off.
    stopRoutine("Reload");
    // The flag is shared through the aim object, so this also ends a reload left over from the
    // previous weapon.
    setReloading(false);
    // Marks the beginning of the ready period whose length is put in readyTimeAmt below.
    startTime = now();
    gunAngles = gunAnglesTarget;
    transform().setLocalEulerAngles(gunAngles);
    // An offhand throw readies silently and on its own schedule: with a readyTime of 0.6 and a
    // modifier of 0.5, readyTimeAmt is 0.3. Clearing the flag first makes the next switch a normal
    // one.
    if (isOffhandThrow) {
        isOffhandThrow = false;
        readyTimeAmt = readyTime * offhandThrowReadyMod;
    } else {
        readyTimeAmt = readyTime;
        if (AudioSource* o = otherfx.get(); o && readySnd) o->playOneShot(readySnd, 1);
        // While the arsenal is in an offhand throw the Ready animation is left out, though the
        // sound above still plays.
        if (!ars->offhandThrow) animTrigger(WeaponAnimatorComponent.get(), "Ready");
    }
}

// Returns a held or drawn shot to rest without firing it. The states and the hold timers are
// cleared together, since a leftover timer would give the next pull a head start.
void WeaponBehavior::CancelWeaponPull(bool neutralAnim) {
    fireOnReleaseState = pullAnimState = releaseAnimState = false;
    fireHoldTimer = fireHoldMult = 0;
    // Cuts off a pull sound still playing, along with anything else on that shared source.
    if (AudioSource* o = otherfx.get()) o->stop();
    // Weapon number 0 gets no Neutral trigger, even when the caller asks for it.
    if (neutralAnim && weaponNumber != 0) animTrigger(WeaponAnimatorComponent.get(), "Neutral");
}

// Takes the zoom from the slider of the gun chosen in GameManager, not from this weapon's own
// number. If the input object, the slider entry or the slider itself is missing, zoomFOV keeps its
// value.
void WeaponBehavior::SetAim() {
    InputControl* in = _InputControl.get() ? _InputControl.get() : InputComponent.get();
    if (!in) return;
    int gun = GameManager::Instance().GunNum;
    // GunNum is checked against both ends of the list before it is cast to an unsigned index,
    // where a negative number would turn into a huge one.
    if (gun < 0 || gun >= static_cast<int>(in->Sliders.size())) return;
    // The slider may sit on a child of the listed object. A slider at 0.5 with a scopeZoom of 40
    // gives a zoomFOV of 20.
    if (GameObject* o = in->Sliders[static_cast<std::size_t>(gun)].get())
        if (auto* slider = o->getInChildren<Slider>(true)) zoomFOV = slider->value() * scopeZoom;
}

}  // namespace gs
