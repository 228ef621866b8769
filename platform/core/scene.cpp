/*
 * Keeps ownership and hierarchy apart: objects_ owns every object of the scene, while roots_ and
 * each object's child list hold plain pointers that give the walking order. Creation goes through
 * make, which fills both, and then either activates the object or leaves it dormant. Searches walk
 * down from the roots, so an object that is owned but not linked into the hierarchy is not found.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace gs {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    loaded_ = false;
    // Free deepest objects first so no object outlives its parent.
    std::vector<GameObject*> order;
    // Collected before anything is erased, since the walk reads child lists. Parents precede
    // children here, so the reverse pass frees A(B(C)) as C, B, A.
    forEach([&](GameObject* o) { order.push_back(o); });
    for (auto it = order.rbegin(); it != order.rend(); ++it) objects_.erase(*it);
    // Frees whatever could not be reached from a root.
    objects_.clear();
}

GameObject& Scene::make(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& o = *owned;
    objects_.emplace(&o, std::move(owned));
    // A parent from another scene is ignored and the object becomes a root here, which is why
    // callers read o.parent_ rather than their own argument.
    if (parent && &parent->scene() == this) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
    } else {
        roots_.push_back(&o);
    }
    return o;
}

GameObject& Scene::create(std::string name, GameObject* parent) {
    GameObject& o = make(std::move(name), parent);
    o.transform().markDirty();
    o.refreshActive(o.parent_ ? o.parent_->activeInHierarchy() : true);
    return o;
}

GameObject& Scene::createDormant(std::string name, GameObject* parent) {
    GameObject& o = make(std::move(name), parent);
    o.dormant_ = true;
    // Written directly instead of through refreshActive, so the flag is right for children built
    // next while no lifecycle call runs.
    o.activeInHierarchy_ = o.activeSelf_ && (o.parent_ ? o.parent_->activeInHierarchy_ : true);
    return o;
}

GameObject* Scene::find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto* r : roots_)
        if (r->name() == first) {
            if (slash == std::string_view::npos) return r;
            // Roots may share a name, so a failed search under one moves on to the next.
            if (auto* f = r->find(path.substr(slash + 1))) return f;
        }
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachUntil([&](GameObject* o) {
        // Dormant objects are tested separately because createDormant may already have set their
        // active flag.
        if (o->activeInHierarchy() && !o->dormant() && o->tag() == tag) {
            found = o;
            return true;
        }
        return false;
    });
    return found;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEach([&](GameObject* o) {
        if (o->activeInHierarchy() && !o->dormant() && o->tag() == tag) out.push_back(o);
    });
    return out;
}

void Scene::addRoot(GameObject* o, int index) {
    if (index < 0 || index >= static_cast<int>(roots_.size()))
        roots_.push_back(o);
    else
        roots_.insert(roots_.begin() + index, o);
}

void Scene::removeRoot(GameObject* o) { roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end()); }

// Gives up only this object's ownership and root entry. Its parent and child links stay as they
// are, and its descendants remain owned by this scene. Null when the scene does not own it.
std::unique_ptr<GameObject> Scene::release(GameObject* o) {
    auto it = objects_.find(o);
    if (it == objects_.end()) return nullptr;
    auto owned = std::move(it->second);
    objects_.erase(it);
    removeRoot(o);
    return owned;
}

// Takes ownership only; the object still needs addRoot or a place in a parent's child list before
// walks reach it.
void Scene::adopt(std::unique_ptr<GameObject> o) {
    GameObject* raw = o.get();
    objects_.emplace(raw, std::move(o));
}

}  // namespace gs
