#pragma once
// A scene owns its game objects. The engine runs one active scene and one persistent scene
// for objects kept across scene loads.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"

namespace gs {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    void setBuildIndex(int index) { buildIndex_ = index; }
    bool loaded() const { return loaded_; }

    // Creates an active object under `parent` (or at the root). Its components' awake and onEnable
    // run as they are added, when the object is active in the hierarchy.
    GameObject& create(std::string name, GameObject* parent = nullptr);
    // Creates an object without running any lifecycle call until `activateCreated` (used by
    // loaders and instantiation, which build a whole subtree first).
    GameObject& createDormant(std::string name, GameObject* parent = nullptr);

    const std::vector<GameObject*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }
    // Visits every object depth first in hierarchy order.
    template <class F>
    void forEach(F&& f) const {
        for (auto* r : roots_) visit(r, f);
    }

    // Finds by a path from a root ("Level1/Enemies/Zombie (2)").
    GameObject* find(std::string_view path) const;
    GameObject* findWithTag(std::string_view tag) const;  // active objects only
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        forEachUntil([&](GameObject* o) {
            if (!includeInactive && !o->activeInHierarchy()) return false;
            if (auto* t = o->get<T>()) {
                found = t;
                return true;
            }
            return false;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        forEach([&](GameObject* o) {
            if (!includeInactive && !o->activeInHierarchy()) return;
            for (auto* t : o->getAll<T>()) out.push_back(t);
        });
        return out;
    }

private:
    friend class GameObject;
    friend class Engine;
    template <class F>
    static void visit(GameObject* o, F& f) {
        f(o);
        for (auto* c : o->children()) visit(c, f);
    }
    template <class F>
    bool forEachUntil(F&& f) const {
        for (auto* r : roots_)
            if (visitUntil(r, f)) return true;
        return false;
    }
    template <class F>
    static bool visitUntil(GameObject* o, F& f) {
        if (f(o)) return true;
        for (auto* c : o->children())
            if (visitUntil(c, f)) return true;
        return false;
    }
    GameObject& make(std::string name, GameObject* parent);
    void addRoot(GameObject* o, int index = -1);
    void removeRoot(GameObject* o);
    std::unique_ptr<GameObject> release(GameObject* o);  // takes ownership out (no lifecycle)
    void adopt(std::unique_ptr<GameObject> o);           // takes ownership in

    Engine* engine_;
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<GameObject*> roots_;
    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> objects_;
};

}  // namespace gs
