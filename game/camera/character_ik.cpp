/*
 * Pins both hands of an animated character to target objects, setting the goals afresh on each IK
 * callback so that moving targets are followed. Without an animator nothing is done.
 */
#include "game/camera/character_ik.h"

namespace gs {

void CharacterIK::reflect(Reflect<CharacterIK>& r) {
    r.field("leftFootPositionWeight", &CharacterIK::leftFootPositionWeight);
    r.field("leftFootRotationWeight", &CharacterIK::leftFootRotationWeight);
    r.field("leftFootObj", &CharacterIK::leftFootObj);
    r.field("rightFootobj", &CharacterIK::rightFootobj);
    r.field("lefthandPos", &CharacterIK::lefthandPos);
    r.field("rightHandPos", &CharacterIK::rightHandPos);
    r.field("animator", &CharacterIK::animator);
}

// The weights are set even when the target is missing; only the goal's position and rotation are
// then left as they were. Both hands pass through here and share one pair of weights.
void CharacterIK::holdHand(Animator& anim, IKGoal goal, GameObject* target) {
    anim.setIKPositionWeight(goal, leftFootPositionWeight);
    anim.setIKRotationWeight(goal, leftFootRotationWeight);
    if (!target) return;
    anim.setIKPosition(goal, target->transform().position());
    anim.setIKRotation(goal, target->transform().rotation());
}

void CharacterIK::onAnimatorIK(int) {
    Animator* anim = animator.get();
    if (!anim) return;
    holdHand(*anim, IKGoal::RightHand, rightHandPos.get());
    holdHand(*anim, IKGoal::LeftHand, lefthandPos.get());
}

}  // namespace gs
