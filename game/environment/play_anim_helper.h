#pragma once
// Puts a character into a named pose: sets the animator's integer parameter named after the pose
// to 1, at start, on each enable or on each disable.
#include "platform/anim/animator.h"
#include "platform/core/behaviour.h"

namespace gs {

enum class AnimationPlayType { None, OnStart, WhenEnabled, WhenDisabled };
GS_ENUM_NAMES(AnimationPlayType, "None", "OnStart", "WhenEnabled", "WhenDisabled");

// Each value's name is the animator parameter it sets.
enum class AnimationType {
    idle,
    walk,
    crouchwalk,
    die,
    hostage,
    pistolAim,
    gunPlay,
    phone,
    talkTwoHand,
    talkRightHand,
    pointing,
    angry,
    rifleFiring,
    riflepistol,
    sittingTalk,
    talkingBackHand,
    Bomb
};
GS_ENUM_NAMES(AnimationType, "idle", "walk", "crouchwalk", "die", "hostage", "pistolAim", "gunPlay", "phone",
              "talkTwoHand", "talkRightHand", "pointing", "angry", "rifleFiring", "riflepistol",
              "sittingTalk", "talkingBackHand", "Bomb");

class PlayAnimHelper : public Behaviour {
public:
    AnimationPlayType playAnimOn = AnimationPlayType::OnStart;
    AnimationType animationType = AnimationType::idle;
    Ref<Animator> animator;  // the one on this object when unset

    static void reflect(Reflect<PlayAnimHelper>& r);

    void playAnimation();
    void WitchAnim();

    void awake() override;
    void onEnable() override;
    void start() override;
    void onDisable() override;

private:
    void setPose(const std::string& parameter);
};

}  // namespace gs
