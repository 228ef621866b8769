/*
 * Plays a controller's state machine on one object and writes the results into fields of that
 * object's components. setController sizes the parameter values, layer states and curve bindings
 * to the asset, so indices taken from the asset fit these vectors. An enabled animator joins the
 * AnimSystem's list, and the system calls advance once a frame: time moves on, a transition may
 * fire, the current state's curves are written, and then the IK pass runs. Calls by name go
 * through resolve, which turns a bad name or kind into -1, and the id overloads ignore that.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/anim_system.h"

namespace gs {

void Animator::reflect(Reflect<Animator>& r) {
    r.field("controller", &Animator::controller);
    r.field("speed", &Animator::speed);
    r.operation("setTrigger", &Animator::setTriggerNamed);
    r.operation("resetTrigger", &Animator::resetTriggerNamed);
    r.operation("play", &Animator::playState);
}

void Animator::awake() {
    // A controller set before awake is kept, since loaded_ is already true by then.
    if (!loaded_) setController(controller);
}

void Animator::onEnable() {
    if (auto* s = engine().service<AnimSystem>()) {
        system_ = s;
        s->attach(*this);
    } else {
        // The \x01 prefix keeps this key apart from parameter names, which go into the same
        // warned_ list.
        warnOnce("\x01system", "Animator \"" + gameObject().path() + "\": no animation system installed");
    }
}

void Animator::onDisable() {
    if (system_) system_->detach(*this);
}

void Animator::setController(const std::string& name) {
    controller = name;
    AnimatorControllerPtr c;
    if (!name.empty()) {
        if (auto* s = engine().service<AnimSystem>()) c = s->controller(name);
    }
    setController(std::move(c));
    controller = name;
}

void Animator::setController(AnimatorControllerPtr c) {
    loaded_ = true;
    asset_ = std::move(c);
    controller = asset_ ? asset_->name() : std::string();
    values_.clear();
    layers_.clear();
    bindings_.clear();
    if (!asset_) return;
    // One slot per curve in the whole controller, found by AnimCurve::index; the clear above
    // dropped matches made for the previous asset.
    bindings_.resize(asset_->curveCount());
    for (const auto& p : asset_->parameters())
        values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    for (const auto& l : asset_->layers()) {
        LayerState ls;
        // A layer without states keeps state -1, which getCurrentStateInfo and advance skip.
        if (!l.states.empty()) enter(ls, l, l.defaultState, 0);
        layers_.push_back(ls);
    }
}

void Animator::warnOnce(std::string_view key, const std::string& line) const {
    for (const auto& w : warned_)
        if (w == key) return;
    warned_.emplace_back(key);
    engine().log(line);
}

int Animator::resolve(std::string_view name, AnimParamKind kind) const {
    int id = parameterId(name);
    if (id < 0) {
        warnOnce(name,
                 "Animator \"" + gameObject().path() + "\": no parameter \"" + std::string(name) + "\"");
        return -1;
    }
    AnimParamKind actual = asset_->parameters()[id].kind;
    if (actual != kind) {
        warnOnce(name, "Animator \"" + gameObject().path() + "\": parameter \"" + std::string(name) +
                           "\" is a " + animParamKindName(actual) + ", not a " + animParamKindName(kind));
        return -1;
    }
    return id;
}

AnimatorStateInfo Animator::getCurrentStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= layerCount() || layers_[layer].state < 0) return info;
    const AnimStateDef& s = asset_->layers()[layer].states[layers_[layer].state];
    info.name = s.name;
    info.length = s.length;
    info.loop = s.loop;
    // Not wrapped: 3 s into a 2 s loop reads 1.5. AnimatorController::parse refuses lengths of 0
    // or less, so it yields no zero divisor.
    info.normalizedTime = layers_[layer].time / s.length;
    return info;
}

void Animator::enter(LayerState& ls, const AnimLayerDef& def, int state, float normalized) {
    ls.state = state;
    ls.time = normalized * def.states[state].length;
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
    if (asset_) {
        // With layer -1 the first layer that knows the state takes it; its curves are written at
        // the next advance.
        for (int l = 0; l < layerCount(); ++l) {
            if (layer >= 0 && l != layer) continue;
            int s = asset_->findState(l, state);
            if (s < 0) continue;
            enter(layers_[l], asset_->layers()[l], s, normalizedTime);
            return;
        }
    }
    warnOnce(std::string("\x01state:") + std::string(state),
             "Animator \"" + gameObject().path() + "\": no state \"" + std::string(state) + "\"");
}

void Animator::applyCurves(const AnimStateDef& state, float normalized) {
    // A loop keeps the fraction, so 2.25 samples at 0.25 and exactly 1 is back at 0; a one-shot
    // state holds its last key past the end.
    float t = state.loop ? normalized - std::floor(normalized) : std::clamp(normalized, 0.0f, 1.0f);
    for (const AnimCurve& curve : state.curves) {
        Binding& b = bindings_[curve.index];
        if (!b.resolved) {
            // Looked up once: a missing component means the curve has nothing to drive here.
            b.resolved = true;
            if (Component* c = gameObject().getByClassName(curve.component)) {
                const FieldInfo* f = c->classInfo() ? c->classInfo()->findField(curve.field) : nullptr;
                // The type must match exactly, because the write below casts the field's raw
                // address to Vec3 or float.
                std::string want = curve.width == 3 ? "vec3" : "float";
                if (f && f->codec->typeName() == want) {
                    b.target = c;
                    b.field = f;
                } else {
                    warnOnce("\x01curve:" + curve.component + "." + curve.field,
                             "Animator \"" + gameObject().path() + "\": " + curve.component + " has no " +
                                 want + " field \"" + curve.field + "\"");
                }
            }
        }
        Component* c = b.target.get();
        if (!c) continue;
        void* at = b.field->address(static_cast<void*>(c));
        Vec3 v = curve.sample(t);
        if (curve.width == 3)
            *static_cast<Vec3*>(at) = v;
        else
            *static_cast<float*>(at) = v.x;
    }
}

bool Animator::holds(const AnimCondition& c) const {
    const Value& v = values_[c.parameter];
    switch (c.mode) {
        case AnimCondMode::If:
            return v.b;
        case AnimCondMode::IfNot:
            return !v.b;
        case AnimCondMode::Equals:
            // The threshold is a float cut to an int, so 2.9 compares as 2; Greater and Less use
            // it uncut, so 3 passes Greater 2.5.
            return v.i == static_cast<int>(c.threshold);
        case AnimCondMode::NotEqual:
            return v.i != static_cast<int>(c.threshold);
        case AnimCondMode::Greater:
            return asset_->parameters()[c.parameter].kind == AnimParamKind::Int ? v.i > c.threshold
                                                                                : v.f > c.threshold;
        case AnimCondMode::Less:
            return asset_->parameters()[c.parameter].kind == AnimParamKind::Int ? v.i < c.threshold
                                                                                : v.f < c.threshold;
    }
    return false;
}

void Animator::advance(float deltaTime) {
    if (asset_) {
        const auto& defs = asset_->layers();
        for (std::size_t l = 0; l < layers_.size(); ++l) {
            LayerState& ls = layers_[l];
            if (ls.state < 0) continue;
            const AnimLayerDef& def = defs[l];
            const AnimStateDef& cur = def.states[ls.state];
            ls.time += deltaTime * speed * cur.speed;
            if (ls.time < 0) ls.time = 0;
            float normalized = ls.time / cur.length;
            auto passes = [&](const AnimTransition& t, bool fromAny) {
                // Without this, an any-state transition whose bool stays true would re-enter its
                // own state each frame and hold it at the start.
                if (fromAny && t.to == ls.state && !t.canTransitionToSelf) return false;
                // normalized counts whole loops, so an exitTime of 1.5 waits for one and a half; a
                // negative one means no wait.
                if (t.exitTime >= 0 && normalized < t.exitTime) return false;
                for (const auto& c : t.conditions)
                    if (!holds(c)) return false;
                return true;
            };
            const AnimTransition* fired = nullptr;
            // Any-state transitions are tried first, then the current state's own; in each list
            // the first that passes wins.
            for (const auto& t : def.fromAny)
                if (passes(t, true)) {
                    fired = &t;
                    break;
                }
            if (!fired)
                for (const auto& t : def.fromState[ls.state])
                    if (passes(t, false)) {
                        fired = &t;
                        break;
                    }
            // Layers run in order over shared values, so a trigger used here is already clear for
            // the layers after it.
            if (fired) {
                // A trigger is used up by the transition it fires.
                for (const auto& c : fired->conditions)
                    if (asset_->parameters()[c.parameter].kind == AnimParamKind::Trigger)
                        values_[c.parameter].b = false;
                enter(ls, def, fired->to, fired->offset);
            }
            // Read again because a transition may have changed the state, whose curves then apply
            // in this same frame.
            const AnimStateDef& now = def.states[ls.state];
            if (!now.curves.empty()) applyCurves(now, ls.time / now.length);
        }
    }
    // The IK pass: components may add or remove components while it runs.
    GameObject& go = gameObject();
    // Runs even with no controller. The size is read again on each turn, so components added
    // meanwhile are reached too.
    for (std::size_t i = 0; i < go.components().size(); ++i) {
        Component* c = go.components()[i].get();
        if (c != this && c->isActiveAndEnabled()) c->onAnimatorIK(0);
    }
}

}  // namespace gs
