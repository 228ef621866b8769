/*
 * Lends out animator controllers by name and drives the attached animators once a frame. A lookup
 * returns the stored entry, which is null for a remembered failure, or loads the file and stores
 * the result. An animator holds its own list index in slot_, so detach finds it without a search.
 * It leaves a null there instead of shifting the list, because afterUpdate may be walking it; that
 * pass closes the holes at its end.
 */
#include "platform/anim/anim_system.h"

#include "platform/anim/animator.h"
#include "platform/core/assets.h"

namespace gs {

AnimSystem::AnimSystem(Engine& engine, std::filesystem::path folder)
    : engine_(engine), folder_(std::move(folder)) {}

std::filesystem::path AnimSystem::folder() const {
    return folder_.empty() ? assetPath("animators") : folder_;
}

AnimatorControllerPtr AnimSystem::controller(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = library_.find(name); it != library_.end()) return it->second;
    AnimatorControllerPtr c;
    // Names are plain file names: nothing from a scene may reach outside the folder.
    bool plain = name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
    const auto dir = folder();
    auto path = dir / (name + ".json");
    std::error_code ec;
    if (!plain || !std::filesystem::is_regular_file(path, ec)) {
        engine_.log("Animator controller \"" + name + "\" not found in " + dir.string());
    } else {
        try {
            c = AnimatorController::loadFile(path.string(), name);
        } catch (const AnimatorControllerError& e) {
            engine_.log(e.what());
        }
    }
    library_[name] = c;  // a failure is remembered, so it is reported once
    return c;
}

void AnimSystem::add(AnimatorControllerPtr c) {
    // Replacing an entry also clears a remembered failure of that name.
    if (c) library_[c->name()] = std::move(c);
}

void AnimSystem::attach(Animator& a) {
    if (a.slot_ >= 0) return;
    a.slot_ = static_cast<int>(animators_.size());
    animators_.push_back(&a);
}

void AnimSystem::detach(Animator& a) {
    if (a.slot_ < 0) return;
    animators_[a.slot_] = nullptr;
    a.slot_ = -1;
    ++holes_;
}

void AnimSystem::afterUpdate() {
    float dt = engine_.clock().deltaTime;
    // Animators enabled during this pass start next frame; ones disabled leave a hole.
    std::size_t n = animators_.size();
    // Walks by index, since an attach during the pass may reallocate the list.
    for (std::size_t i = 0; i < n; ++i)
        if (Animator* a = animators_[i]) a->advance(dt);
    if (holes_ > 0) {
        std::size_t w = 0;
        for (Animator* a : animators_) {
            if (!a) continue;
            // slot_ must follow the move: in [A, null, B], B goes from 2 to 1.
            a->slot_ = static_cast<int>(w);
            animators_[w++] = a;
        }
        animators_.resize(w);
        holes_ = 0;
    }
}

}  // namespace gs
