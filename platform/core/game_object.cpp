/*
 * Keeps the object tree, the components and the active state in step. Changes of the own flag or
 * of the parent end in `refreshActive`, which wakes, enables or disables components through the
 * engine and then goes down to the children. Dormant objects have their flags updated but get no
 * callbacks there. Scenes own the objects, so parent and child links are plain pointers that must
 * be changed on both sides together.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/event_list.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"

namespace gs {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

// Pops from the back, so components are destroyed in the reverse of their list order.
GameObject::~GameObject() {
    // Components go first, while their object still exists.
    while (!components_.empty()) components_.pop_back();
}

Engine& GameObject::engine() const { return scene_->engine(); }

void GameObject::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// Searches the parent's children, or the scene's roots when there is no parent; -1 if the object
// is not in that list.
int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// An object counts as a child of itself, which is how setParent also refuses an object as its own
// parent.
bool GameObject::isChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root has no parent to hold it back, so its own flag decides.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Children depend only on this value, so an unchanged one ends the walk and spares the subtree
    // repeated callbacks.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (!dormant_) {
        Engine& e = engine();
        if (now) {
            // Goes by index and rereads the size, since awake may add components and invalidate
            // iterators.
            for (std::size_t i = 0; i < components_.size(); ++i) {
                Component* c = components_[i].get();
                if (!c->awakeCalled_) {
                    c->awakeCalled_ = true;
                    c->awake();
                }
                // The awake just called may have disabled the component or hidden the object, so
                // both are tested now.
                if (c->enabled_ && activeInHierarchy_) e.componentEnabled(*c);
            }
        } else {
            for (std::size_t i = 0; i < components_.size(); ++i) {
                Component* c = components_[i].get();
                if (c->enableCalled_) e.componentDisabled(*c);
            }
            e.objectDeactivated(*this);
        }
    }
    auto kids = children_;  // callbacks may change the hierarchy
    // Skips children that a callback moved elsewhere, and passes the current flag, which a
    // callback may also have changed.
    for (auto* c : kids)
        if (c->parent_ == this) c->refreshActive(activeInHierarchy_);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    if (parent && parent->isChildOf(*this)) return;  // would make a cycle
    // Taken before any link changes, while the pose still follows the old parent.
    Vec3 worldPos = transform_.position();
    Quat worldRot = transform_.rotation();
    Vec3 worldScale = transform_.lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        scene_->removeRoot(this);
    }
    if (parent && &parent->scene() != scene_) {
        // Moving into another scene moves ownership of the whole subtree.
        Scene* from = scene_;
        // The list grows while the loop walks it, so it ends up holding the whole subtree, parents
        // before their children.
        std::vector<GameObject*> subtree{this};
        for (std::size_t i = 0; i < subtree.size(); ++i)
            for (auto* c : subtree[i]->children_) subtree.push_back(c);
        for (auto* o : subtree) {
            auto owned = from->release(o);
            o->scene_ = &parent->scene();
            parent->scene().adopt(std::move(owned));
        }
    }
    parent_ = parent;
    if (parent)
        parent->children_.push_back(this);
    else
        scene_->addRoot(this);
    if (keepWorldPose) {
        Transform* pt = parent ? &parent->transform() : nullptr;
        transform_.dirty_ = false;
        transform_.markDirty();
        if (pt) {
            transform_.localPosition_ = Vec3(pt->worldToLocalMatrix() * Vec4(worldPos, 1.0f));
            // Undoes the parent's rotation: a world turn of 120 degrees about Y under a parent
            // turned 90 leaves 30.
            transform_.localRotation_ = glm::normalize(glm::inverse(pt->rotation()) * worldRot);
            Vec3 ps = pt->lossyScale();
            // World scale 6 under parent scale 2 gives 3. An axis where the parent's scale is 0
            // takes the world scale, as it can't be divided.
            transform_.localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                      ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                                      ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
        } else {
            transform_.localPosition_ = worldPos;
            transform_.localRotation_ = worldRot;
            transform_.localScale_ = worldScale;
        }
    }
    transform_.dirty_ = false;
    transform_.markDirty();
    // Comes last, so callbacks see the finished links and pose.
    refreshActive(parent ? parent->activeInHierarchy_ : true);
}

// Each round matches one name against direct children, and the first match wins. An empty path
// returns this object, and a trailing slash changes nothing. A name that itself contains a slash
// can't be found.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* c : cur->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

// Tests a child, then everything below it, before the next sibling; this object's own name is not
// tested.
GameObject* GameObject::findDeep(std::string_view n) const {
    for (auto* c : children_) {
        if (c->name_ == n) return c;
        if (auto* f = c->findDeep(n)) return f;
    }
    return nullptr;
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    // typeid on the reference gives the derived class, not Component. A class set earlier is kept.
    if (!c.classInfo_) c.classInfo_ = Registry::global().find(std::type_index(typeid(c)));
    components_.push_back(std::move(component));
    // On an inactive object awake is left to refreshActive, which checks awakeCalled_ so that it
    // isn't called twice.
    if (!dormant_ && activeInHierarchy_) {
        c.awakeCalled_ = true;
        c.awake();
        if (c.enabled_ && activeInHierarchy_) engine().componentEnabled(c);
    }
    return c;
}

Component* GameObject::getByClassName(std::string_view className) const {
    for (auto& c : components_)
        if (c->classInfo_ && c->classInfo_->isA(className)) return c.get();
    return nullptr;
}

// The count is fixed at the start, so components added by a handler miss this message; the second
// test covers a list that shrinks meanwhile.
void GameObject::sendMessage(std::string_view operation) {
    if (!activeInHierarchy_ || dormant_) return;  // inactive objects get no messages
    auto comps = components_.size();
    for (std::size_t i = 0; i < comps && i < components_.size(); ++i) callOperation(*components_[i], operation);
}

// An inactive object on the way is skipped, but the climb goes on to its parents.
void GameObject::sendMessageUpwards(std::string_view operation) {
    for (GameObject* o = this; o; o = o->parent_) o->sendMessage(operation);
}

}  // namespace gs
