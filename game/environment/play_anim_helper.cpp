/*
 * Turns the chosen AnimationType into its name and sets the animator integer of that name to 1.
 * onEnable, start and onDisable each test playAnimOn for a different value, so one setting answers
 * to one of them.
 */
#include "game/environment/play_anim_helper.h"

namespace gs {

void PlayAnimHelper::reflect(Reflect<PlayAnimHelper>& r) {
    r.field("playAnimOn", &PlayAnimHelper::playAnimOn);
    r.field("animationType", &PlayAnimHelper::animationType);
    r.field("animator", &PlayAnimHelper::animator);
    r.operation("playAnimation", &PlayAnimHelper::playAnimation);
    r.operation("WitchAnim", &PlayAnimHelper::WitchAnim);
}

void PlayAnimHelper::awake() {
    if (!animator) animator = gameObject().get<Animator>();
}

void PlayAnimHelper::onEnable() {
    if (playAnimOn == AnimationPlayType::WhenEnabled) playAnimation();
}

void PlayAnimHelper::start() {
    if (playAnimOn == AnimationPlayType::OnStart) playAnimation();
}

void PlayAnimHelper::onDisable() {
    if (playAnimOn == AnimationPlayType::WhenDisabled) playAnimation();
}

void PlayAnimHelper::setPose(const std::string& parameter) {
    if (Animator* a = animator.get()) a->setInteger(parameter, 1);
}

void PlayAnimHelper::playAnimation() {
    const auto& names = gsEnumNames(static_cast<AnimationType*>(nullptr));
    // The enum value indexes the name list, so both must keep the same order: phone is 7 and
    // names[7] is "phone". A value past the end sets nothing.
    auto i = static_cast<std::size_t>(animationType);
    if (i < names.size()) setPose(names[i]);
}

// The test leans on enum order: phone (7) to Bomb (16) play by name.
void PlayAnimHelper::WitchAnim() {
    // Only the talking and action poses are named here; the others go to the unnamed parameter,
    // which the animator reports once as undeclared.
    if (animationType >= AnimationType::phone)
        playAnimation();
    else
        setPose("");
}

}  // namespace gs
