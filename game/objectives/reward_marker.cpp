/*
 * Starts the rise and the timed removal with the same `lifetime`; without a tween service the
 * marker is still removed.
 */
#include "game/objectives/reward_marker.h"

#include "platform/services/tween_service.h"

namespace gs {

void RewardMarker::start() {
    if (auto* tweens = engine().service<TweenService>())
        tweens->moveBy(gameObject(), {0, rise, 0}, lifetime, Ease::OutQuad);
    destroy(gameObject(), lifetime);
}

}  // namespace gs
