/*
 * Stores event calls as data (a target reference, an operation name, an optional class name and an
 * argument) and runs them through the class info of components. Reading JSON works in two phases:
 * the shape of each entry is checked at once, while its target and argument are settled in a
 * deferred step, since the argument's kind depends on the operation found on the target. Invoking
 * looks every operation up again by name, using the same resolve step as loading. Copying and
 * writing cover these calls but not the listeners, which exist at run time alone.
 */
#include "platform/core/event_list.h"

namespace gs {

// True means the operation was found and called; a component without class info or without that
// operation gives false. The argument is handed over without comparing its kind to the
// operation's.
bool callOperation(Component& component, std::string_view operation, const OpArg& arg) {
    const ClassInfo* info = component.classInfo();
    if (!info) return false;
    const OperationInfo* op = info->findOperation(operation);
    if (!op) return false;
    op->call(component, arg);
    return true;
}

// The outputs are meaningful only when this returns true: a component target that lacks the
// operation still leaves `component` set, with `op` null.
bool EventList::resolve(const EventCall& call, Component*& component, const OperationInfo*& op) {
    component = nullptr;
    op = nullptr;
    Object* target = call.target.get();
    if (!target) return false;
    // A component target is used as it is, without consulting the call's class name.
    if (auto* c = dynamic_cast<Component*>(target)) {
        if (!c->classInfo()) return false;
        component = c;
        op = c->classInfo()->findOperation(call.operation);
        return op != nullptr;
    }
    auto* g = dynamic_cast<GameObject*>(target);
    if (!g) return false;
    // For an object target the first match in component order wins. With components A and B both
    // offering "open", an empty class name picks A, and naming B's class picks B.
    for (auto& c : g->components()) {
        if (!c->classInfo()) continue;
        if (!call.component.empty() && !c->classInfo()->isA(call.component)) continue;
        if (const OperationInfo* o = c->classInfo()->findOperation(call.operation)) {
            component = c.get();
            op = o;
            return true;
        }
    }
    return false;
}

void EventList::invoke() const {
    // Copy first: a call may change this list (or destroy its owner).
    auto calls_ = calls;
    auto listeners = listeners_;
    for (auto& call : calls_) {
        Component* c;
        const OperationInfo* op;
        // Resolved at its turn rather than up front, so a call whose target reference has become
        // null by then is skipped and the rest still run.
        if (resolve(call, c, op)) op->call(*c, call.argument);
    }
    for (auto& l : listeners) l();
}

void CodecImpl<EventList>::read(void* v, const Json& j, ReadContext& ctx) const {
    auto* list = static_cast<EventList*>(v);
    // Reading replaces earlier calls, and null gives an empty list.
    list->calls.clear();
    if (j.is_null()) return;
    if (!j.is_array()) detail::typeMismatch(ctx, "an event list (array of calls)", j);
    list->calls.resize(j.size());
    std::string base = ctx.fieldPath;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        ctx.fieldPath = base + "[" + std::to_string(i) + "]";
        if (!e.is_object() || !e.contains("target") || !e.contains("op"))
            ctx.fail("an event call is {\"target\": path, \"op\": name, \"component\"?, \"arg\"?}");
        // A misspelled key such as "agr" is reported instead of being taken for a missing
        // argument.
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "op" && it.key() != "component" && it.key() != "arg")
                ctx.fail("unknown key \"" + it.key() + "\" in an event call");
        EventCall& call = list->calls[i];
        if (!e["op"].is_string()) ctx.fail("\"op\" must be an operation name");
        call.operation = e["op"].get<std::string>();
        if (e.contains("component")) {
            if (!e["component"].is_string()) ctx.fail("\"component\" must be a class name");
            call.component = e["component"].get<std::string>();
        }
        // A missing "arg" becomes null, so leaving it out and writing null mean the same below.
        Json arg = e.contains("arg") ? e["arg"] : Json();
        Json target = e["target"];
        // The argument's kind is checked against the operation once the target is known.
        ctx.defer([list, i, arg, target](ReadContext& c) {
            EventCall& call = list->calls[i];
            Object* t = detail::resolveReference(target, c, typeid(Object), true, {});
            call.target.reset(t);
            Component* comp;
            const OperationInfo* op;
            if (!EventList::resolve(call, comp, op))
                c.fail("no operation \"" + call.operation + "\"" +
                       (call.component.empty() ? std::string() : " on " + call.component) + " at the target");
            switch (op->arg) {
                case ArgKind::None:
                    if (!arg.is_null()) c.fail("operation \"" + call.operation + "\" takes no argument");
                    call.argument = std::monostate{};
                    break;
                case ArgKind::Bool:
                    if (!arg.is_boolean()) c.fail("operation \"" + call.operation + "\" takes a bool");
                    call.argument = arg.get<bool>();
                    break;
                case ArgKind::Int:
                    // 2 passes here but 2.0 does not; the float case takes both.
                    if (!arg.is_number_integer()) c.fail("operation \"" + call.operation + "\" takes an int");
                    call.argument = detail::readInt(arg, c);
                    break;
                case ArgKind::Float:
                    if (!arg.is_number()) c.fail("operation \"" + call.operation + "\" takes a float");
                    call.argument = detail::readFloat(arg, c);
                    break;
                case ArgKind::String:
                    if (!arg.is_string()) c.fail("operation \"" + call.operation + "\" takes a string");
                    call.argument = arg.get<std::string>();
                    break;
                case ArgKind::Object:
                    if (arg.is_null())
                        call.argument = Ref<Object>();
                    else
                        call.argument = Ref<Object>(detail::resolveReference(arg, c, typeid(Object), true, {}));
                    break;
            }
        });
    }
    // Undoes the last "[i]" suffix so later errors name the right field.
    ctx.fieldPath = base;
}

void CodecImpl<EventList>::copy(void* dst, const void* src, CopyContext& ctx) const {
    auto& d = *static_cast<EventList*>(dst);
    auto& s = *static_cast<const EventList*>(src);
    d.calls = s.calls;
    for (auto& call : d.calls) {
        // References go through the context's remapping, here and for object arguments; null ones
        // stay null.
        if (Object* t = call.target.get()) call.target.reset(ctx.remap(t));
        if (auto* r = std::get_if<Ref<Object>>(&call.argument))
            if (Object* t = r->get()) r->reset(ctx.remap(t));
    }
}

Json CodecImpl<EventList>::write(const void* v) const {
    Json out = Json::array();
    for (auto& call : static_cast<const EventList*>(v)->calls) {
        Json e = Json::object();
        e["target"] = detail::writeReference(call.target.get());
        e["op"] = call.operation;
        if (!call.component.empty()) e["component"] = call.component;
        std::visit(
            [&](auto&& a) {
                using A = std::decay_t<decltype(a)>;
                // An operation without an argument gets no "arg" key, which reads back as null.
                if constexpr (std::is_same_v<A, Ref<Object>>)
                    e["arg"] = detail::writeReference(a.get());
                else if constexpr (!std::is_same_v<A, std::monostate>)
                    e["arg"] = a;
            },
            call.argument);
        out.push_back(e);
    }
    return out;
}

}  // namespace gs
