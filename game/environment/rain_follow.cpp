#include "game/environment/rain_follow.h"

#include <vector>

#include "platform/render/camera.h"

namespace gs {

namespace {
// The followers that are on, in the order they were switched on.
struct RainFollowers {
    std::vector<Ref<RainFollow>> on;
};
RainFollowers& followers(Engine& engine) {
    if (auto* f = engine.service<RainFollowers>()) return *f;
    return engine.install(std::make_unique<RainFollowers>());
}
}  // namespace

void RainFollow::onEnable() {
    followers(engine()).on.push_back(Ref<RainFollow>(this));
}

void RainFollow::onDisable() {
    std::erase_if(followers(engine()).on, [this](const Ref<RainFollow>& f) { return !f || f.get() == this; });
}

// A camera that is on shows what the player sees: the one drawn last (the highest depth) wins,
// and any camera wins over a follower without one (the player, whose camera is a child).
float RainFollow::rank() const {
    const Camera* cam = gameObject().get<Camera>();
    return cam && cam->enabled() ? 1000 + cam->depth : 0;
}

bool RainFollow::leads() const {
    const GameObject* root = rainRoot.get();
    auto* f = engine().service<RainFollowers>();
    if (!root || !f) return false;
    const RainFollow* best = nullptr;
    float bestRank = 0;
    for (const auto& ref : f->on) {  // later ones win ties
        const RainFollow* other = ref.get();
        if (!other || other->rainRoot.get() != root) continue;
        const float r = other->rank();
        if (!best || r >= bestRank) {
            best = other;
            bestRank = r;
        }
    }
    return best == this;
}

void RainFollow::update() {
    GameObject* root = rainRoot.get();
    if (root && leads()) root->transform().setPosition(transform().transformPoint(offset));
}

}  // namespace gs
