/*
 * Records the target's local pose in awake and rewrites it from position and angles in each
 * lateUpdate; disabling puts the recorded pose back.
 */
#include "platform/anim/animated_pose.h"

#include "platform/core/game_object.h"

namespace gs {

void AnimatedPose::reflect(Reflect<AnimatedPose>& r) {
    r.field("position", &AnimatedPose::position);
    r.field("angles", &AnimatedPose::angles);
    r.field("target", &AnimatedPose::target);
}

GameObject* AnimatedPose::moved() {
    GameObject* t = target.get();
    return t ? t : &gameObject();
}

void AnimatedPose::awake() {
    Transform& t = moved()->transform();
    restPosition_ = t.localPosition();
    restRotation_ = t.localRotation();
    rested_ = true;
}

void AnimatedPose::place(Vec3 offset, Vec3 turn) {
    // With no recorded pose, the defaults would send the target to its parent's origin.
    if (!rested_) return;
    Transform& t = moved()->transform();
    // Starts from the rest pose, so offsets do not add up over frames.
    t.setLocalPosition(restPosition_ + offset);
    t.setLocalRotation(quatFromEuler(turn) * restRotation_);
}

void AnimatedPose::lateUpdate() {
    place(position, angles);
}

void AnimatedPose::onDisable() {
    place(vec3::zero, vec3::zero);
}

}  // namespace gs
