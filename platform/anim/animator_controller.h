#pragma once
// An animator controller: the parameters an animator accepts, and per layer its states (length,
// loop) and the transitions between them on parameter conditions. Authored as JSON under
// assets/animators/; parsed once and shared by every animator that uses it.
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace gs {

enum class AnimParamKind { Bool, Int, Float, Trigger };
const char* animParamKindName(AnimParamKind kind);

struct AnimParamDef {
    std::string name;
    AnimParamKind kind = AnimParamKind::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// A test on one parameter. Triggers and bools use If (set) or IfNot; ints use all the
// comparisons; floats use Greater and Less.
enum class AnimCondMode { If, IfNot, Equals, NotEqual, Greater, Less };

struct AnimCondition {
    int parameter = 0;
    AnimCondMode mode = AnimCondMode::If;
    float threshold = 0;
};

struct AnimTransition {
    int to = 0;
    std::vector<AnimCondition> conditions;
    float exitTime = -1;               // normalised time the source state must reach first; < 0: none
    float offset = 0;                  // normalised time the target state starts at
    bool canTransitionToSelf = false;  // from-any transitions only
};

// A float or 3-vector field of a component on the animator's object, keyed over the state's
// normalised time (0 to 1) and sampled piecewise linearly while the state plays.
struct AnimCurve {
    std::string component;  // registered class name
    std::string field;
    int width = 1;  // 1: float, 3: vec3
    std::vector<float> times;
    std::vector<glm::vec3> values;
    int index = 0;  // among all curves of the controller
    glm::vec3 sample(float t) const;
};

struct AnimStateDef {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = false;
    float speed = 1;
    std::vector<AnimCurve> curves;
};

struct AnimLayerDef {
    std::string name;
    int defaultState = 0;
    std::vector<AnimStateDef> states;
    std::vector<AnimTransition> fromAny;                 // tried first, in authored order
    std::vector<std::vector<AnimTransition>> fromState;  // per state index
};

class AnimatorControllerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AnimatorController {
public:
    // Parses a controller; throws AnimatorControllerError with one line naming what is wrong.
    static std::shared_ptr<const AnimatorController> parse(const nlohmann::json& j, std::string name);
    static std::shared_ptr<const AnimatorController> loadFile(const std::string& path, std::string name);

    const std::string& name() const { return name_; }
    const std::vector<AnimParamDef>& parameters() const { return params_; }
    const std::vector<AnimLayerDef>& layers() const { return layers_; }
    int findParameter(std::string_view name) const;  // -1 when undeclared
    int findState(int layer, std::string_view name) const;
    int curveCount() const { return curveCount_; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::string name_;
    std::vector<AnimParamDef> params_;
    std::vector<AnimLayerDef> layers_;
    int curveCount_ = 0;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> paramIndex_;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace gs
