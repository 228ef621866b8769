#pragma once
// Reflection: every component class registers, once, its authored fields and its public
// operations by name. Scene files set the fields; event lists, buttons, delayed calls and
// messages call the operations.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace gs {

using Json = nlohmann::json;
class Engine;
class EventList;

// A load that cannot be honoured. The message is one line naming file, object path and field.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a value is being read from, for messages, and how references get resolved.
class ReadContext {
public:
    ReadContext(Engine& engine, std::string file) : engine_(&engine), file_(std::move(file)) {}
    // Without an engine: for readers of outside documents that hold no asset references.
    explicit ReadContext(std::string file) : engine_(nullptr), file_(std::move(file)) {}
    virtual ~ReadContext() = default;

    Engine& engine() const { return *engine_; }
    Engine* enginePtr() const { return engine_; }
    const std::string& file() const { return file_; }
    std::string objectPath;  // the object being read
    std::string fieldPath;   // the field being read ("GPLevels[2].enemy")

    [[noreturn]] void fail(const std::string& what) const;
    // Runs `resolve` once the whole file is built (references may point forward).
    void defer(std::function<void(ReadContext&)> resolve);
    void runDeferred();
    // Resolves an object path as the file means it; null when there is none.
    virtual GameObject* resolveObject(const std::string& path) { return nullptr; }

private:
    Engine* engine_;
    std::string file_;
    struct Pending {
        std::string objectPath, fieldPath;
        std::function<void(ReadContext&)> resolve;
    };
    std::vector<Pending> deferred_;
};

// Maps originals to copies while a subtree is instantiated, so references inside the copy
// point into the copy.
struct CopyContext {
    std::unordered_map<const Object*, Object*> map;
    Object* remap(Object* o) const {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    }
};

// How one value type is read from JSON, copied and written back.
class Codec {
public:
    virtual ~Codec() = default;
    virtual std::string typeName() const = 0;
    virtual void read(void* value, const Json& j, ReadContext& ctx) const = 0;
    virtual void copy(void* dst, const void* src, CopyContext& ctx) const = 0;
    virtual Json write(const void* value) const = 0;
};

template <class T, class Enable = void>
struct CodecImpl;  // specialised per supported type

template <class T>
const Codec& codecOf() {
    static const CodecImpl<T> codec;
    return codec;
}

struct FieldInfo {
    std::string name;
    const Codec* codec = nullptr;
    std::function<void*(void*)> address;  // owner (component or record) -> field
};

// An operation argument: none, bool, int, float, text or an object.
using OpArg = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;
enum class ArgKind { None, Bool, Int, Float, String, Object };

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

class ClassInfo {
public:
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // null for records
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<std::string> bases;  // registered base classes, nearest first

    const FieldInfo* findField(std::string_view n) const;
    const OperationInfo* findOperation(std::string_view n) const;
    bool isA(std::string_view className) const;
};

template <class T>
class Reflect;

// The process-wide registry of component classes and records.
class Registry {
public:
    static Registry& global();

    // Registers T once under `name`; T::reflect(Reflect<T>&) supplies fields and operations.
    template <class T>
    ClassInfo& add(const char* name);
    const ClassInfo* find(std::string_view name) const;
    const ClassInfo* find(std::type_index type) const;
    template <class T>
    const ClassInfo* find() const {
        return find(std::type_index(typeid(T)));
    }
    // Creates a component by class name (null when unknown).
    std::unique_ptr<Component> create(std::string_view name) const;
    std::vector<const ClassInfo*> all() const;

    // Records (plain structs with a static reflect) are described lazily.
    template <class R>
    const ClassInfo& record();

private:
    std::unordered_map<std::string, std::unique_ptr<ClassInfo>> byName_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
    std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> records_;
    static void stampClassInfo(Component& c, const ClassInfo* info) { c.classInfo_ = info; }
    friend class GameObject;
};

namespace detail {
template <class T>
void* ownerAs(void* owner) {
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(static_cast<Component*>(owner));
    else
        return static_cast<T*>(owner);
}

template <class A>
constexpr ArgKind argKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
    else if constexpr (std::is_pointer_v<D>) return ArgKind::Object;
    else static_assert(!sizeof(A*), "operations take no argument, or one bool, int, float, string or object");
}

Object* argObject(const OpArg& a);

template <class A>
std::remove_cvref_t<A> convertArg(const OpArg& a) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) {
        if (auto* v = std::get_if<bool>(&a)) return *v;
        if (auto* v = std::get_if<int>(&a)) return *v != 0;
        return false;
    } else if constexpr (std::is_same_v<D, int>) {
        if (auto* v = std::get_if<int>(&a)) return *v;
        if (auto* v = std::get_if<float>(&a)) return static_cast<int>(*v);
        if (auto* v = std::get_if<bool>(&a)) return *v ? 1 : 0;
        return 0;
    } else if constexpr (std::is_same_v<D, float>) {
        if (auto* v = std::get_if<float>(&a)) return *v;
        if (auto* v = std::get_if<int>(&a)) return static_cast<float>(*v);
        return 0.0f;
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (auto* v = std::get_if<std::string>(&a)) return *v;
        return {};
    } else {
        using P = std::remove_pointer_t<D>;
        Object* o = argObject(a);
        if (!o) return nullptr;
        if constexpr (std::is_same_v<std::remove_cv_t<P>, GameObject>) {
            if (auto* g = dynamic_cast<GameObject*>(o)) return g;
            if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
            return nullptr;
        } else {
            if (auto* t = dynamic_cast<P*>(o)) return t;
            if (auto* g = dynamic_cast<GameObject*>(o)) return g->get<std::remove_cv_t<P>>();
            return nullptr;
        }
    }
}
}  // namespace detail

template <class T>
class Reflect {
public:
    explicit Reflect(ClassInfo& info) : info_(&info) {}

    template <class M>
    Reflect& field(const char* name, M T::*member) {
        info_->fields.push_back(
            {name, &codecOf<M>(), [member](void* owner) -> void* {
                 return &(static_cast<T*>(detail::ownerAs<T>(owner))->*member);
             }});
        return *this;
    }

    template <class R>
    Reflect& operation(const char* name, R (T::*fn)()) {
        static_assert(std::is_base_of_v<Component, T>, "only components have operations");
        replaceOp({name, ArgKind::None, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class R, class A>
    Reflect& operation(const char* name, R (T::*fn)(A)) {
        static_assert(std::is_base_of_v<Component, T>, "only components have operations");
        replaceOp({name, detail::argKindOf<A>(), [fn](Component& c, const OpArg& a) {
                       (static_cast<T&>(c).*fn)(detail::convertArg<A>(a));
                   }});
        return *this;
    }

    // Pulls in the fields and operations registered by base class B.
    template <class B>
    Reflect& inherit() {
        static_assert(std::is_base_of_v<B, T>);
        Reflect<B> base(*info_);
        B::reflect(base);
        if (auto* b = Registry::global().find<B>()) {
            info_->bases.push_back(b->name);
            for (auto& n : b->bases) info_->bases.push_back(n);
        }
        return *this;
    }

private:
    void replaceOp(OperationInfo op) {
        for (auto& o : info_->operations)
            if (o.name == op.name) {
                o = std::move(op);
                return;
            }
        info_->operations.push_back(std::move(op));
    }
    ClassInfo* info_;
};

template <class T>
concept HasReflect = requires(Reflect<T>& r) { T::reflect(r); };

template <class T>
ClassInfo& Registry::add(const char* name) {
    auto it = byName_.find(name);
    if (it != byName_.end()) return *it->second;
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->type = std::type_index(typeid(T));
    if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>) {
        ClassInfo* raw = info.get();
        info->create = [raw]() -> std::unique_ptr<Component> {
            auto c = std::make_unique<T>();
            stampClassInfo(*c, raw);
            return c;
        };
    }
    ClassInfo& ref = *info;
    byType_[ref.type] = &ref;
    byName_.emplace(name, std::move(info));
    if constexpr (HasReflect<T>) {
        Reflect<T> r(ref);
        T::reflect(r);
    }
    return ref;
}

template <class R>
const ClassInfo& Registry::record() {
    auto key = std::type_index(typeid(R));
    auto it = records_.find(key);
    if (it != records_.end()) return *it->second;
    auto info = std::make_unique<ClassInfo>();
    info->type = key;
    info->name = typeid(R).name();
    ClassInfo& ref = *info;
    records_.emplace(key, std::move(info));
    Reflect<R> r(ref);
    R::reflect(r);
    return ref;
}

// Reads, copies and writes every registered field of an owner.
void readFields(const ClassInfo& info, void* owner, const Json& fields, ReadContext& ctx, bool allowUnknown = false);
void copyFields(const ClassInfo& info, void* dst, const void* src, CopyContext& ctx);
Json writeFields(const ClassInfo& info, const void* owner);

// Enumerations name their values once, in the enum's own namespace, in value order:
//   GS_ENUM_NAMES(EnableType, "None", "WhenEnabled", "WhenDisabled");
// Scene files may give either the name or the number.
#define GS_ENUM_NAMES(E, ...)                                        \
    inline const std::vector<std::string>& gsEnumNames(E*) {         \
        static const std::vector<std::string> names{__VA_ARGS__};    \
        return names;                                                \
    }

}  // namespace gs

#include "platform/core/codecs.h"
