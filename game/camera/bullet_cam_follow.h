#pragma once
// The camera that rides along with a kill bullet: one object, off in normal play, switched on by
// the weapon for each kill shot. It follows the bullet in one of four authored ways, closes in on
// the last step, flickers its overlay and hands the HUD back when it switches off.
#include <vector>

#include "game/camera/bullet_slow_motion.h"
#include "game/weapons/bullet_camera_control.h"
#include "platform/core/behaviour.h"
#include "platform/render/camera.h"
#include "platform/render/motion_blur.h"

namespace gs {

class BulletCamFollow : public Behaviour, public BulletCameraControl {
public:
    Ref<Camera> mainCamera;
    Ref<BulletSlowMotion> bullet;
    Ref<GameObject> TargetObject;  // the bullet's first child
    bool allowFixedMoveMent = false;
    bool allowSmothMovement = false;
    bool allowDmpingMovement = false;
    bool allowHightFollowMovement = false;
    Vec3 fixedLookDirection{1, 1, 1};
    float followDistance = 5;
    float followHeight = 2;
    Vec3 cameraSmoothFollowOffset{1, 1, 1};
    float smoothSpeed = 5;
    float startupSpeed = 10;
    float distance = 10;
    float height = 5;
    float heightDamping = 2;
    float rotationDamping = 3;
    std::vector<Ref<GameObject>> bulletBlurImages;
    float camDisableTimeofHit = 3;
    float bulletBlurImagesDelay = 0.02f;
    bool allowCamerBlurEffect = false;
    bool useBlurEffectDelay = false;
    float blurEffectDelayTime = 5;
    Ref<MotionBlur> motionBlurEffects;
    bool useLastStepCameraAction = false;
    float camLastStepStopTime = 3;
    Vec3 cameraLastStepOffset{0, 0, 0};
    bool doRotationLastStepCamera = false;
    Vec3 rotationLastStep{0, 0, 0};  // degrees per game second
    float lastStepCamFoV = 40;
    float lastStepCamFOVSpeed = 1;
    float lastStepCamMoveSpeed = 10;
    float dist = 0;
    float speed = 0;
    float timecounter = 0;
    float blurEffectTimeCounter = 0;
    Quat rotation{1, 0, 0, 0};

    static void reflect(Reflect<BulletCamFollow>& r);

    void onEnable() override;
    void lateUpdate() override;
    void onDisable() override;
    void onDestroy() override { timecounter = 0; }

    void InitPosition(GameObject* initPos);
    void bulleyEffectCall();
    void disableCamera(float time, GameObject* mainUi) override;
    // By operation name only the delay can be given; the HUD then stays as it is.
    void disableCameraAfter(float time) { disableCamera(time, nullptr); }

    Routine BulletImagesEfefct();
    Routine camDisable(float time, Ref<GameObject> mainUi);

private:
    void showImage(std::size_t index, bool visible);
    void hideAllImages();
    void setBlur(bool on);
    // Night levels 0, 3, 6 and 8 are the ones that want the camera's extra object.
    bool nightLevelWantsExtra() const;
    void followSmooth(GameObject& target);
    void followDamped(GameObject& target);
    void followHigh(GameObject& target);
    Quat heading(GameObject& target) const;
    bool playGoesOn() const;
};

}  // namespace gs
