#pragma once
// A zombie's jointed body: pelvis, chest, head, arms and legs in two parts each, hands and feet,
// posed every frame from the state its animator is in. Idle sways; the shamble and the run take
// strides that match the ground the zombie covers; the bite lunges as the bite lands; a hit
// flinches the part it struck. At death the body goes limp as a ragdoll, and a head shot bursts
// the head. A look (build, height, clothes and their tears) is picked from the zombie's name
// unless one is authored.
#include <array>
#include <string>

#include "platform/core/behaviour.h"

namespace gs {

class Animator;
class EnemyAgent;
class Ragdoll;

class ZombieBody : public Behaviour {
public:
    enum Bone {
        Pelvis,
        Chest,
        Skull,
        ArmL,
        ForearmL,
        HandL,
        ArmR,
        ForearmR,
        HandR,
        ThighL,
        ShinL,
        FootL,
        ThighR,
        ShinR,
        FootR,
        kBones
    };
    static constexpr int kLooks = 6;

    // Authored.
    int look = -1;             // 0 .. kLooks-1; below 0: picked from the zombie's name
    float poseDistance = 40;   // farther from the player than this, the pose is kept up less often
    float sinkSeconds = 1.5f;  // a body sinks into the ground over its last seconds
    float removeDelay = 10;    // as the damage receiver's: when the body goes

    static void reflect(Reflect<ZombieBody>& r);

    // A hit that did not kill: the struck part gives way and the wound bleeds.
    void flinch(Vec3 point, Vec3 direction, float strength = 1);
    // The kill: limp (or, without a ragdoll, nothing and false), a burst head on a head shot.
    bool fallDown(Vec3 point, Vec3 direction, bool explosion, bool headShot);

    int lookIndex() const { return look_; }
    GameObject* bone(Bone b) const { return bones_[b].get(); }
    bool headBurst() const { return headBurst_; }
    // Ground covered in one full cycle of the gait it walks or runs just now.
    float strideLength() const { return stride_; }
    float gaitPhase() const { return phase_; }
    // Speed over the ground, as the body measures it.
    float groundSpeed() const { return speed_; }

    void awake() override;
    void lateUpdate() override;

private:
    struct Pose {
        std::array<Vec3, kBones> angles{};  // local Euler degrees per bone
        Vec3 shift{0, 0, 0};                // of the pelvis, in the body's space
    };
    void applyLook();
    void buildRagdoll(Ragdoll& ragdoll);
    Pose idlePose(float t) const;
    Pose walkPose(float phase, float amplitude) const;
    Pose runPose(float phase) const;
    Pose attackPose(float progress) const;
    void addFlinch(Pose& pose) const;
    void apply(const Pose& pose, float dt);
    void followHead();

    std::array<Ref<GameObject>, kBones> bones_;
    std::array<Vec3, kBones> restPosition_{};
    std::array<Vec3, kBones> shown_{};  // angles as shown, eased toward the pose
    Vec3 shownShift_{0, 0, 0};
    Ref<GameObject> body_, hitBox_;
    Ref<Animator> animator_;
    Ref<EnemyAgent> agent_;
    Ref<Ragdoll> ragdoll_;
    Vec3 lastPosition_{0, 0, 0}, velocity_{0, 0, 0};
    Vec3 bodyRest_{0, 0, 0};
    Vec3 flinchPush_{0, 0, 0};  // the shot's direction in the body's space
    float flinchSide_ = 0, flinchHeight_ = 0.5f, flinchAge_ = 10, flinchStrength_ = 0;
    float speed_ = 0, phase_ = 0, stride_ = 1, idleTime_ = 0, deadFor_ = -1, skipped_ = 0;
    float height_ = 1, legLength_ = 0.87f;
    int look_ = 0, frame_ = 0;
    bool posed_ = false, headBurst_ = false, pooled_ = false;
    std::string base_ = "idle";  // the gait under a flinch
};

}  // namespace gs
