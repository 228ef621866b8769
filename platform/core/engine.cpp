/*
 * Runs the game: owns the active and the persistent scene, clones and destroys object trees, and
 * drives components, routines and delayed calls frame by frame. step is the heart of it: it
 * advances the clock, runs pending starts, fixed steps, updates, routines, delayed calls and late
 * updates, then carries out destruction. Since callbacks may change the very lists being walked,
 * entries are nulled or flagged during a pass and removed after it. Routines and delayed calls
 * keep a life anchor beside the bare owner pointer, and the anchor is consulted before the owner
 * is dereferenced.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/core/behaviour.h"
#include "platform/core/reflect.h"

namespace gs {

// Finished routine and delayed-call entries kept for reuse, at most this many of each.
constexpr std::size_t kSpareLimit = 256;

// A running routine, as the engine's scheduler sees it.
struct RoutineState {
    Engine* engine = nullptr;
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    // Its object pointer is null once the owner is gone; the bare owner pointer above must not be
    // followed before that is checked.
    std::shared_ptr<LifeAnchor> ownerAnchor;
    std::string name;
    WaitSpec wait;
    double wakeAt = 0;
    long resumeFrame = 0;
    // Set instead of destroying the coroutine at once, because a routine may stop itself while it
    // is still running.
    bool cancelled = false;
    bool done = false;
};

struct Engine::Invocation {
    Behaviour* owner = nullptr;
    std::shared_ptr<LifeAnchor> ownerAnchor;
    std::string operation;
    double due = 0;
    // 0 means one call; above 0 it is the seconds between calls.
    float rate = 0;
    bool cancelled = false;
};

namespace {
// Finished routine and delayed-call entries, kept for the next start so that routines and
// delayed calls in play allocate nothing once warm. Per thread, as engines are.
template <class T>
std::unique_ptr<T> reuse(std::vector<std::unique_ptr<T>>& spare) {
    if (spare.empty()) return std::make_unique<T>();
    std::unique_ptr<T> t = std::move(spare.back());
    spare.pop_back();
    return t;
}
template <class T>
void keep(std::vector<std::unique_ptr<T>>& spare, std::unique_ptr<T> t) {
    if (spare.size() < kSpareLimit) spare.push_back(std::move(t));
}
template <class T>
std::vector<std::unique_ptr<T>>& spares() {
    thread_local std::vector<std::unique_ptr<T>> spare;
    return spare;
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
    std::fputs("grimshot: a routine threw an exception\n", stderr);
    std::terminate();
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineState* s = h.promise().state;
    if (!s) return;
    const FrameClock& c = s->engine->clock();
    s->wait = std::move(spec);
    s->resumeFrame = c.frameCount + 1;  // every wait lasts at least until the next frame
    switch (s->wait.kind) {
        case WaitSpec::Kind::GameSeconds:
            // A wait of 0.5 begun at game time 10 is due at 10.5, and a change of time scale
            // alters how long that takes in reality.
            s->wakeAt = c.time + s->wait.seconds;
            break;
        case WaitSpec::Kind::RealSeconds:
            s->wakeAt = c.unscaledTime + s->wait.seconds;
            break;
        default:
            break;
    }
}

// ---- Random ----
float Random::value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen_);
}
float Random::range(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    return std::uniform_real_distribution<float>(lo, hi)(gen_);
}
int Random::range(int lo, int hiExclusive) {
    // range(0, 3) gives 0, 1 or 2; an empty range returns lo without drawing, so the generator
    // does not advance.
    if (hiExclusive <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hiExclusive - 1)(gen_);
}
Vec3 Random::insideUnitSphere() {
    // Draws points in the enclosing cube until one lies in the sphere, which spreads them evenly;
    // about 52% are kept, so the number of draws varies from call to call.
    for (;;) {
        Vec3 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}
Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

// ---- Engine ----
Engine::Engine(EngineOptions options)
    : options_(options), random_(options.seed), effectsRandom_(options.seed + 1) {
    log_.echo = options.echoLog;
    active_ = std::make_unique<Scene>(*this, "Untitled", -1);
    persistent_ = std::make_unique<Scene>(*this, "KeptAcrossLoads", -2);
}

Engine::~Engine() {
    // The scenes go first, while subsystems, routines and delayed calls still exist, because
    // tearing down an object notifies and cancels them.
    unloadScene(*active_);
    unloadScene(*persistent_);
    active_.reset();
    persistent_.reset();
    // RoutineState holds a plain handle that does not free the coroutine, so the frames that
    // remain are destroyed by hand.
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    invokes_.clear();
    subsystems_.clear();
    services_.clear();
}

Registry& Engine::registry() const {
    return Registry::global();
}

Scene& Engine::newScene(std::string name, int buildIndex) {
    return replaceActiveScene(std::make_unique<Scene>(*this, std::move(name), buildIndex));
}

Scene& Engine::replaceActiveScene(std::unique_ptr<Scene> next) {
    for (auto* s : subsystems_) s->onSceneUnloading(*active_);
    // The new scene is in place before the old one is torn down, so a parentless instantiate from
    // an onDestroy lands in the new scene.
    std::unique_ptr<Scene> old = std::move(active_);
    active_ = std::move(next);
    unloadScene(*old);
    old.reset();
    clock_.levelLoadTime = clock_.time;
    auto roots = active_->roots();
    for (auto* r : roots)
        if (r->dormant()) activateCreated(*r);
    return *active_;
}

void Engine::unloadScene(Scene& scene) {
    auto roots = scene.roots();
    for (auto* r : roots) destroyTreeNow(*r);
    scene.loaded_ = false;
}

void Engine::keepAcrossLoads(GameObject& object) {
    // The whole tree moves, whichever of its objects was named, since a tree belongs to one scene.
    GameObject& root = *object.root();
    if (&root.scene() == persistent_.get()) return;
    Scene& from = root.scene();
    std::vector<GameObject*> subtree{&root};
    // Indexes and a growing vector give breadth-first order, parents before children; an iterator
    // would be invalidated by push_back.
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (auto* c : subtree[i]->children()) subtree.push_back(c);
    for (auto* o : subtree) {
        auto owned = from.release(o);
        o->scene_ = persistent_.get();
        persistent_->adopt(std::move(owned));
    }
    persistent_->addRoot(&root);
}

GameObject* Engine::find(std::string_view path) const {
    if (auto* o = active_->find(path)) return o;
    return persistent_->find(path);
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    if (auto* o = active_->findWithTag(tag)) return o;
    return persistent_->findWithTag(tag);
}

// ---- instantiation ----
GameObject& Engine::cloneDormant(const GameObject& original, Scene& scene, GameObject* parent) {
    // Two passes: the first builds the tree and records originals with their clones in ctx.map,
    // the second copies fields. A reference from an early child to a late one needs the finished
    // map.
    CopyContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto build = [&](auto& self, const GameObject& s, GameObject* p) -> GameObject& {
        GameObject& d = scene.createDormant(s.name(), p);
        d.tag_ = s.tag_;
        d.layer_ = s.layer_;
        d.activeSelf_ = s.activeSelf_;
        d.activeInHierarchy_ = d.activeSelf_ && (p ? p->activeInHierarchy_ : true);
        d.transform().setLocalPosition(s.transform().localPosition());
        d.transform().setLocalRotation(s.transform().localRotation());
        d.transform().setLocalScale(s.transform().localScale());
        ctx.map[&s] = &d;
        for (auto& c : s.components()) {
            const ClassInfo* info = c->classInfo();
            if (!info || !info->create) {
                log_.write("Instantiate: cannot copy a component of an unregistered class on " + s.path());
                continue;
            }
            auto copy = info->create();
            copy->enabled_ = c->enabled_;
            ctx.map[c.get()] = copy.get();
            pairs.emplace_back(c.get(), copy.get());
            d.attach(std::move(copy));
        }
        for (auto* child : s.children()) self(self, *child, &d);
        return d;
    };
    GameObject& root = build(build, original, parent);
    for (auto& [s, d] : pairs)
        copyFields(*s->classInfo(), static_cast<void*>(d), static_cast<const void*>(s), ctx);
    return root;
}

void Engine::activateCreated(GameObject& root) {
    std::vector<GameObject*> subtree{&root};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (auto* c : subtree[i]->children()) subtree.push_back(c);
    // Flags are cleared on the whole tree first, so refreshActive starts from inactive objects and
    // sees the change.
    for (auto* o : subtree) {
        o->dormant_ = false;
        o->activeInHierarchy_ = false;
    }
    root.refreshActive(root.parent() ? root.parent()->activeInHierarchy() : true);
}

GameObject& Engine::instantiate(const GameObject& original, GameObject* parent) {
    Scene& scene = parent ? parent->scene() : *active_;
    GameObject& copy = cloneDormant(original, scene, parent);
    activateCreated(copy);
    return copy;
}

GameObject& Engine::instantiate(const GameObject& original, Vec3 position, Quat rotation,
                                GameObject* parent) {
    Scene& scene = parent ? parent->scene() : *active_;
    GameObject& copy = cloneDormant(original, scene, parent);
    // Placed while still dormant, so callbacks run by activation already see the requested pose.
    copy.transform().setPositionAndRotation(position, rotation);
    activateCreated(copy);
    return copy;
}

// ---- destruction ----
void Engine::destroy(GameObject& object, float delay) {
    // Nothing is destroyed here; the request waits for processDestroys near the end of a frame. A
    // negative delay counts as 0, and a second request for the same object later finds an empty
    // Ref and is dropped.
    destroys_.push_back({Ref<Object>(&object), clock_.time + std::max(0.0f, delay)});
}

void Engine::destroy(Component& component, float delay) {
    destroys_.push_back({Ref<Object>(&component), clock_.time + std::max(0.0f, delay)});
}

void Engine::destroyImmediate(GameObject& object) {
    destroyTreeNow(object);
}

// Takes requests made by onDestroy in a further round, up to 8 per frame; a chain longer than that
// goes on in the next frame.
void Engine::processDestroys() {
    // Destruction may request more destruction; keep going until nothing due is left.
    for (int round = 0; round < 8 && !destroys_.empty(); ++round) {
        // Due entries are lifted out before the first is acted on, since a callback may append to
        // destroys_ and invalidate its iterators.
        std::vector<Ref<Object>> due;
        auto keep = std::remove_if(destroys_.begin(), destroys_.end(), [&](PendingDestroy& d) {
            if (!d.target) return true;
            if (d.due <= clock_.time + 1e-9) {
                due.push_back(d.target);
                return true;
            }
            return false;
        });
        destroys_.erase(keep, destroys_.end());
        if (due.empty()) break;
        for (auto& t : due) {
            Object* o = t.get();
            // An earlier entry of this batch may have taken this one with it, such as a parent its
            // child.
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o))
                destroyTreeNow(*g);
            else if (auto* c = dynamic_cast<Component*>(o))
                destroyComponentNow(*c);
        }
    }
}

void Engine::destroyTreeNow(GameObject& root) {
    // Stops re-entry: the tree is marked before the first callback, so an onDisable or onDestroy
    // that asks for the same tree again returns here.
    if (root.destroyRequested()) return;
    std::vector<GameObject*> subtree{&root};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (auto* c : subtree[i]->children()) subtree.push_back(c);
    for (auto* o : subtree) o->markDestroyRequested();
    // The whole tree is disabled before the first onDestroy runs. Dormant objects were not
    // activated, so they get neither call.
    for (auto* o : subtree) {
        if (o->dormant_) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->enableCalled_) componentDisabled(*c);
        }
    }
    for (auto* o : subtree) {
        if (o->dormant_) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->awakeCalled_) c->onDestroy();
        }
    }
    for (auto* o : subtree)
        for (auto& c : o->components_) forgetComponent(*c);
    Scene& scene = root.scene();
    if (GameObject* p = root.parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &root), sib.end());
        root.parent_ = nullptr;
    }
    std::vector<std::unique_ptr<GameObject>> owned;
    // Ownership is gathered first and released from the back, so the deepest objects are destroyed
    // before their parents.
    for (auto* o : subtree) owned.push_back(scene.release(o));
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) it->reset();
}

void Engine::destroyComponentNow(Component& c) {
    GameObject& o = c.gameObject();
    if (c.enableCalled_) componentDisabled(c);
    if (c.awakeCalled_ && !o.dormant_) c.onDestroy();
    forgetComponent(c);
    auto& list = o.components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            list.erase(it);
            break;
        }
}

void Engine::forgetComponent(Component& c) {
    removeFromLists(c);
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        // Only flags them; tickRoutines and tickInvokes drop the entries later, without touching
        // the owner.
        stopRoutines(*b, {}, true);
        cancelInvokes(*b, {}, true);
    }
}

// ---- enable, disable and the per-frame lists ----
void Engine::componentEnabled(Component& c) {
    if (c.enableCalled_) return;
    // Set before onEnable so that a component disabling itself there is handled as enabled and
    // gets its onDisable.
    c.enableCalled_ = true;
    c.onEnable();
    if (c.startCalled_) {
        // onEnable may have disabled the component again.
        if (c.enableCalled_) addToLists(c);
    } else if (!c.startQueued_) {
        // First enable: start must run before the first update, so the lists wait for runStarts.
        // The flag keeps repeated toggling from queueing it twice.
        c.startQueued_ = true;
        pendingStart_.emplace_back(&c);
    }
    for (auto* s : subsystems_) s->onComponentEnabled(c);
}

void Engine::componentDisabled(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    removeFromLists(c);
    c.onDisable();
    for (auto* s : subsystems_) s->onComponentDisabled(c);
}

void Engine::addToLists(Component& c) {
    TickList* lists[3] = {&update_, &late_, &fixed_};
    const std::uint8_t flags[3] = {Component::kWantsUpdate, Component::kWantsLateUpdate,
                                   Component::kWantsFixedUpdate};
    for (int k = 0; k < 3; ++k) {
        if (!(c.wants_ & flags[k]) || c.tickSlot_[k] >= 0) continue;
        c.tickSlot_[k] = static_cast<int>(lists[k]->items.size());
        lists[k]->items.push_back(&c);
    }
}

void Engine::removeFromLists(Component& c) {
    TickList* lists[3] = {&update_, &late_, &fixed_};
    for (int k = 0; k < 3; ++k) {
        int slot = c.tickSlot_[k];
        if (slot < 0) continue;
        // A hole keeps the other slots and a running tick's indexes valid; tick closes the holes
        // later.
        lists[k]->items[static_cast<std::size_t>(slot)] = nullptr;
        lists[k]->holes++;
        c.tickSlot_[k] = -1;
    }
}

void Engine::tick(TickList& list, int which) {
    const std::uint8_t flag = which == 0   ? Component::kWantsUpdate
                              : which == 1 ? Component::kWantsLateUpdate
                                           : Component::kWantsFixedUpdate;
    // The size is taken once, so a component added during the pass gets its first call in the next
    // one.
    std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        switch (which) {
            case 0:
                c->update();
                break;
            case 1:
                c->lateUpdate();
                break;
            default:
                c->fixedUpdate();
                break;
        }
        // The slot is checked again because the call itself may have taken the component off the
        // list.
        if (!(c->wants_ & flag) && list.items[i] == c) {
            // The class does not override this call: stop making it.
            list.items[i] = nullptr;
            list.holes++;
            c->tickSlot_[which] = -1;
        }
    }
    // Closes the holes once they make up a quarter of the list, so 100 entries are compacted at 25
    // holes; order is kept and tickSlot_ follows.
    if (list.holes > 0 && list.holes * 4 >= list.items.size()) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < list.items.size(); ++r) {
            Component* c = list.items[r];
            if (!c) continue;
            c->tickSlot_[which] = static_cast<int>(w);
            list.items[w++] = c;
        }
        list.items.resize(w);
        list.holes = 0;
    }
}

void Engine::runStarts() {
    // The size is read afresh, so components enabled by a start() are started in this same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->startCalled_ || !c->enableCalled_) continue;  // queued again when enabled
        c->startCalled_ = true;
        c->start();
        if (c->enableCalled_) addToLists(*c);
    }
    pendingStart_.clear();
}

void Engine::runFixed() {
    fixedAccumulator_ += clock_.deltaTime;
    float frameDelta = clock_.deltaTime;
    // Each round uses the step length in force when it starts (bullet time changes it).
    int guard = 0;
    // With a step of 0.02 and 0.05 accumulated, two rounds run and 0.01 stays for the next frame.
    // The small tolerance absorbs rounding, and the guard ends the loop after 1000 rounds.
    while (clock_.fixedDeltaTime > 0 && fixedAccumulator_ + 1e-7 >= clock_.fixedDeltaTime && guard++ < 1000) {
        float step = clock_.fixedDeltaTime;
        fixedAccumulator_ -= step;
        clock_.fixedTime += step;
        clock_.inFixedStep = true;
        clock_.deltaTime = step;
        runStarts();
        tick(fixed_, 2);
        for (auto* s : subsystems_) s->fixedStep(step);
        clock_.inFixedStep = false;
        clock_.deltaTime = frameDelta;
    }
    if (guard >= 1000) fixedAccumulator_ = 0;
}

void Engine::step(float realDelta) {
    realDelta = std::clamp(realDelta, 0.0f, clock_.maximumRealFrame);
    for (auto* s : subsystems_) s->beginFrame();
    clock_.frameCount++;
    clock_.unscaledDeltaTime = realDelta;
    clock_.unscaledTime += realDelta;
    // The scale applies before the cap: 0.02 real seconds at a scale of 0.5 give 0.01 unless the
    // maximum is lower.
    clock_.deltaTime = std::min(realDelta * clock_.timeScale, clock_.maximumDeltaTime);
    clock_.time += clock_.deltaTime;
    // Four fifths old, one fifth new: 0.010 followed by a 0.020 frame gives 0.012. The first frame
    // seeds it.
    smoothDelta_ = clock_.frameCount == 1 ? clock_.deltaTime : smoothDelta_ * 0.8f + clock_.deltaTime * 0.2f;
    clock_.smoothDeltaTime = smoothDelta_;

    runStarts();
    runFixed();
    runStarts();
    tick(update_, 0);
    tickRoutines();
    tickInvokes();
    for (auto* s : subsystems_) s->afterUpdate();
    tick(late_, 1);
    for (auto* s : subsystems_) s->afterLateUpdate();
    processDestroys();
    // Moved out first, so a callback queued by one of these runs in the next frame.
    auto eof = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& f : eof) f();
    for (auto* s : subsystems_) s->endFrame();
}

// ---- routines ----
std::size_t Engine::routineCount() const {
    std::size_t n = 0;
    for (auto& r : routines_)
        if (!r->done && !r->cancelled) ++n;
    return n;
}

void Engine::startRoutine(Behaviour& owner, std::string name, Routine routine) {
    // The coroutine is owned here from now on, so the early exit for an inactive object has to
    // destroy it.
    Routine::Handle h = routine.release();
    if (!h) return;
    if (!owner.gameObject().activeInHierarchy() || owner.gameObject().dormant()) {
        log_.write("Routine \"" + name + "\" not started: " + owner.gameObject().path() + " is inactive");
        h.destroy();
        return;
    }
    std::unique_ptr<RoutineState> state = reuse(spares<RoutineState>());
    state->engine = this;
    state->handle = h;
    state->owner = &owner;
    state->ownerAnchor = owner.anchor();
    state->name = std::move(name);
    RoutineState* s = state.get();
    // State and list entry must be in place before the first resume: a wait reads the state, and
    // the routine may stop itself by name.
    h.promise().state = s;
    routines_.push_back(std::move(state));
    // Runs to its first wait at once.
    h.resume();
    if (h.done()) s->done = true;
}

void Engine::stopRoutines(const Behaviour& owner, std::string_view name, bool all) {
    for (auto& r : routines_)
        if (r->owner == &owner && (all || r->name == name)) r->cancelled = true;
}

bool Engine::isRoutineRunning(const Behaviour& owner, std::string_view name) const {
    for (auto& r : routines_)
        if (r->owner == &owner && r->name == name && !r->done && !r->cancelled) return true;
    return false;
}

void Engine::objectDeactivated(GameObject& o) {
    for (auto& r : routines_)
        if (r->ownerAnchor->object && &r->owner->gameObject() == &o) r->cancelled = true;
    for (auto& inv : invokes_)
        if (inv->ownerAnchor->object && &inv->owner->gameObject() == &o) inv->cancelled = true;
}

void Engine::tickRoutines() {
    // Routines started during this pass have already run to their first wait and are not looked at
    // until the next frame.
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState* r = routines_[i].get();
        if (r->done || r->cancelled || !r->ownerAnchor->object) continue;
        // A routine started in frame 7 has resumeFrame 8, so this pass skips it in frame 7 even
        // when its wait time is 0.
        if (clock_.frameCount < r->resumeFrame) continue;
        bool due = false;
        switch (r->wait.kind) {
            case WaitSpec::Kind::NextFrame:
                due = true;
                break;
            case WaitSpec::Kind::GameSeconds:
                due = clock_.time + 1e-6 >= r->wakeAt;
                break;
            case WaitSpec::Kind::RealSeconds:
                due = clock_.unscaledTime + 1e-6 >= r->wakeAt;
                break;
            case WaitSpec::Kind::Until:
                due = !r->wait.condition || r->wait.condition();
                break;
        }
        // The condition is outside code and may have cancelled the routine.
        if (!due || r->cancelled) continue;
        r->handle.resume();
        if (r->handle.done()) r->done = true;
    }
    // Live routines first, in their order; the finished ones are freed from the tail (compacted
    // by hand: a stable partition would take a buffer from the heap every time).
    std::size_t live = 0;
    // [A, finished, C] becomes [A, C, finished] with live = 2.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        const RoutineState& r = *routines_[i];
        if (r.done || r.cancelled || !r.ownerAnchor->object) continue;
        if (live != i) std::swap(routines_[live], routines_[i]);
        ++live;
    }
    // A frame's locals may start routines as they are destroyed; those join after `finished`.
    const std::size_t finished = routines_.size();
    // Coroutine frames go first, while the states still stand, since destructors in them may call
    // the engine.
    for (std::size_t i = live; i < finished; ++i) routines_[i]->handle.destroy();
    for (std::size_t i = live; i < finished; ++i) {
        *routines_[i] = RoutineState{};
        keep(spares<RoutineState>(), std::move(routines_[i]));
    }
    routines_.erase(routines_.begin() + static_cast<std::ptrdiff_t>(live),
                    routines_.begin() + static_cast<std::ptrdiff_t>(finished));
}

// ---- delayed calls ----
void Engine::addInvoke(Behaviour& owner, std::string operation, float delay, float rate) {
    std::unique_ptr<Invocation> inv = reuse(spares<Invocation>());
    inv->owner = &owner;
    inv->ownerAnchor = owner.anchor();
    inv->operation = std::move(operation);
    inv->due = clock_.time + std::max(0.0f, delay);
    inv->rate = rate;
    invokes_.push_back(std::move(inv));
}

void Engine::cancelInvokes(const Behaviour& owner, std::string_view operation, bool all) {
    for (auto& inv : invokes_)
        if (inv->owner == &owner && (all || inv->operation == operation)) inv->cancelled = true;
}

bool Engine::isInvoking(const Behaviour& owner, std::string_view operation, bool any) const {
    for (auto& inv : invokes_)
        if (inv->owner == &owner && !inv->cancelled && inv->ownerAnchor->object &&
            (any || inv->operation == operation))
            return true;
    return false;
}

void Engine::tickInvokes() {
    std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Invocation* inv = invokes_[i].get();
        if (inv->cancelled || !inv->ownerAnchor->object) continue;
        if (clock_.time + 1e-6 < inv->due) continue;
        // Counted on from the due time, not from now, so late frames do not shift the rhythm: due
        // 1.0 at rate 0.5 gives 1.5 even when called at 1.02. An entry that is far overdue still
        // gets a single call per frame.
        if (inv->rate > 0)
            inv->due += inv->rate;
        else
            inv->cancelled = true;
        // A one-shot is marked before its call, so the operation may schedule itself anew and
        // isInvoking no longer counts the old entry.
        if (!callOperation(*inv->owner, inv->operation)) {
            log_.write("Invoke: no operation \"" + inv->operation + "\" on " +
                       inv->owner->gameObject().path());
            inv->cancelled = true;
        }
    }
    // Same compaction as for routines; here the tail can be cut with resize, since resetting an
    // entry runs no user code.
    std::size_t live = 0;
    for (std::size_t i = 0; i < invokes_.size(); ++i) {
        const Invocation& inv = *invokes_[i];
        if (inv.cancelled || !inv.ownerAnchor->object) continue;
        if (live != i) std::swap(invokes_[live], invokes_[i]);
        ++live;
    }
    for (std::size_t i = live; i < invokes_.size(); ++i) {
        *invokes_[i] = Invocation{};
        keep(spares<Invocation>(), std::move(invokes_[i]));
    }
    invokes_.resize(live);
}

}  // namespace gs
