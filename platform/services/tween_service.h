#pragma once
// Small movements over time for effects and floating texts, on game time.
#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace gs {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic };

// Eased progress for t in [0, 1].
float applyEase(Ease ease, float t);

class TweenService : public Subsystem {
public:
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    explicit TweenService(Engine& engine) : engine_(&engine) {}

    // Moves the object's local position by `delta` over `seconds` of game time, then calls
    // `onComplete` once. Moves on one object add up. A tween whose object is destroyed is
    // dropped without calling anything. Returns an id for cancel().
    int moveBy(GameObject& object, Vec3 delta, float seconds, Ease ease = kDefaultEase,
               std::function<void()> onComplete = {});
    int moveBy(GameObject& object, Vec3 delta, float seconds, std::function<void()> onComplete) {
        return moveBy(object, delta, seconds, kDefaultEase, std::move(onComplete));
    }
    // Stops a tween where it is, without its onComplete.
    void cancel(int id);
    std::size_t activeCount() const { return tweens_.size(); }

    void afterUpdate() override;

private:
    struct Tween {
        int id;
        Ref<GameObject> object;
        Vec3 delta;
        float duration, elapsed = 0, applied = 0;  // applied: eased progress already moved
        Ease ease;
        std::function<void()> onComplete;
        bool done = false;
    };
    Engine* engine_;
    std::vector<Tween> tweens_;
    int nextId_ = 1;
};

}  // namespace gs
