#pragma once
// An event list that carries a value (a slider's new value, a toggle's new state). Authored calls
// without an "arg" whose operation takes that kind of value receive the new value; calls with an
// "arg" keep their fixed argument, as in a plain event list.
#include <functional>
#include <vector>

#include "platform/core/event_list.h"

namespace gs {

namespace detail {
// Reads the calls of a value event; `dynamicKind` is the kind of operation that may omit "arg".
void readValueEvent(EventList& list, const Json& j, ReadContext& ctx, ArgKind dynamicKind);
}  // namespace detail

template <class T>
class ValueEvent : public EventList {
public:
    void addListener(std::function<void(T)> f) { valueListeners_.push_back(std::move(f)); }
    void addListener(std::function<void()> f) { EventList::addListener(std::move(f)); }
    void removeAllListeners() {
        EventList::removeAllListeners();
        valueListeners_.clear();
    }

    // Calls every entry in order (value-taking ones with `value`), then every listener.
    void invoke(T value) const {
        auto entries = calls;
        auto listeners = valueListeners_;
        for (auto& call : entries) {
            Component* c;
            const OperationInfo* op;
            if (!resolve(call, c, op)) continue;
            if (op->arg == detail::argKindOf<T>() && std::holds_alternative<std::monostate>(call.argument))
                op->call(*c, OpArg(value));
            else
                op->call(*c, call.argument);
        }
        // Plain listeners, through an empty copy of the list so no entry runs twice.
        EventList plain = *this;
        plain.calls.clear();
        plain.EventList::invoke();
        for (auto& l : listeners) l(value);
    }

private:
    std::vector<std::function<void(T)>> valueListeners_;
};

template <class T>
struct CodecImpl<ValueEvent<T>> : Codec {
    std::string typeName() const override { return "value event list"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override {
        detail::readValueEvent(*static_cast<ValueEvent<T>*>(v), j, ctx, detail::argKindOf<T>());
    }
    void copy(void* dst, const void* src, CopyContext& ctx) const override {
        codecOf<EventList>().copy(static_cast<EventList*>(static_cast<ValueEvent<T>*>(dst)),
                                  static_cast<const EventList*>(static_cast<const ValueEvent<T>*>(src)), ctx);
    }
    Json write(const void* v) const override {
        return codecOf<EventList>().write(
            static_cast<const EventList*>(static_cast<const ValueEvent<T>*>(v)));
    }
};

}  // namespace gs
