#pragma once
// The animator: parameters (bool, int, float, trigger) declared by its controller, one current
// state per layer with a normalised progress advanced in game time, transitions on parameter
// conditions, and hand and foot inverse-kinematics goals kept for the renderer.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/behaviour.h"

namespace gs {

class AnimSystem;

enum class IKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

struct AnimatorStateInfo {
    std::string_view name;     // empty when the layer has no states
    float normalizedTime = 0;  // elapsed / length; the whole part counts the loops done
    float length = 0;          // seconds at speed 1
    bool loop = false;
    bool isName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
public:
    // Authored.
    std::string controller;  // name under assets/animators/, without ".json"; empty: no states
    float speed = 1;         // multiplies every state's progress

    static void reflect(Reflect<Animator>& r);

    // The controller in use; replaces the states and parameters (parameters take their defaults).
    void setController(AnimatorControllerPtr c);
    void setController(const std::string& name);  // through the animation system's library
    const AnimatorControllerPtr& controllerAsset() const { return asset_; }

    // Parameters by name, or by the index `parameterId` resolved once. Writing or reading an
    // undeclared name (or the wrong kind) logs one line per name for this animator and is ignored.
    int parameterId(std::string_view name) const { return asset_ ? asset_->findParameter(name) : -1; }
    void setBool(std::string_view name, bool v) { setBool(resolve(name, AnimParamKind::Bool), v); }
    void setInteger(std::string_view name, int v) { setInteger(resolve(name, AnimParamKind::Int), v); }
    void setFloat(std::string_view name, float v) { setFloat(resolve(name, AnimParamKind::Float), v); }
    void setTrigger(std::string_view name) { setTrigger(resolve(name, AnimParamKind::Trigger)); }
    void resetTrigger(std::string_view name) { resetTrigger(resolve(name, AnimParamKind::Trigger)); }
    bool getBool(std::string_view name) const { return getBool(resolve(name, AnimParamKind::Bool)); }
    int getInteger(std::string_view name) const { return getInteger(resolve(name, AnimParamKind::Int)); }
    float getFloat(std::string_view name) const { return getFloat(resolve(name, AnimParamKind::Float)); }
    void setBool(int id, bool v) {
        if (id >= 0) values_[id].b = v;
    }
    void setInteger(int id, int v) {
        if (id >= 0) values_[id].i = v;
    }
    void setFloat(int id, float v) {
        if (id >= 0) values_[id].f = v;
    }
    void setTrigger(int id) {
        if (id >= 0) values_[id].b = true;
    }
    void resetTrigger(int id) {
        if (id >= 0) values_[id].b = false;
    }
    bool getBool(int id) const { return id >= 0 && values_[id].b; }
    int getInteger(int id) const { return id >= 0 ? values_[id].i : 0; }
    float getFloat(int id) const { return id >= 0 ? values_[id].f : 0.0f; }
    bool isTriggerSet(std::string_view name) const { return getBool(resolve(name, AnimParamKind::Trigger)); }

    // States.
    int layerCount() const { return static_cast<int>(layers_.size()); }
    AnimatorStateInfo getCurrentStateInfo(int layer) const;
    // Jumps to a state at once; layer -1 takes the first layer that has it. Unknown names log once.
    void play(std::string_view state, int layer = -1, float normalizedTime = 0);
    // Event lists and animation events call these by name.
    void playState(const std::string& state) { play(state); }
    void setTriggerNamed(const std::string& name) { setTrigger(std::string_view(name)); }
    void resetTriggerNamed(const std::string& name) { resetTrigger(std::string_view(name)); }

    // Inverse kinematics goals, set during onAnimatorIK and kept for the renderer.
    void setIKPosition(IKGoal goal, Vec3 position) { ik_[idx(goal)].position = position; }
    void setIKRotation(IKGoal goal, Quat rotation) { ik_[idx(goal)].rotation = rotation; }
    void setIKPositionWeight(IKGoal goal, float w) { ik_[idx(goal)].positionWeight = clamp01(w); }
    void setIKRotationWeight(IKGoal goal, float w) { ik_[idx(goal)].rotationWeight = clamp01(w); }
    Vec3 getIKPosition(IKGoal goal) const { return ik_[idx(goal)].position; }
    Quat getIKRotation(IKGoal goal) const { return ik_[idx(goal)].rotation; }
    float getIKPositionWeight(IKGoal goal) const { return ik_[idx(goal)].positionWeight; }
    float getIKRotationWeight(IKGoal goal) const { return ik_[idx(goal)].rotationWeight; }

    // One frame of `deltaTime` game seconds: progress, then at most one transition per layer,
    // then the states' curves onto their fields, then the IK pass on the object's enabled
    // components. Called by the animation system.
    void advance(float deltaTime);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class AnimSystem;
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerState {
        int state = -1;
        float time = 0;  // seconds into the state at speed 1 (scaled by the state's speed)
    };
    struct Binding {
        Ref<Component> target;
        const FieldInfo* field = nullptr;
        bool resolved = false;
    };
    struct IKTarget {
        Vec3 position{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
        float positionWeight = 0;
        float rotationWeight = 0;
    };
    static std::size_t idx(IKGoal g) { return static_cast<std::size_t>(g); }
    int resolve(std::string_view name, AnimParamKind kind) const;
    void warnOnce(std::string_view key, const std::string& line) const;
    bool holds(const AnimCondition& c) const;
    void enter(LayerState& ls, const AnimLayerDef& def, int state, float normalized);
    void applyCurves(const AnimStateDef& state, float normalized);

    AnimatorControllerPtr asset_;
    std::vector<Value> values_;
    std::vector<LayerState> layers_;
    std::vector<Binding> bindings_;  // one per curve of the controller, found on first use
    std::array<IKTarget, 4> ik_{};
    mutable std::vector<std::string> warned_;
    AnimSystem* system_ = nullptr;
    int slot_ = -1;  // place in the animation system's list
    bool loaded_ = false;
};

}  // namespace gs
