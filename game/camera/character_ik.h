#pragma once
// Holds an animated character's hands on two authored targets in the animator's IK pass.
#include "platform/anim/animator.h"
#include "platform/core/behaviour.h"

namespace gs {

class CharacterIK : public Behaviour {
public:
    // The weights apply to both hands, whatever their names say.
    float leftFootPositionWeight = 1;
    float leftFootRotationWeight = 1;
    Ref<GameObject> leftFootObj, rightFootobj;
    Ref<GameObject> lefthandPos, rightHandPos;
    Ref<Animator> animator;

    static void reflect(Reflect<CharacterIK>& r);

    void start() override { animator = gameObject().get<Animator>(); }
    void onAnimatorIK(int layer) override;

private:
    void holdHand(Animator& anim, IKGoal goal, GameObject* target);
};

}  // namespace gs
