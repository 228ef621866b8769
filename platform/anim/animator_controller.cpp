/*
 * Turns a JSON description of an animator into a read-only AnimatorController, and samples its
 * curves. loadFile reads the text and hands it to parse, which takes the parameters first and then
 * each layer's states, default state and transitions, because later parts name earlier ones and
 * are stored as indices into them. A broken rule throws AnimatorControllerError with the place in
 * the message, so the caller gets a whole controller or none. The playing Animator relies on the
 * checks made here, such as positive lengths and valid indices, and does not repeat them.
 */
#include "platform/anim/animator_controller.h"

#include <cmath>
#include <fstream>
#include <initializer_list>

namespace gs {

using Json = nlohmann::json;

const char* animParamKindName(AnimParamKind kind) {
    switch (kind) {
        case AnimParamKind::Bool:
            return "bool";
        case AnimParamKind::Int:
            return "int";
        case AnimParamKind::Float:
            return "float";
        case AnimParamKind::Trigger:
            return "trigger";
    }
    return "?";
}

namespace {

// Being noreturn, it lets kindOf and stateIndex end in a call to it without a return value.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw AnimatorControllerError(where + ": " + what);
}

// Typos in hand-written controllers should not pass silently.
void onlyKeys(const Json& j, const std::string& where, std::initializer_list<const char*> allowed) {
    // Also turns away arrays and null, so the lookups by key that follow can count on an object.
    if (!j.is_object()) fail(where, "expected a JSON object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) fail(where, "unknown key \"" + it.key() + "\"");
    }
}

// Absence gives the fallback, but a key that is present with the wrong type is an error rather
// than being ignored.
float number(const Json& j, const std::string& where, const char* key, float fallback) {
    if (!j.contains(key)) return fallback;
    const Json& v = j[key];
    if (!v.is_number()) fail(where, std::string("\"") + key + "\" must be a number");
    float f = v.get<float>();
    // JSON allows 1e39, which is beyond the range of a float, so the check comes after the
    // narrowing.
    if (!std::isfinite(f)) fail(where, std::string("\"") + key + "\" must be finite");
    return f;
}

bool flag(const Json& j, const std::string& where, const char* key, bool fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_boolean()) fail(where, std::string("\"") + key + "\" must be true or false");
    return j[key].get<bool>();
}

std::string text(const Json& j, const std::string& where, const char* key) {
    if (!j.contains(key) || !j[key].is_string()) fail(where, std::string("\"") + key + "\" must be a string");
    return j[key].get<std::string>();
}

AnimParamKind kindOf(const std::string& s, const std::string& where) {
    if (s == "bool") return AnimParamKind::Bool;
    if (s == "int") return AnimParamKind::Int;
    if (s == "float") return AnimParamKind::Float;
    if (s == "trigger") return AnimParamKind::Trigger;
    fail(where, "unknown parameter type \"" + s + "\" (bool, int, float or trigger)");
}

}  // namespace

// Interpolates linearly between neighbouring keys and holds the end values outside them; times
// must not be empty. Keys (0, 0), (0.5, 10) and (1, 0) give u = 0.5 and a result of 5 at t = 0.25.
// Two keys at the same time make a jump: t at that time gives the first one's value, and anything
// later starts from the second.
glm::vec3 AnimCurve::sample(float t) const {
    if (t <= times.front()) return values.front();
    for (std::size_t i = 1; i < times.size(); ++i) {
        if (t > times[i]) continue;
        float span = times[i] - times[i - 1];
        float u = span > 0 ? (t - times[i - 1]) / span : 1.0f;
        return values[i - 1] + (values[i] - values[i - 1]) * u;
    }
    return values.back();
}

int AnimatorController::findParameter(std::string_view n) const {
    auto it = paramIndex_.find(n);
    return it == paramIndex_.end() ? -1 : it->second;
}

int AnimatorController::findState(int layer, std::string_view n) const {
    // The range check lets callers pass a layer number without testing it first.
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const auto& states = layers_[layer].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::parse(const Json& j, std::string name) {
    auto c = std::make_shared<AnimatorController>();
    c->name_ = name;
    const std::string top = "animator \"" + name + "\"";
    // "about" is accepted but not read, which leaves room for a note in the file.
    onlyKeys(j, top, {"parameters", "layers", "defaultState", "states", "transitions", "about"});

    if (j.contains("parameters")) {
        const Json& ps = j["parameters"];
        if (!ps.is_object()) fail(top, "\"parameters\" must map names to types");
        // The library keeps object keys sorted, so parameter indices follow the order of the names
        // and not the order in the file.
        for (auto it = ps.begin(); it != ps.end(); ++it) {
            std::string where = top + " parameter \"" + it.key() + "\"";
            AnimParamDef p;
            p.name = it.key();
            // The short form is "speed": "float"; the long form is {"type": "float", "default":
            // 1}.
            if (it->is_string()) {
                p.kind = kindOf(it->get<std::string>(), where);
            } else {
                onlyKeys(*it, where, {"type", "default"});
                p.kind = kindOf(text(*it, where, "type"), where);
                if (it->contains("default")) {
                    const Json& d = (*it)["default"];
                    // A float takes a whole number too, but an int refuses 1.5 instead of cutting
                    // it to 1.
                    if (p.kind == AnimParamKind::Float && d.is_number())
                        p.defaultFloat = d.get<float>();
                    else if (p.kind == AnimParamKind::Int && d.is_number_integer())
                        p.defaultInt = d.get<int>();
                    else if ((p.kind == AnimParamKind::Bool || p.kind == AnimParamKind::Trigger) &&
                             d.is_boolean())
                        p.defaultBool = d.get<bool>();
                    else
                        fail(where, "default does not match the type");
                }
            }
            // The index is taken before the push, so it is the slot the parameter is about to
            // fill. Animator keeps its values under the same index.
            c->paramIndex_.emplace(p.name, static_cast<int>(c->params_.size()));
            c->params_.push_back(std::move(p));
        }
    }

    // Handles one layer for both file shapes. States come first, since the default state and the
    // transitions are resolved against them by name.
    auto parseLayer = [&](const Json& lj, std::string layerName) {
        AnimLayerDef layer;
        layer.name = std::move(layerName);
        std::string lw = top + " layer \"" + layer.name + "\"";
        if (lj.contains("states")) {
            if (!lj["states"].is_array()) fail(lw, "\"states\" must be an array");
            for (const Json& sj : lj["states"]) {
                std::string sw = lw + " state";
                onlyKeys(sj, sw, {"name", "length", "loop", "speed", "curves"});
                AnimStateDef s;
                s.name = text(sj, sw, "name");
                sw += " \"" + s.name + "\"";
                // Names must be unique within a layer, because lookups return the first match and
                // a second state could not be reached.
                for (auto& other : layer.states)
                    if (other.name == s.name) fail(sw, "declared twice");
                s.length = number(sj, sw, "length", 1);
                // Animator divides elapsed time by the length.
                if (s.length <= 0) fail(sw, "length must be above 0");
                s.loop = flag(sj, sw, "loop", false);
                s.speed = number(sj, sw, "speed", 1);
                if (sj.contains("curves")) {
                    if (!sj["curves"].is_array()) fail(sw, "\"curves\" must be an array");
                    for (const Json& cj : sj["curves"]) {
                        onlyKeys(cj, sw + " curve", {"component", "field", "keys"});
                        AnimCurve curve;
                        curve.component = text(cj, sw + " curve", "component");
                        curve.field = text(cj, sw + " curve", "field");
                        std::string cw = sw + " curve " + curve.component + "." + curve.field;
                        if (!cj.contains("keys") || !cj["keys"].is_array() || cj["keys"].empty())
                            fail(cw, "needs \"keys\": [[time, value...], ...]");
                        for (const Json& k : cj["keys"]) {
                            // Two entries are a time and a float, four a time and a vec3.
                            if (!k.is_array() || (k.size() != 2 && k.size() != 4))
                                fail(cw, "a key is [time, value] or [time, x, y, z]");
                            for (const Json& x : k)
                                if (!x.is_number()) fail(cw, "keys hold numbers");
                            int width = k.size() == 2 ? 1 : 3;
                            // The width chooses the type of field Animator writes, so it cannot
                            // vary inside a curve.
                            if (!curve.times.empty() && width != curve.width)
                                fail(cw, "keys of one curve have one width");
                            curve.width = width;
                            float t = k[0].get<float>();
                            // Equal times are allowed, as in 0, 0.5, 0.5, 1, and make a step in
                            // sample; 0.5 followed by 0.2 is refused.
                            if (t < 0 || t > 1 || (!curve.times.empty() && t < curve.times.back()))
                                fail(cw, "key times rise from 0 to 1");
                            curve.times.push_back(t);
                            // A single value goes in x, the component applyCurves reads for a
                            // float field.
                            curve.values.emplace_back(k[1].get<float>(),
                                                      width == 3 ? k[2].get<float>() : 0.0f,
                                                      width == 3 ? k[3].get<float>() : 0.0f);
                        }
                        // The count runs on across the controller's states and layers, so the
                        // index is unique and fits Animator's bindings_.
                        curve.index = c->curveCount_++;
                        s.curves.push_back(std::move(curve));
                    }
                }
                layer.states.push_back(std::move(s));
            }
        }
        // One list per state, empty or not, so advance can index it by the current state.
        layer.fromState.resize(layer.states.size());
        auto stateIndex = [&](const std::string& n, const std::string& where) {
            for (std::size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == n) return static_cast<int>(i);
            fail(where, "no state \"" + n + "\"");
        };
        if (lj.contains("defaultState")) {
            if (!lj["defaultState"].is_string()) fail(lw, "\"defaultState\" must be a state name");
            layer.defaultState = stateIndex(lj["defaultState"].get<std::string>(), lw);
        }
        if (lj.contains("transitions")) {
            if (!lj["transitions"].is_array()) fail(lw, "\"transitions\" must be an array");
            // Transitions have no names, so messages number them from 0 within the layer.
            int n = 0;
            for (const Json& tj : lj["transitions"]) {
                std::string tw = lw + " transition " + std::to_string(n++);
                onlyKeys(tj, tw, {"from", "to", "when", "exitTime", "offset", "canTransitionToSelf"});
                std::string from = text(tj, tw, "from");
                AnimTransition t;
                t.to = stateIndex(text(tj, tw, "to"), tw);
                // -1 stands for no exit time, as advance tests it only from 0 up.
                t.exitTime = number(tj, tw, "exitTime", -1);
                t.offset = number(tj, tw, "offset", 0);
                t.canTransitionToSelf = flag(tj, tw, "canTransitionToSelf", false);
                if (tj.contains("when")) {
                    const Json& w = tj["when"];
                    if (!w.is_array()) fail(tw, "\"when\" must be an array of conditions");
                    for (const Json& cj : w) {
                        AnimCondition cond;
                        std::string pname;
                        std::string op;
                        if (cj.is_string()) {
                            pname = cj.get<std::string>();
                            op = "if";
                            // "!armed" asks for the parameter armed to be false; without the mark
                            // it must be true.
                            if (!pname.empty() && pname[0] == '!') {
                                pname.erase(0, 1);
                                op = "ifNot";
                            }
                        } else {
                            onlyKeys(cj, tw, {"parameter", "equals", "notEqual", "greater", "less"});
                            pname = text(cj, tw, "parameter");
                            for (const char* k : {"equals", "notEqual", "greater", "less"})
                                if (cj.contains(k)) {
                                    // A range takes two conditions, such as greater 1 and less 5,
                                    // because a transition needs all of its conditions to hold.
                                    if (!op.empty()) fail(tw, "a condition has one comparison");
                                    op = k;
                                    cond.threshold = number(cj, tw, k, 0);
                                }
                            if (op.empty()) fail(tw, "a condition on \"" + pname + "\" needs a comparison");
                        }
                        // Works because the parameters were read before the layers.
                        cond.parameter = c->findParameter(pname);
                        if (cond.parameter < 0) fail(tw, "undeclared parameter \"" + pname + "\"");
                        AnimParamKind kind = c->params_[cond.parameter].kind;
                        bool boolish = kind == AnimParamKind::Bool || kind == AnimParamKind::Trigger;
                        if (op == "if")
                            cond.mode = AnimCondMode::If;
                        else if (op == "ifNot")
                            cond.mode = AnimCondMode::IfNot;
                        else if (op == "equals")
                            cond.mode = AnimCondMode::Equals;
                        else if (op == "notEqual")
                            cond.mode = AnimCondMode::NotEqual;
                        else if (op == "greater")
                            cond.mode = AnimCondMode::Greater;
                        else
                            cond.mode = AnimCondMode::Less;
                        // Bools take if and ifNot, triggers only if, ints the four comparisons and
                        // floats only greater and less. The >= tests depend on the declaration
                        // order of AnimCondMode, so a mode added or moved there can change what
                        // passes.
                        bool fits = boolish
                                        ? (cond.mode == AnimCondMode::If ||
                                           (cond.mode == AnimCondMode::IfNot && kind == AnimParamKind::Bool))
                                        : (kind == AnimParamKind::Int ? cond.mode >= AnimCondMode::Equals
                                                                      : cond.mode >= AnimCondMode::Greater);
                        if (!fits)
                            fail(tw, "\"" + op + "\" does not apply to the " +
                                         std::string(animParamKindName(kind)) + " \"" + pname + "\"");
                        t.conditions.push_back(cond);
                    }
                }
                // "any" is tested before state names. Both kinds of list keep the file's order,
                // which is the priority advance gives them.
                if (from == "any")
                    layer.fromAny.push_back(std::move(t));
                else
                    layer.fromState[stateIndex(from, tw)].push_back(std::move(t));
            }
        }
        c->layers_.push_back(std::move(layer));
    };

    if (j.contains("layers")) {
        if (j.contains("states") || j.contains("transitions") || j.contains("defaultState"))
            fail(top, "give either \"layers\" or one layer's \"states\", not both");
        if (!j["layers"].is_array()) fail(top, "\"layers\" must be an array");
        for (const Json& lj : j["layers"]) {
            onlyKeys(lj, top + " layer", {"name", "defaultState", "states", "transitions"});
            parseLayer(lj, lj.contains("name") ? text(lj, top + " layer", "name") : "Layer");
        }
    } else {
        // The flat form is copied into a layer object of its own, so both forms share one parser
        // and one set of checks.
        Json layer = Json::object();
        for (const char* k : {"defaultState", "states", "transitions"})
            if (j.contains(k)) layer[k] = j[k];
        parseLayer(layer, "Base Layer");
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::loadFile(const std::string& path,
                                                                       std::string name) {
    std::ifstream in(path);
    if (!in) throw AnimatorControllerError(path + ": cannot be read");
    // No callback, no exceptions, comments allowed: a syntax error comes back as a discarded
    // value, tested next.
    Json j = Json::parse(in, nullptr, false, true);
    if (j.is_discarded()) throw AnimatorControllerError(path + ": not valid JSON");
    try {
        return parse(j, std::move(name));
    } catch (const AnimatorControllerError& e) {
        // Puts the path in front, so the message leads from the file to the animator and on to the
        // part that failed.
        throw AnimatorControllerError(path + ": " + e.what());
    }
}

}  // namespace gs
