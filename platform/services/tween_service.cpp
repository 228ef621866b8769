/*
 * Moves objects by a delta over game time: moveBy() queues a tween, and afterUpdate() advances the
 * queue and drops finished tweens before running their callbacks. Each step adds only the progress
 * gained since the last one, so tweens on the same object add up instead of overwriting each
 * other.
 */
#include "platform/services/tween_service.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace gs {

float applyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
    }
    return t;
}

int TweenService::moveBy(GameObject& object, Vec3 delta, float seconds, Ease ease,
                         std::function<void()> onComplete) {
    int id = nextId_++;
    tweens_.push_back({id, Ref<GameObject>(&object), delta, std::max(seconds, 0.0f), 0, 0, ease,
                       std::move(onComplete), false});
    return id;
}

void TweenService::cancel(int id) {
    std::erase_if(tweens_, [id](const Tween& t) { return t.id == id; });
}

void TweenService::afterUpdate() {
    float dt = engine_->clock().deltaTime;
    // Held back until the loop ends, because a callback that calls moveBy() grows tweens_ and
    // could invalidate the reference being iterated.
    std::vector<std::function<void()>> finished;
    for (auto& t : tweens_) {
        GameObject* o = t.object.get();
        if (!o || !o->alive()) {
            t.done = true;
            continue;
        }
        t.elapsed += dt;
        float progress = t.duration > 0 ? applyEase(t.ease, t.elapsed / t.duration) : 1.0f;
        Transform& tr = o->transform();
        // With OutQuad, a delta of 10 over 1 second, going from 0.25 to 0.5 seconds, moves 10 *
        // (0.75 - 0.4375) = 3.125.
        tr.setLocalPosition(tr.localPosition() + t.delta * (progress - t.applied));
        t.applied = progress;
        if (t.elapsed >= t.duration) {
            if (t.onComplete) finished.push_back(std::move(t.onComplete));
            t.done = true;
        }
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.done; });
    // Callbacks last: they may start new tweens or destroy objects.
    for (auto& f : finished) f();
}

}  // namespace gs
