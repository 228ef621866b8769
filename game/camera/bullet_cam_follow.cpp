/*
 * Keeps a camera object on a flying kill bullet and drives its overlay, blur and switch-off.
 * lateUpdate() reads the bullet's flags, moves the camera in one of four modes, then may add a
 * last-step push and zoom on top. Two routines run beside it: one flickers the overlay until the
 * bullet has hit or is gone, the other waits, switches the camera object off and decides whether
 * the HUD comes back.
 */
#include "game/camera/bullet_cam_follow.h"

#include <cmath>

#include "game/camera/smooth_follow.h"
#include "game/level/level_controller.h"
#include "game/objectives/auto_disable.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "platform/store/settings_store.h"

namespace gs {

void BulletCamFollow::reflect(Reflect<BulletCamFollow>& r) {
    r.field("mainCamera", &BulletCamFollow::mainCamera);
    r.field("bullet", &BulletCamFollow::bullet);
    r.field("TargetObject", &BulletCamFollow::TargetObject);
    r.field("allowFixedMoveMent", &BulletCamFollow::allowFixedMoveMent);
    r.field("allowSmothMovement", &BulletCamFollow::allowSmothMovement);
    r.field("allowDmpingMovement", &BulletCamFollow::allowDmpingMovement);
    r.field("allowHightFollowMovement", &BulletCamFollow::allowHightFollowMovement);
    r.field("fixedLookDirection", &BulletCamFollow::fixedLookDirection);
    r.field("followDistance", &BulletCamFollow::followDistance);
    r.field("followHeight", &BulletCamFollow::followHeight);
    r.field("cameraSmoothFollowOffset", &BulletCamFollow::cameraSmoothFollowOffset);
    r.field("smoothSpeed", &BulletCamFollow::smoothSpeed);
    r.field("startupSpeed", &BulletCamFollow::startupSpeed);
    r.field("distance", &BulletCamFollow::distance);
    r.field("height", &BulletCamFollow::height);
    r.field("heightDamping", &BulletCamFollow::heightDamping);
    r.field("rotationDamping", &BulletCamFollow::rotationDamping);
    r.field("bulletBlurImages", &BulletCamFollow::bulletBlurImages);
    r.field("camDisableTimeofHit", &BulletCamFollow::camDisableTimeofHit);
    r.field("bulletBlurImagesDelay", &BulletCamFollow::bulletBlurImagesDelay);
    r.field("allowCamerBlurEffect", &BulletCamFollow::allowCamerBlurEffect);
    r.field("useBlurEffectDelay", &BulletCamFollow::useBlurEffectDelay);
    r.field("blurEffectDelayTime", &BulletCamFollow::blurEffectDelayTime);
    r.field("motionBlurEffects", &BulletCamFollow::motionBlurEffects);
    r.field("useLastStepCameraAction", &BulletCamFollow::useLastStepCameraAction);
    r.field("camLastStepStopTime", &BulletCamFollow::camLastStepStopTime);
    r.field("cameraLastStepOffset", &BulletCamFollow::cameraLastStepOffset);
    r.field("doRotationLastStepCamera", &BulletCamFollow::doRotationLastStepCamera);
    r.field("rotationLastStep", &BulletCamFollow::rotationLastStep);
    r.field("lastStepCamFoV", &BulletCamFollow::lastStepCamFoV);
    r.field("lastStepCamFOVSpeed", &BulletCamFollow::lastStepCamFOVSpeed);
    r.field("lastStepCamMoveSpeed", &BulletCamFollow::lastStepCamMoveSpeed);
    r.field("dist", &BulletCamFollow::dist);
    r.field("speed", &BulletCamFollow::speed);
    r.field("timecounter", &BulletCamFollow::timecounter);
    r.field("blurEffectTimeCounter", &BulletCamFollow::blurEffectTimeCounter);
    r.field("rotation", &BulletCamFollow::rotation);
    r.operation("InitPosition", &BulletCamFollow::InitPosition);
    r.operation("bulleyEffectCall", &BulletCamFollow::bulleyEffectCall);
    r.operation("disableCamera", &BulletCamFollow::disableCameraAfter);
}

bool BulletCamFollow::nightLevelWantsExtra() const {
    const auto* store = engine().service<SettingsStore>();
    // Without a settings store the level reads as 0, which is one of the levels that want the
    // extra object.
    const int level = store ? store->getInt(keys::SelectedLevelNM) : 0;
    return level == 0 || level == 3 || level == 6 || level == 8;
}

void BulletCamFollow::onEnable() {
    if (allowCamerBlurEffect) setBlur(true);
    timecounter = 0;
    blurEffectTimeCounter = 0;
    if (GameManager::Instance().nightMode)
        if (GameObject* extra = gameObject().child(0)) extra->setActive(nightLevelWantsExtra());
}

void BulletCamFollow::onDisable() {
    hideAllImages();
}

// Runs after the frame's update() calls, so the camera follows where the bullet is now rather than
// where it was a frame ago.
void BulletCamFollow::lateUpdate() {
    const float dt = time().deltaTime;
    // The blur delay counts even when there is no target, as it comes before the early return
    // below.
    if (allowCamerBlurEffect && useBlurEffectDelay) {
        blurEffectTimeCounter += dt;
        if (blurEffectTimeCounter >= blurEffectDelayTime) setBlur(false);
    }
    GameObject* target = TargetObject.get();
    if (!target) return;

    // The modes exclude one another: with several flags set, the first in this order wins.
    if (allowFixedMoveMent) {
        // Stays where the weapon placed it.
    } else if (allowSmothMovement) {
        followSmooth(*target);
    } else if (allowDmpingMovement) {
        followDamped(*target);
    } else if (allowHightFollowMovement) {
        followHigh(*target);
    }

    BulletSlowMotion* b = bullet.get();
    // The push comes on top of the chosen mode and lasts until timecounter, in game seconds,
    // passes camLastStepStopTime.
    if (useLastStepCameraAction && b && b->isLastStep && timecounter <= camLastStepStopTime) {
        timecounter += dt;
        Transform& t = transform();
        // Adds a share of the turned offset each frame instead of closing in on a goal. With a
        // speed of 10 and a dt of 0.02 that is a fifth of the offset; the clamp keeps a long frame
        // to one whole offset.
        t.setPosition(t.position() +
                      heading(*target) * cameraLastStepOffset * clamp01(dt * lastStepCamMoveSpeed));
        // The share is per frame and takes no dt: at the default speed of 1 the view jumps to
        // lastStepCamFoV at once, at 0.1 it covers a tenth of what remains each frame.
        if (Camera* cam = gameObject().get<Camera>())
            cam->fieldOfView += clamp01(lastStepCamFOVSpeed) * (lastStepCamFoV - cam->fieldOfView);
        t.lookAt(target->transform().position());
        // Must follow lookAt(), which sets the rotation afresh; the turn is therefore a small tilt
        // off the target that does not build up.
        if (doRotationLastStepCamera) t.rotate(rotationLastStep * dt, Space::Self);
    }
}

void BulletCamFollow::followSmooth(GameObject& target) {
    BulletSlowMotion* b = bullet.get();
    // After the hit the camera stays where it is, leaving only the last-step push to move it.
    if (b && b->gothit) return;
    speed = b && b->isSlomoDone ? smoothSpeed : startupSpeed;
    Transform& t = transform();
    const Vec3 goal = target.transform().position() + heading(target) * cameraSmoothFollowOffset;
    // Closes a share of the gap each frame; the clamp stops a long frame from carrying the camera
    // past the goal.
    t.setPosition(lerp(t.position(), goal, clamp01(time().deltaTime * speed)));
    t.lookAt(target.transform().position());
}

// The authored offsets are behind and beside the bullet as it flies: turned with the bullet's
// heading, the zombie stays in view whichever way the player faced when firing.
Quat BulletCamFollow::heading(GameObject& target) const {
    const BulletSlowMotion* b = bullet.get();
    Vec3 f = b ? b->transform().forward() : target.transform().forward();
    // Only the heading on the ground counts, so a bullet flying up or down does not tip the
    // offsets.
    f.y = 0;
    // Straight up or down has no heading; the offsets are then used as authored.
    if (glm::dot(f, f) < 1e-8f) return identityQuat();
    // Measured from +Z towards +X: a bullet flying along +X gives atan2(1, 0), a turn of 90
    // degrees.
    return angleAxis(glm::degrees(std::atan2(f.x, f.z)), vec3::up);
}

void BulletCamFollow::followDamped(GameObject& target) {
    SmoothFollow::follow(transform(), target.transform(), distance, height, heightDamping, rotationDamping,
                         time().deltaTime);
}

// Sets the camera followDistance back along its old line to the target and followHeight above it.
// Only the ground part of that line is used: with a direction of (0.6, 0.8, 0) and a distance of
// 5, the camera ends 3 units back.
void BulletCamFollow::followHigh(GameObject& target) {
    Transform& t = transform();
    const Vec3 goal = target.transform().position();
    const Vec3 d = goal - t.position();
    // On top of the target there is no direction to divide out; the camera then sits straight
    // above it and keeps its last rotation.
    const Vec3 u = length(d) <= 0.00001f ? Vec3(0) : d / length(d);
    if (length(d) > 0.00001f) rotation = lookRotation(d);
    t.setPosition({goal.x - u.x * followDistance, goal.y + followHeight, goal.z - u.z * followDistance});
    t.setRotation(rotation);
}

void BulletCamFollow::InitPosition(GameObject* initPos) {
    if (!initPos) return;
    transform().setPositionAndRotation(initPos->transform().position(), initPos->transform().rotation());
}

void BulletCamFollow::bulleyEffectCall() {
    if (enabled()) startRoutine("BulletImagesEfefct", BulletImagesEfefct());
}

void BulletCamFollow::disableCamera(float time, GameObject* mainUi) {
    startRoutine("camDisable", camDisable(time, Ref<GameObject>(mainUi)));
}

// Image 0 stays on while images 1 and 2 take turns. The bullet is checked once per round, so the
// overlay can outlast the hit by up to two delays.
Routine BulletCamFollow::BulletImagesEfefct() {
    for (;;) {
        showImage(0, true);
        co_await seconds(bulletBlurImagesDelay);
        showImage(1, false);
        showImage(2, true);
        co_await seconds(bulletBlurImagesDelay);
        showImage(2, false);
        showImage(1, true);
        // A bullet already gone has nothing left to show either.
        BulletSlowMotion* b = bullet.get();
        if (!b || b->gothit) {
            hideAllImages();
            co_return;
        }
    }
}

// Holds the HUD by Ref and reads it only after the wait, as the object may be gone by then.
Routine BulletCamFollow::camDisable(float time, Ref<GameObject> mainUi) {
    co_await seconds(time);
    hideAllImages();
    // No wait may come after this: the rest has to run in the same step, once the camera's own
    // object is off.
    gameObject().setActive(false);
    GameManager& gm = GameManager::Instance();
    // With the last enemy dead the HUD stays hidden.
    if (gm.enemiesDied < gm.totalEnemies && playGoesOn())
        if (GameObject* ui = mainUi.get()) ui->setActive(true);
    if (gm.nightMode)
        if (auto* levelSwitch = gameObject().get<AutoDisable>())
            if (GameObject* o = levelSwitch->disablObject.get()) o->setActive(nightLevelWantsExtra());
}

// A level that failed (or stopped its countdown for a dialog or briefing) while the bullet flew
// keeps its HUD hidden: it must not come back over the fail dialog.
bool BulletCamFollow::playGoesOn() const {
    const LevelController* level = engine().findObjectOfType<LevelController>();
    // A scene without a level controller counts as still in play.
    return !level || level->timecheck;
}

void BulletCamFollow::showImage(std::size_t index, bool visible) {
    // Levels may author fewer than three images; an index past the end is skipped.
    if (index < bulletBlurImages.size())
        if (GameObject* img = bulletBlurImages[index].get()) img->setActive(visible);
}

void BulletCamFollow::hideAllImages() {
    for (auto& img : bulletBlurImages)
        if (GameObject* o = img.get()) o->setActive(false);
}

void BulletCamFollow::setBlur(bool on) {
    if (MotionBlur* blur = motionBlurEffects.get()) blur->setEnabled(on);
}

}  // namespace gs
