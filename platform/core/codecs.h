/*
 * Supplies a codec per field type, with read from JSON, write to JSON and copy between two
 * instances, working through void pointers to a value whose real type the codec knows. Reads check
 * the JSON kind before converting and report misfits through the ReadContext. Scalars, vectors,
 * colours, rotations, poses and enums copy by assignment, while arrays, references and records use
 * the CopyContext, so that references inside a cloned tree can be pointed at the clones.
 * References are read in two stages: the JSON is kept at first and resolved in a deferred call,
 * when the objects it names exist.
 */
#pragma once
// Codecs of the value types that authored fields may have. Modules add their own asset
// reference types by specialising CodecImpl next to the type.
#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace gs {

namespace detail {
// Marked noreturn because the readers convert the value straight after their check and rely on not
// getting there with the wrong kind.
[[noreturn]] void typeMismatch(ReadContext& ctx, const char* expected, const Json& j);
float readFloat(const Json& j, ReadContext& ctx);
// An integer within the int range (a larger one is an error, never wrapped); `expected` names
// what a wrong type should have been.
int readInt(const Json& j, ReadContext& ctx, const char* expected = "an int");
// The start of a value, escaped, for quoting in an error line.
std::string excerpt(const Json& j);
std::vector<float> readFloats(const Json& j, std::size_t n, ReadContext& ctx);
// Resolves a reference value ("Path/To/Object" or {"object": path, "component": class}).
Object* resolveReference(const Json& j, ReadContext& ctx, const std::type_info& type, bool wantsGameObject,
                         std::string_view expectedClass);
// Counterpart of resolveReference: a game object becomes its path string, a component the
// object-and-class form, and no target becomes null.
Json writeReference(const Object* o);
}  // namespace detail

template <class T>
struct SimpleCodec : Codec {
    // Plain assignment ignores the CopyContext, so a type that holds references to scene objects
    // must not derive from this; its copies would still point at the originals.
    void copy(void* dst, const void* src, CopyContext&) const override {
        *static_cast<T*>(dst) = *static_cast<const T*>(src);
    }
};

template <>
struct CodecImpl<bool> : SimpleCodec<bool> {
    std::string typeName() const override { return "bool"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override {
        if (!j.is_boolean()) detail::typeMismatch(ctx, "a bool", j);
        *static_cast<bool*>(v) = j.get<bool>();
    }
    Json write(const void* v) const override { return *static_cast<const bool*>(v); }
};

template <>
struct CodecImpl<int> : SimpleCodec<int> {
    std::string typeName() const override { return "int"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override {
        *static_cast<int*>(v) = detail::readInt(j, ctx);
    }
    Json write(const void* v) const override { return *static_cast<const int*>(v); }
};

// Layer masks and other bit sets: a number, or an array of bit positions.
template <>
struct CodecImpl<unsigned int> : SimpleCodec<unsigned int> {
    std::string typeName() const override { return "unsigned int"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override {
        // The signed test admits a value built in code from an int, which the JSON library stores
        // as signed; parsed non-negative numbers are stored as unsigned.
        if (j.is_number_unsigned() || (j.is_number_integer() && j.get<long long>() >= 0)) {
            if (j.get<unsigned long long>() > 0xffffffffull)
                ctx.fail("expected an unsigned int, found " + detail::excerpt(j) + " (beyond its range)");
            *static_cast<unsigned int*>(v) = j.get<unsigned int>();
            return;
        }
        if (j.is_array()) {
            // [0, 3] gives 1 | 8 = 9; an empty array gives 0 and a repeated position changes
            // nothing.
            unsigned int bits = 0;
            for (auto& b : j) {
                // A position above 31 would make the shift below undefined on a 32-bit unsigned
                // int.
                if (!b.is_number_integer() || b.get<long long>() < 0 || b.get<long long>() > 31 ||
                    (b.is_number_unsigned() && b.get<unsigned long long>() > 31))
                    ctx.fail("a bit set lists bit positions 0 to 31");
                bits |= 1u << b.get<int>();
            }
            *static_cast<unsigned int*>(v) = bits;
            return;
        }
        detail::typeMismatch(ctx, "an unsigned int or an array of bit positions", j);
    }
    Json write(const void* v) const override { return *static_cast<const unsigned int*>(v); }
};

template <>
struct CodecImpl<float> : SimpleCodec<float> {
    std::string typeName() const override { return "float"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override {
        *static_cast<float*>(v) = detail::readFloat(j, ctx);
    }
    Json write(const void* v) const override { return *static_cast<const float*>(v); }
};

template <>
struct CodecImpl<double> : SimpleCodec<double> {
    std::string typeName() const override { return "double"; }
    // Reads through readFloat, so a double field takes float range and precision: 0.1 arrives as
    // about 0.1000000015.
    void read(void* v, const Json& j, ReadContext& ctx) const override {
        *static_cast<double*>(v) = detail::readFloat(j, ctx);
    }
    Json write(const void* v) const override { return *static_cast<const double*>(v); }
};

template <>
struct CodecImpl<std::string> : SimpleCodec<std::string> {
    std::string typeName() const override { return "string"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override {
        // Null stands for the empty string; the other scalar codecs refuse it.
        if (j.is_null()) {
            static_cast<std::string*>(v)->clear();
            return;
        }
        if (!j.is_string()) detail::typeMismatch(ctx, "a string", j);
        *static_cast<std::string*>(v) = j.get<std::string>();
    }
    Json write(const void* v) const override { return *static_cast<const std::string*>(v); }
};

template <>
struct CodecImpl<Vec2> : SimpleCodec<Vec2> {
    std::string typeName() const override { return "vec2"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override {
        auto f = detail::readFloats(j, 2, ctx);
        *static_cast<Vec2*>(v) = {f[0], f[1]};
    }
    Json write(const void* v) const override {
        auto& a = *static_cast<const Vec2*>(v);
        return Json::array({a.x, a.y});
    }
};

template <>
struct CodecImpl<Vec3> : SimpleCodec<Vec3> {
    std::string typeName() const override { return "vec3"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override {
        auto f = detail::readFloats(j, 3, ctx);
        *static_cast<Vec3*>(v) = {f[0], f[1], f[2]};
    }
    Json write(const void* v) const override {
        auto& a = *static_cast<const Vec3*>(v);
        return Json::array({a.x, a.y, a.z});
    }
};

template <>
struct CodecImpl<Vec4> : SimpleCodec<Vec4> {
    std::string typeName() const override { return "vec4"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override {
        auto f = detail::readFloats(j, 4, ctx);
        *static_cast<Vec4*>(v) = {f[0], f[1], f[2], f[3]};
    }
    Json write(const void* v) const override {
        auto& a = *static_cast<const Vec4*>(v);
        return Json::array({a.x, a.y, a.z, a.w});
    }
};

template <>
struct CodecImpl<Color> : SimpleCodec<Color> {
    std::string typeName() const override { return "color"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override;
    Json write(const void* v) const override {
        auto& c = *static_cast<const Color*>(v);
        return Json::array({c.r, c.g, c.b, c.a});
    }
};

// A rotation is authored as Euler degrees [x, y, z] or a quaternion {"x","y","z","w"}.
template <>
struct CodecImpl<Quat> : SimpleCodec<Quat> {
    std::string typeName() const override { return "rotation"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override;
    Json write(const void* v) const override;
};

template <>
struct CodecImpl<Pose> : SimpleCodec<Pose> {
    std::string typeName() const override { return "pose"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override;
    Json write(const void* v) const override;
};

template <class E>
struct CodecImpl<E, std::enable_if_t<std::is_enum_v<E>>> : SimpleCodec<E> {
    // A name's position in this list is the enumerator's number, so the enumerators must count up
    // from 0 without gaps and the list must keep their order.
    static const std::vector<std::string>& names() { return gsEnumNames(static_cast<E*>(nullptr)); }
    std::string typeName() const override { return "enum"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override {
        const auto& n = names();
        if (j.is_number_integer()) {
            // Bounds come from the name list: with three names, 0 to 2 pass and 3 fails, so the
            // cast below cannot produce an unnamed value.
            int i = detail::readInt(j, ctx, "an enum value");
            if (i < 0 || i >= static_cast<int>(n.size())) ctx.fail("enum value " + std::to_string(i) + " out of range");
            *static_cast<E*>(v) = static_cast<E>(i);
            return;
        }
        if (j.is_string()) {
            for (std::size_t i = 0; i < n.size(); ++i)
                if (n[i] == j.get<std::string>()) {
                    *static_cast<E*>(v) = static_cast<E>(i);
                    return;
                }
            ctx.fail("unknown enum value \"" + j.get<std::string>() + "\"");
        }
        detail::typeMismatch(ctx, "an enum name or number", j);
    }
    Json write(const void* v) const override {
        int i = static_cast<int>(*static_cast<const E*>(v));
        const auto& n = names();
        // A value without a name is written as its bare number instead of failing.
        if (i >= 0 && i < static_cast<int>(n.size())) return n[i];
        return i;
    }
};

template <class X>
struct CodecImpl<std::vector<X>> : Codec {
    std::string typeName() const override { return "array of " + codecOf<X>().typeName(); }
    void read(void* v, const Json& j, ReadContext& ctx) const override {
        if (!j.is_array()) detail::typeMismatch(ctx, "an array", j);
        auto& out = *static_cast<std::vector<X>*>(v);
        out.clear();
        // Sized in full before the first element is read: a Ref element defers its work and keeps
        // the address &out[i], which growth by push_back would invalidate. The array must also
        // keep its size until the deferred calls have run.
        out.resize(j.size());
        std::string base = ctx.fieldPath;
        for (std::size_t i = 0; i < j.size(); ++i) {
            // Error lines can then name the element, as in "layers[2]"; base is kept so that an
            // array inside an array extends it to "layers[2][0]" and the caller's path comes back
            // at the end.
            ctx.fieldPath = base + "[" + std::to_string(i) + "]";
            codecOf<X>().read(&out[i], j[i], ctx);
        }
        ctx.fieldPath = base;
    }
    void copy(void* dst, const void* src, CopyContext& ctx) const override {
        auto& d = *static_cast<std::vector<X>*>(dst);
        auto& s = *static_cast<const std::vector<X>*>(src);
        d.clear();
        d.resize(s.size());
        // Element by element through the codec instead of a vector assignment, because elements
        // may be references or records that need remapping.
        for (std::size_t i = 0; i < s.size(); ++i) codecOf<X>().copy(&d[i], &s[i], ctx);
    }
    Json write(const void* v) const override {
        Json out = Json::array();
        for (auto& x : *static_cast<const std::vector<X>*>(v)) out.push_back(codecOf<X>().write(&x));
        return out;
    }
};

// References to objects and components by path. Read after the whole file is built.
template <class X>
struct CodecImpl<Ref<X>> : Codec {
    std::string typeName() const override { return "reference"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override {
        auto* ref = static_cast<Ref<X>*>(v);
        // Emptied first, so a null value or a target not yet resolved leaves an empty reference
        // instead of the earlier one.
        ref->reset();
        if (j.is_null()) return;
        if (!j.is_string() && !j.is_object()) detail::typeMismatch(ctx, "a reference", j);
        // The JSON is captured by value, since the document may be gone when this runs, but the
        // field by address: the object holding it must stay where it is until then.
        ctx.defer([ref, j](ReadContext& c) {
            Object* o = detail::resolveReference(j, c, typeid(X), std::is_same_v<X, GameObject>, {});
            if constexpr (std::is_same_v<X, GameObject>) {
                ref->reset(dynamic_cast<GameObject*>(o));
            } else {
                X* t = dynamic_cast<X*>(o);
                if (!t) {
                    // A path without a component name yields the game object, whose component of
                    // type X is then taken.
                    if (auto* g = dynamic_cast<GameObject*>(o)) t = g->get<X>();
                }
                if (!t) c.fail("the referenced object has no component of the field's type");
                ref->reset(t);
            }
        });
    }
    void copy(void* dst, const void* src, CopyContext& ctx) const override {
        auto* s = static_cast<const Ref<X>*>(src)->get();
        // The map in the context leads from the original to its clone. cloneDormant fills it for
        // the whole tree before copying fields, so a reference to a later sibling is found as
        // well.
        X* mapped = s ? dynamic_cast<X*>(ctx.remap(s)) : nullptr;
        static_cast<Ref<X>*>(dst)->reset(mapped);
    }
    Json write(const void* v) const override { return detail::writeReference(static_cast<const Ref<X>*>(v)->get()); }
};

// Nested records: plain structs with a static reflect(Reflect<R>&).
template <class R>
struct CodecImpl<R, std::enable_if_t<HasReflect<R> && !std::is_base_of_v<Component, R> && !std::is_enum_v<R>>>
    : Codec {
    std::string typeName() const override { return "record"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override {
        if (!j.is_object()) detail::typeMismatch(ctx, "an object (record)", j);
        // The registry holds one field description per record type, used alike here, in copy and
        // in write, so the three agree on the fields.
        readFields(Registry::global().record<R>(), v, j, ctx);
    }
    void copy(void* dst, const void* src, CopyContext& ctx) const override {
        copyFields(Registry::global().record<R>(), dst, src, ctx);
    }
    Json write(const void* v) const override { return writeFields(Registry::global().record<R>(), v); }
};

}  // namespace gs
