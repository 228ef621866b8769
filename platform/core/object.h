#pragma once
// Base of every engine object (game objects and components), and the weak handle `Ref<T>`
// that reads as null once its target is destroyed or its scene unloaded.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace gs {

class Object;

// Shared between an object and every handle to it; cleared when the object dies.
struct LifeAnchor {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeAnchor>& anchor() const { return anchor_; }
    // Creation order, the same from run to run (addresses are not): containers that are walked
    // hash on it so that a replay walks them in the recorded run's order.
    std::uint64_t serial() const { return serial_; }
    // False once destruction was requested (the object still exists until the end of the frame).
    bool alive() const { return !destroyRequested_; }
    bool destroyRequested() const { return destroyRequested_; }

protected:
    void markDestroyRequested() { destroyRequested_ = true; }
    friend class Engine;
    friend class Scene;

private:
    std::shared_ptr<LifeAnchor> anchor_;
    std::uint64_t serial_;
    bool destroyRequested_ = false;
};

// Hashes an object by its creation order: hash containers keyed by objects then iterate the same
// way in every run.
struct BySerial {
    std::size_t operator()(const Object* o) const noexcept { return std::hash<std::uint64_t>{}(o->serial()); }
};

// A non-owning handle. `get()` is null once the target is gone; every use tests it first.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        reset(other.get());
    }

    void reset(T* target = nullptr) {
        if (target) {
            anchor_ = static_cast<const Object*>(target)->anchor();
            raw_ = target;
        } else {
            anchor_.reset();
            raw_ = nullptr;
        }
    }
    Ref& operator=(T* target) {
        reset(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    T* get() const { return (anchor_ && anchor_->object) ? raw_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    std::shared_ptr<LifeAnchor> anchor_;
    T* raw_ = nullptr;
};

}  // namespace gs
