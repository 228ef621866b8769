#pragma once
// Components: the parts attached to a game object. Every component gets the lifecycle calls;
// behaviours (behaviour.h) add routines and delayed calls on top.
#include <cstdint>
#include <string>

#include "platform/core/object.h"

namespace gs {

class GameObject;
class Transform;
class Engine;
class Scene;
class ClassInfo;
class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const;
    Scene& scene() const;
    const std::string& name() const;

    // The reflection record of this component's class (set when created through the registry
    // or by GameObject::add).
    const ClassInfo* classInfo() const { return classInfo_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle, called by the engine. Defaults do nothing; the per-frame ones also tell the
    // engine that the class does not need them, so it stops calling them.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() { wants_ &= ~kWantsUpdate; }
    virtual void lateUpdate() { wants_ &= ~kWantsLateUpdate; }
    virtual void fixedUpdate() { wants_ &= ~kWantsFixedUpdate; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Physics contacts, delivered after the physics step.
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onCollisionEnter(const Collision& collision) {}
    // Rendering hooks: before a camera on this object culls; before this object's renderer draws.
    virtual void onPreCull() {}
    virtual void onWillRenderObject() {}
    // The animator's inverse-kinematics pass, on the animator's object.
    virtual void onAnimatorIK(int layer) {}
    // For the asset check: what is wrong with what the component names outside its file (a mesh,
    // a model); empty when nothing is.
    virtual std::string assetProblem() const { return {}; }

    // Engine bookkeeping.
    enum : std::uint8_t { kWantsUpdate = 1, kWantsLateUpdate = 2, kWantsFixedUpdate = 4 };
    std::uint8_t wants() const { return wants_; }
    bool awakeCalled() const { return awakeCalled_; }
    bool startCalled() const { return startCalled_; }

protected:
    Component();

private:
    friend class GameObject;
    friend class Engine;
    friend class Registry;
    GameObject* gameObject_ = nullptr;
    const ClassInfo* classInfo_ = nullptr;
    bool enabled_ = true;
    bool awakeCalled_ = false;
    bool startCalled_ = false;
    bool enableCalled_ = false;  // onEnable delivered and onDisable not yet
    bool startQueued_ = false;
    std::uint8_t wants_ = kWantsUpdate | kWantsLateUpdate | kWantsFixedUpdate;
    int tickSlot_[3] = {-1, -1, -1};  // positions in the engine's update, late and fixed lists
};

}  // namespace gs
