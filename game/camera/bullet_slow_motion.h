#pragma once
// The kill bullet: slows the whole game while it flies to the zombie the weapon's ray found,
// eases time back to normal, tells the bullet camera when its last step begins, and on a hit
// box pays the head-shot reward and hands the hit back to the weapon.
#include <string>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_ref.h"
#include "platform/core/behaviour.h"

namespace gs {

class Collider;
class ZombieDied;

// Authored easing kinds; the bullet eases linearly whichever is chosen.
enum class SlomoType { Linear, EaseIn, EaseOut };
GS_ENUM_NAMES(SlomoType, "Linear", "EaseIn", "EaseOut");

class BulletSlowMotion : public Behaviour {
public:
    // The fixed step the engine starts with, and the pause's time scale the bullet leaves alone.
    static constexpr float kDefaultFixedStep = 0.02f;
    static constexpr float kPauseTimeScale = 0.01f;

    bool allowSolmotion = false;
    bool allowFixedSlomotoin = false;
    float slowdownFactor = 0.05f;
    float slomoFixedUpdateFactor = 0.02f;
    float slomotionDownLength = 2;  // real seconds
    float slomoTime = 0;
    Ref<GameObject> Bullet;        // the visible model, a child
    Ref<GameObject> lookingPoint;  // what the weapon's ray hit
    float bulletTransformSpeed = 0;
    bool useBulletScaling = false;
    float bulletScalingSpeed = 0.5f;
    Vec3 bulletStartScale{0, 0, 0};
    Vec3 bulletMoveScale{0, 0, 0};
    bool startbulletScaling = false;
    float bulletScallingSpeedCounter = 0.5f;
    float minDistforCamLastStep = 0;
    bool allowBulletRotation = false;
    Vec3 BulletRotationAngle{0, 0, 0};  // degrees per game second
    float startUpRotationSpeed = 0;
    float RotationSpeed = 0;
    std::string Path_to_Reward;
    int rewardAmount = 0;
    bool timeBasedDestory = false;
    float TimeForDestroy = 0;  // game seconds
    float destroyDelay = 3;
    bool distanceBasedDestory = false;
    float distanceBasedDestoryDelay = 3;
    float bulletTravelDistance = 0;
    float bulletEnemyDistance = 0;
    Vec3 lastPos{0, 0, 0};
    Ref<AudioSource> Audio_Source;
    ClipRef HeadShot;
    Ref<ZombieDied> zombie;
    Ref<Component> WB;  // the firing weapon, told by operation name
    Ref<AudioListener> audioListener;
    Ref<GameObject> hitobj;
    float slomoFixedTime = 0;
    float bulletmovespeed = 0;
    bool isLastStep = false;
    bool gothit = false;
    bool isSlomoDone = false;
    bool isnoBulletCalled = false;
    SlomoType slomotype = SlomoType::Linear;

    static void reflect(Reflect<BulletSlowMotion>& r);

    void awake() override;
    void onEnable() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onDestroy() override;

    void DoSlowmotion();
    void SmoothCsalling();

    // Kill bullets alive in this engine (the templates waiting hidden do not count).
    static int liveCount(const Engine& engine);

private:
    void faceTarget();
    void endFlight(const std::string& logLine);  // a miss: the weapon takes its view back
    void liftAudioPause();
    void markHalfway();
    bool counted_ = false;
    float flightStart_ = -1;  // distance to the target when the flight began
    bool halfwayLogged_ = false;
};

}  // namespace gs
