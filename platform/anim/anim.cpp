/*
 * Registers the animation components, then gives the engine its AnimSystem.
 */
#include "platform/anim/anim.h"

#include <memory>

#include "platform/anim/anim_system.h"
#include "platform/anim/animated_pose.h"
#include "platform/anim/animator.h"

namespace gs {

void registerAnimClasses() {
    Registry::global().add<Animator>("Animator");
    Registry::global().add<AnimatedPose>("AnimatedPose");
}

void installAnim(Engine& engine, bool headless) {
    (void)headless;
    registerAnimClasses();
    // An engine that already has the service keeps it, along with its library and attached
    // animators.
    if (!engine.service<AnimSystem>()) engine.install(std::make_unique<AnimSystem>(engine));
}

}  // namespace gs
