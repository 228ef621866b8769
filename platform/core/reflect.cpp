/*
 * Moves values between JSON and live objects by looking names up in ClassInfo tables and handing
 * each field to its codec. readFields keeps the context's field path in step with the value being
 * read, so fail can name the exact spot from any depth. Work that needs the finished file is
 * parked with defer, and runDeferred must follow once everything is built. Registry owns the class
 * tables and finds them by name or type.
 */
#include "platform/core/reflect.h"

#include "platform/core/engine.h"
#include "platform/core/safe_text.h"

namespace gs {

// Names and values come from the file: each part is escaped and cut, so the error stays one
// readable line whatever the file holds.
void ReadContext::fail(const std::string& what) const {
    std::string msg = safeExcerpt(file_, 160);
    msg += ": ";
    msg += objectPath.empty() ? std::string("(file)") : safeExcerpt(objectPath, 160);
    if (!fieldPath.empty()) msg += ": " + safeExcerpt(fieldPath, 120);
    msg += ": " + safeExcerpt(what, 240);
    throw LoadError(msg);
}

// Keeps copies of both paths, since they will have moved on by the time `resolve` runs and its
// errors must still name the original field.
void ReadContext::defer(std::function<void(ReadContext&)> resolve) {
    deferred_.push_back({objectPath, fieldPath, std::move(resolve)});
}

void ReadContext::runDeferred() {
    // Resolving may defer more (nested instances); run until none are left.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        // A copy, not a reference: `resolve` may call defer, whose push_back can move the vector's
        // storage while this entry runs.
        auto p = deferred_[i];
        objectPath = p.objectPath;
        fieldPath = p.fieldPath;
        p.resolve(*this);
    }
    deferred_.clear();
    objectPath.clear();
    fieldPath.clear();
}

const FieldInfo* ClassInfo::findField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* ClassInfo::findOperation(std::string_view n) const {
    for (auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

// Reflect::inherit also appends the base's own bases, so one pass over the flat list reaches a
// grandparent.
bool ClassInfo::isA(std::string_view className) const {
    if (name == className) return true;
    for (auto& b : bases)
        if (b == className) return true;
    return false;
}

Registry& Registry::global() {
    static Registry registry;
    return registry;
}

const ClassInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> Registry::create(std::string_view name) const {
    const ClassInfo* info = find(name);
    // `create` is empty for abstract classes and non-components, so those give null just like an
    // unknown name.
    if (!info || !info->create) return nullptr;
    return info->create();
}

// The order is that of the hash map, so callers must not rely on it.
std::vector<const ClassInfo*> Registry::all() const {
    std::vector<const ClassInfo*> out;
    for (auto& [n, info] : byName_) out.push_back(info.get());
    return out;
}

// For a component class `owner` must come from a Component*, for a record from the record's own
// pointer, because the address functions cast back from exactly that. Fields the JSON leaves out
// keep their current values.
void readFields(const ClassInfo& info, void* owner, const Json& fields, ReadContext& ctx, bool allowUnknown) {
    if (!fields.is_object()) ctx.fail("fields must be a JSON object");
    std::string base = ctx.fieldPath;
    // The destructor puts the path back even when a nested read throws.
    struct Restore {
        ReadContext& c;
        std::string saved;
        ~Restore() { c.fieldPath = saved; }
    } restore{ctx, base};
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldInfo* f = info.findField(it.key());
        // Set before the unknown-field check so the error names the key: base "GPLevels[2]" with
        // key "enemy" gives "GPLevels[2].enemy".
        ctx.fieldPath = base.empty() ? it.key() : base + "." + it.key();
        if (!f) {
            if (allowUnknown) continue;
            ctx.fail("unknown field of " + (info.name.empty() ? std::string("record") : info.name));
        }
        f->codec->read(f->address(owner), it.value(), ctx);
    }
    ctx.fieldPath = base;
}

void copyFields(const ClassInfo& info, void* dst, const void* src, CopyContext& ctx) {
    for (auto& f : info.fields) f.codec->copy(f.address(dst), f.address(const_cast<void*>(src)), ctx);
}

Json writeFields(const ClassInfo& info, const void* owner) {
    Json out = Json::object();
    for (auto& f : info.fields) out[f.name] = f.codec->write(f.address(const_cast<void*>(owner)));
    return out;
}

namespace detail {
// Null both when the argument holds another kind of value and when the object it referred to is
// gone.
Object* argObject(const OpArg& a) {
    if (auto* r = std::get_if<Ref<Object>>(&a)) return r->get();
    return nullptr;
}
}  // namespace detail

}  // namespace gs
