/*
 * Hands out copies of the templates, reusing switched-off ones before making more. Each template
 * has its own pool and cursor under the same index; awake fills the pools with inactive copies,
 * and spawn takes the next free one or grows the pool. There is no call to give a copy back:
 * deactivating it makes it available again.
 */
#include "platform/kit/pooled_spawner.h"

namespace gs {

void PooledSpawner::reflect(Reflect<PooledSpawner>& r) {
    r.field("templates", &PooledSpawner::templates);
    r.field("initialCount", &PooledSpawner::initialCount);
}

PooledSpawner* PooledSpawner::find(Engine& engine) {
    return engine.findObjectOfType<PooledSpawner>();
}

void PooledSpawner::awake() {
    pools_.resize(templates.size());
    cursor_.resize(templates.size(), 0);
    for (int i = 0; i < static_cast<int>(templates.size()); ++i)
        for (int n = 0; n < initialCount; ++n)
            if (GameObject* o = makeCopy(i)) o->setActive(false);
}

std::size_t PooledSpawner::poolSize(int index) const {
    if (index < 0 || index >= static_cast<int>(pools_.size())) return 0;
    std::size_t n = 0;
    // Slots whose copy was destroyed read as null and are not counted.
    for (auto& r : pools_[index])
        if (r) ++n;
    return n;
}

GameObject* PooledSpawner::makeCopy(int index) {
    GameObject* original = templates[index].get();
    if (!original) return nullptr;
    GameObject& copy = engine().instantiate(*original);
    auto& pool = pools_[index];
    // Slots of copies destroyed with something they were stuck to are reused first.
    for (auto& r : pool)
        if (!r) {
            r = &copy;
            return &copy;
        }
    pool.emplace_back(&copy);
    return &copy;
}

GameObject* PooledSpawner::spawn(int index, Vec3 position, Quat rotation) {
    // Covers a spawn before awake or templates added since, when the index would run past pools_.
    if (pools_.size() < templates.size()) {
        pools_.resize(templates.size());
        cursor_.resize(templates.size(), 0);
    }
    if (index < 0 || index >= static_cast<int>(templates.size()) || !templates[index]) {
        // A bad index is logged once, except a negative one, which has no place in warned_ and is
        // logged each time.
        if (index >= 0) {
            if (warned_.size() <= static_cast<std::size_t>(index)) warned_.resize(index + 1, false);
            if (warned_[index]) return nullptr;
            warned_[index] = true;
        }
        log("PooledSpawner: no template at index " + std::to_string(index));
        return nullptr;
    }
    auto& pool = pools_[index];
    GameObject* found = nullptr;
    for (std::size_t k = 0; k < pool.size() && !found; ++k) {
        // The search starts after the copy handed out last and wraps: with 3 copies and a cursor
        // of 2 it tries 2, 0, 1.
        std::size_t i = (cursor_[index] + k) % pool.size();
        GameObject* o = pool[i].get();
        if (o && o->alive() && !o->activeSelf()) {
            found = o;
            cursor_[index] = i + 1;
        }
    }
    if (!found) {
        found = makeCopy(index);
        if (!found) return nullptr;
        // Switched off so that a new copy, like a reused one, becomes active only once it is in
        // place.
        if (found->activeSelf()) found->setActive(false);
    }
    found->setParent(nullptr, false);
    found->transform().setPositionAndRotation(position, rotation);
    found->setActive(true);
    return found;
}

}  // namespace gs
