#pragma once
// A game object: name, tag, layer, active flag, parent and ordered children, a transform and
// components. Owned by its scene; everything else holds `Ref`s.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace gs {

class Scene;
class Engine;

class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int layer);  // 0 to 31

    // The object's own flag, and whether it and all its parents are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Showing calls awake (first time) and onEnable at once; hiding calls onDisable at once and
    // stops the routines and delayed calls of the object's behaviours.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const;
    // Built but not yet brought to life (loaders and instantiation build whole subtrees first).
    bool dormant() const { return dormant_; }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    GameObject* root();
    const std::vector<GameObject*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    int siblingIndex() const;
    // Moves under `parent` (null: to the scene root). With `keepWorldPose` the world pose stays.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    bool isChildOf(const GameObject& ancestor) const;
    // Finds a descendant by a path of names ("Arm/Hand"), or a direct child by name.
    GameObject* find(std::string_view path) const;
    // Depth-first search of all descendants for a name.
    GameObject* findDeep(std::string_view name) const;
    std::string path() const;  // "Root/Child/Grandchild"

    // Components.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* getInParent() const {  // this object first, then its parents
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->get<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* getInChildren(bool includeInactive = false) const {  // this object first, depth first
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = get<T>()) return t;
        for (auto* c : children_)
            if (auto* t = c->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAllInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    // The component whose registered class is named `className` (or derives from it).
    Component* getByClassName(std::string_view className) const;

    // Sends the message to every component of this object and its parents that has a
    // registered operation of that name.
    void sendMessageUpwards(std::string_view operation);
    void sendMessage(std::string_view operation);

private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    GameObject(Scene& scene, std::string name);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* c : children_) c->collectInChildren(out, includeInactive);
    }
    void refreshActive(bool parentActive);  // recomputes activeInHierarchy down the tree

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dormant_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

}  // namespace gs
