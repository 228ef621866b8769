#pragma once
// Event lists: ordered (target, operation, argument) entries that scenes author and code raises,
// plus listeners added by code.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace gs {

struct EventCall {
    Ref<Object> target;      // a game object or a component
    std::string component;   // class of the component to call on a game object target (optional)
    std::string operation;
    OpArg argument;
};

class EventList {
public:
    std::vector<EventCall> calls;

    void addListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
    void removeAllListeners() { listeners_.clear(); }
    // Calls every entry in order, then every listener. A missing target is skipped.
    void invoke() const;
    bool empty() const { return calls.empty() && listeners_.empty(); }

    // Finds the component and operation an entry names; false when there is none.
    static bool resolve(const EventCall& call, Component*& component, const OperationInfo*& op);

private:
    std::vector<std::function<void()>> listeners_;
};

// Calls a registered operation of a component by name; false when the class has none.
bool callOperation(Component& component, std::string_view operation, const OpArg& arg = {});

template <>
struct CodecImpl<EventList> : Codec {
    std::string typeName() const override { return "event list"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override;
    void copy(void* dst, const void* src, CopyContext& ctx) const override;
    Json write(const void* v) const override;
};

}  // namespace gs
