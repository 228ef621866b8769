#pragma once
// The animation service: the library of animator controllers (loaded once by name from
// assets/animators/) and the per-frame advance of every enabled animator, after the frame's
// updates, routines and delayed calls and before lateUpdate.
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/engine.h"

namespace gs {

class Animator;

class AnimSystem : public Subsystem {
public:
    explicit AnimSystem(Engine& engine, std::filesystem::path folder = {});

    // The controller of that name, loaded on first use; null (with one log line, once) when the
    // file is missing or malformed.
    AnimatorControllerPtr controller(const std::string& name);
    // Adds or replaces a controller in the library (tests, generated controllers).
    void add(AnimatorControllerPtr c);
    // assets/animators/ of the game's assets folder, unless set here.
    std::filesystem::path folder() const;
    void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }

    std::size_t animatorCount() const { return animators_.size() - holes_; }

    void afterUpdate() override;

    // Called by Animator on enable and disable.
    void attach(Animator& a);
    void detach(Animator& a);

private:
    Engine& engine_;
    std::filesystem::path folder_;
    std::unordered_map<std::string, AnimatorControllerPtr> library_;
    std::vector<Animator*> animators_;
    std::size_t holes_ = 0;
};

}  // namespace gs
