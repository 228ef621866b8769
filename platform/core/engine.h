#pragma once
// The engine: the frame loop, its clock, the active and persistent scenes, the log, routines,
// delayed calls, deferred destruction, and the services modules install.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace gs {

class Behaviour;
class Registry;

// A module that takes part in the frame loop (physics, audio, rendering, input...).
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void beginFrame() {}           // before anything else of a frame
    virtual void fixedStep(float step) {}  // after each round of fixedUpdate
    virtual void afterUpdate() {}          // after update, routines and delayed calls
    virtual void afterLateUpdate() {}      // after lateUpdate (rendering goes here)
    virtual void endFrame() {}             // after deferred destruction and scene changes
    virtual void onComponentEnabled(Component&) {}
    virtual void onComponentDisabled(Component&) {}
    virtual void onSceneUnloading(Scene&) {}
};

// Seeded randomness, so headless runs repeat exactly.
class Random {
public:
    explicit Random(unsigned seed = 1234) : gen_(seed) {}
    void seed(unsigned s) { gen_.seed(s); }
    float value();                    // [0, 1]
    float range(float lo, float hi);  // [lo, hi]
    int range(int lo, int hiExclusive);
    Vec3 insideUnitSphere();
    Vec2 insideUnitCircle();

private:
    std::mt19937 gen_;
};

struct EngineOptions {
    bool echoLog = true;
    unsigned seed = 1234;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Registry& registry() const;
    Log& logger() { return log_; }
    void log(std::string line) { log_.write(std::move(line)); }
    FrameClock& clock() { return clock_; }
    const FrameClock& clock() const { return clock_; }
    Random& random() { return random_; }
    // Randomness for looks alone (smoke, spent shells, flashes, pitch): its own stream, so how
    // many effects a frame shows never changes what happens in play.
    Random& effectsRandom() { return effectsRandom_; }

    // Scenes.
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    // Replaces the active scene at once: every object of the old one gets onDisable and
    // onDestroy; objects kept across loads live on in the persistent scene.
    Scene& replaceActiveScene(std::unique_ptr<Scene> next);
    Scene& newScene(std::string name, int buildIndex = -1);
    // Marks a root object to survive scene loads (moves it into the persistent scene).
    void keepAcrossLoads(GameObject& object);
    // Runs `f` at the end of the current frame, after deferred destruction (scene changes).
    void atEndOfFrame(std::function<void()> f) { endOfFrame_.push_back(std::move(f)); }

    // Objects.
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            GameObject* parent = nullptr);
    // Copies a subtree into `scene` without running any lifecycle call yet.
    GameObject& cloneDormant(const GameObject& original, Scene& scene, GameObject* parent);
    // Runs awake and onEnable for a subtree built dormant, where it is active in the hierarchy.
    void activateCreated(GameObject& root);
    // Destruction takes effect at the end of the frame (or after `delay` game seconds).
    void destroy(GameObject& object, float delay = 0);
    void destroy(Component& component, float delay = 0);
    void destroyImmediate(GameObject& object);
    // Finds in the active scene, then the persistent one.
    GameObject* find(std::string_view path) const;
    GameObject* findWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        if (auto* t = active_->findObjectOfType<T>(includeInactive)) return t;
        return persistent_->findObjectOfType<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        auto out = active_->findObjectsOfType<T>(includeInactive);
        for (auto* t : persistent_->findObjectsOfType<T>(includeInactive)) out.push_back(t);
        return out;
    }

    // One frame of `realDelta` real seconds (clamped to the clock's longest frame).
    void step(float realDelta);
    long frame() const { return clock_.frameCount; }

    // Services: one instance per type, owned by the engine.
    // Installing a second service of one type replaces the first.
    template <class T>
    T& install(std::unique_ptr<T> instance) {
        T& ref = *instance;
        auto key = std::type_index(typeid(T));
        if constexpr (std::is_base_of_v<Subsystem, T>) {
            if (T* old = this->template service<T>()) std::erase(subsystems_, static_cast<Subsystem*>(old));
            subsystems_.push_back(&ref);
        }
        services_[key] = std::shared_ptr<void>(std::move(instance));
        return ref;
    }
    template <class T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }

    // Counts of live bookkeeping, for tests and benchmarks.
    std::size_t routineCount() const;
    std::size_t invokeCount() const { return invokes_.size(); }
    // Components the frame loop calls each frame (update) and after the updates (lateUpdate).
    std::size_t updateCount() const { return update_.items.size() - update_.holes; }
    std::size_t lateUpdateCount() const { return late_.items.size() - late_.holes; }

    // --- called by GameObject, Component and Behaviour ---
    void componentEnabled(Component& c);
    void componentDisabled(Component& c);
    void objectDeactivated(GameObject& o);  // stops routines and delayed calls of its behaviours
    void startRoutine(Behaviour& owner, std::string name, Routine routine);
    void stopRoutines(const Behaviour& owner, std::string_view name, bool all);
    bool isRoutineRunning(const Behaviour& owner, std::string_view name) const;
    void addInvoke(Behaviour& owner, std::string operation, float delay, float rate);
    void cancelInvokes(const Behaviour& owner, std::string_view operation, bool all);
    bool isInvoking(const Behaviour& owner, std::string_view operation, bool any) const;
    void forgetComponent(Component& c);  // removes every trace before it is freed

private:
    struct TickList {
        std::vector<Component*> items;
        std::size_t holes = 0;
    };
    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };
    struct Invocation;
    void runStarts();
    void runFixed();
    void tick(TickList& list, int which);
    void tickRoutines();
    void tickInvokes();
    void processDestroys();
    void destroyTreeNow(GameObject& o);
    void destroyComponentNow(Component& c);
    void addToLists(Component& c);
    void removeFromLists(Component& c);
    void unloadScene(Scene& scene);

    EngineOptions options_;
    Log log_;
    FrameClock clock_;
    Random random_;
    Random effectsRandom_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> dying_;
    TickList update_, late_, fixed_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::vector<std::unique_ptr<Invocation>> invokes_;
    std::vector<PendingDestroy> destroys_;
    std::vector<std::function<void()>> endOfFrame_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<Subsystem*> subsystems_;
    double fixedAccumulator_ = 0;
    float smoothDelta_ = 0;
    bool quit_ = false;
};

}  // namespace gs
