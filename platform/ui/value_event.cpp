/*
 * Turns an authored JSON array of calls into the entries of an EventList, in two stages. The shape
 * of each call is checked and its names are stored straight away. The target, operation and
 * argument are settled in a deferred function, since the argument's kind is known only once the
 * operation is resolved. An entry left with a monostate argument either calls an operation that
 * takes none or is handed the new value by ValueEvent::invoke.
 */
#include "platform/ui/value_event.h"

namespace gs::detail {

namespace {
const char* kindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Bool:
            return "a bool";
        case ArgKind::Int:
            return "an int";
        case ArgKind::Float:
            return "a float";
        case ArgKind::String:
            return "a string";
        case ArgKind::Object:
            return "an object";
    }
    return "?";
}

// Checks an authored fixed argument against the operation's kind.
OpArg fixedArgument(const Json& arg, ArgKind kind, const std::string& op, ReadContext& c) {
    auto bad = [&] { c.fail("operation \"" + op + "\" takes " + kindName(kind)); };
    switch (kind) {
        case ArgKind::None:
            if (!arg.is_null()) bad();
            return std::monostate{};
        case ArgKind::Bool:
            if (!arg.is_boolean()) bad();
            return arg.get<bool>();
        case ArgKind::Int:
            // An int must be written as an integer, so 3.0 is refused here, while a float
            // operation accepts 3 as well as 3.5.
            if (!arg.is_number_integer()) bad();
            return arg.get<int>();
        case ArgKind::Float:
            if (!arg.is_number()) bad();
            return arg.get<float>();
        case ArgKind::String:
            if (!arg.is_string()) bad();
            return arg.get<std::string>();
        case ArgKind::Object:
            // Null is a valid fixed object argument and gives an empty reference.
            if (arg.is_null()) return Ref<Object>();
            return Ref<Object>(resolveReference(arg, c, typeid(Object), true, {}));
    }
    return std::monostate{};
}
}  // namespace

void readValueEvent(EventList& list, const Json& j, ReadContext& ctx, ArgKind dynamicKind) {
    list.calls.clear();
    if (j.is_null()) return;
    if (!j.is_array()) typeMismatch(ctx, "an event list (array of calls)", j);
    // Sized once up front: the deferred functions find their entry by index, so the list must keep
    // its address and size until they have run.
    list.calls.resize(j.size());
    std::string base = ctx.fieldPath;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        ctx.fieldPath = base + "[" + std::to_string(i) + "]";
        if (!e.is_object() || !e.contains("target") || !e.contains("op"))
            ctx.fail("an event call is {\"target\": path, \"op\": name, \"component\"?, \"arg\"?}");
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "op" && it.key() != "component" && it.key() != "arg")
                ctx.fail("unknown key \"" + it.key() + "\" in an event call");
        EventCall& call = list.calls[i];
        if (!e["op"].is_string()) ctx.fail("\"op\" must be an operation name");
        call.operation = e["op"].get<std::string>();
        if (e.contains("component")) {
            if (!e["component"].is_string()) ctx.fail("\"component\" must be a class name");
            call.component = e["component"].get<std::string>();
        }
        bool hasArg = e.contains("arg");
        Json arg = hasArg ? e["arg"] : Json();
        Json target = e["target"];
        EventList* owner = &list;
        // The JSON values are captured by copy so they outlive the array being read. With a
        // dynamicKind of Float, a Float operation without "arg" waits for the live value, an Int
        // operation without it fails on the null argument, and so does an explicit null for the
        // Float one.
        ctx.defer([owner, i, arg, hasArg, target, dynamicKind](ReadContext& c) {
            EventCall& call = owner->calls[i];
            call.target.reset(resolveReference(target, c, typeid(Object), true, {}));
            Component* comp;
            const OperationInfo* op;
            if (!EventList::resolve(call, comp, op))
                c.fail("no operation \"" + call.operation + "\"" +
                       (call.component.empty() ? std::string() : " on " + call.component) + " at the target");
            // Without "arg", an operation of the event's own kind is handed the new value.
            if (!hasArg && op->arg == dynamicKind)
                call.argument = std::monostate{};
            else
                call.argument = fixedArgument(arg, op->arg, call.operation, c);
        });
    }
    ctx.fieldPath = base;
}

}  // namespace gs::detail
