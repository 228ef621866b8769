#pragma once
// Pools of template objects by index. `spawn` hands out a hidden copy from the pool when there
// is one and makes a new copy otherwise; an object goes back to its pool simply by being hidden.
#include <vector>

#include "platform/core/behaviour.h"

namespace gs {

class PooledSpawner : public Behaviour {
public:
    // Authored.
    std::vector<Ref<GameObject>> templates;  // pool i copies templates[i]
    int initialCount = 0;                    // copies made up front for each pool

    static void reflect(Reflect<PooledSpawner>& r);

    // A shown object of pool `index` at that pose, detached from any parent; null for an index
    // without a template (logged once per index).
    GameObject* spawn(int index, Vec3 position, Quat rotation);
    std::size_t poolSize(int index) const;
    // The first spawner of the engine's scenes, for effects that have none authored.
    static PooledSpawner* find(Engine& engine);

    void awake() override;

private:
    GameObject* makeCopy(int index);
    std::vector<std::vector<Ref<GameObject>>> pools_;
    std::vector<std::size_t> cursor_;
    std::vector<bool> warned_;
};

}  // namespace gs
