/*
 * Turns JSON into field values and back: numbers, colours, rotations, poses and references.
 * Reading goes through the helpers in detail, which check a value's kind and range before
 * converting it; whatever does not fit ends in ctx.fail or typeMismatch, neither of which returns.
 * Resolving a reference needs the named object to exist already, so the reference codec calls it
 * from a deferred step.
 */
#include "platform/core/codecs.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/safe_text.h"

namespace gs {
namespace detail {

void typeMismatch(ReadContext& ctx, const char* expected, const Json& j) {
    ctx.fail(std::string("expected ") + expected + ", found " + j.type_name());
}

std::string excerpt(const Json& j) {
    // Depth is bounded by the reader, so the dump is safe; only its start is worth quoting.
    return safeExcerpt(j.dump(-1, ' ', false, Json::error_handler_t::replace), 60);
}

float readFloat(const Json& j, ReadContext& ctx) {
    if (!j.is_number()) typeMismatch(ctx, "a number", j);
    const double d = j.get<double>();
    // The test stands before the cast because converting a finite double outside float's range is
    // undefined: 1e39 is refused, 1e38 passes.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        ctx.fail("a number beyond the float range");
    return static_cast<float>(d);
}

int readInt(const Json& j, ReadContext& ctx, const char* expected) {
    if (!j.is_number_integer()) typeMismatch(ctx, expected, j);
    // The unsigned case is compared as uint64 first; read as int64, 18446744073709551615 would
    // become -1 and pass the range test.
    if (j.is_number_unsigned() ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)
                               : (j.get<std::int64_t>() < INT_MIN || j.get<std::int64_t>() > INT_MAX))
        ctx.fail("expected " + std::string(expected) + ", found " + excerpt(j) + " (beyond the int range)");
    return static_cast<int>(j.get<std::int64_t>());
}

std::vector<float> readFloats(const Json& j, std::size_t n, ReadContext& ctx) {
    // Callers index the result up to n - 1 unchecked, so a wrong length has to stop here.
    if (!j.is_array() || j.size() != n)
        ctx.fail("expected an array of " + std::to_string(n) + " numbers, found " + excerpt(j));
    std::vector<float> out;
    for (auto& x : j) out.push_back(readFloat(x, ctx));
    return out;
}

Object* resolveReference(const Json& j, ReadContext& ctx, const std::type_info&, bool wantsGameObject,
                         std::string_view) {
    std::string path;
    std::string component;
    if (j.is_string()) {
        path = j.get<std::string>();
    } else {
        if (!j.contains("object") || !j["object"].is_string()) ctx.fail("a reference needs \"object\": path");
        path = j["object"].get<std::string>();
        if (j.contains("component")) {
            if (!j["component"].is_string()) ctx.fail("\"component\" must be a class name");
            component = j["component"].get<std::string>();
        }
    }
    GameObject* o = ctx.resolveObject(path);
    if (!o) ctx.fail("dangling reference to \"" + path + "\"");
    // Without a component name the game object itself is returned, and the Ref codec picks the
    // fitting component.
    if (!component.empty()) {
        Component* c = o->getByClassName(component);
        if (!c) ctx.fail("\"" + path + "\" has no component " + component);
        return c;
    }
    return o;
}

Json writeReference(const Object* o) {
    if (!o) return nullptr;
    if (auto* g = dynamic_cast<const GameObject*>(o)) return g->path();
    if (auto* c = dynamic_cast<const Component*>(o)) {
        Json r = Json::object();
        r["object"] = c->gameObject().path();
        // Without class info the reference falls back to naming the object alone.
        if (c->classInfo()) r["component"] = c->classInfo()->name;
        return r;
    }
    return nullptr;
}

}  // namespace detail

void CodecImpl<Color>::read(void* v, const Json& j, ReadContext& ctx) const {
    if (j.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // "#ff8000" gives 255, 128 and 0, so 1.0, 0.502 and 0.0, with alpha 1; stoi throws
            // when a pair has no hex digit to start with, and control then falls to the error
            // below.
            auto hex = [&](std::size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
            try {
                *static_cast<Color*>(v) = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
                return;
            } catch (...) {
            }
        }
        ctx.fail("bad colour \"" + s + "\"");
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        detail::typeMismatch(ctx, "a colour [r, g, b(, a)]", j);
    auto f = detail::readFloats(j, j.size(), ctx);
    *static_cast<Color*>(v) = {f[0], f[1], f[2], f.size() == 4 ? f[3] : 1.0f};
}

void CodecImpl<Quat>::read(void* v, const Json& j, ReadContext& ctx) const {
    if (j.is_array()) {
        auto f = detail::readFloats(j, 3, ctx);
        *static_cast<Quat*>(v) = quatFromEuler({f[0], f[1], f[2]});
        return;
    }
    // The w key marks the quaternion form; x, y and z default to 0, and normalising lets the
    // authored numbers have any non-zero length: {"w": 2} gives the identity.
    if (j.is_object() && j.contains("w")) {
        Quat q(
            detail::readFloat(j.value("w", Json(1.0)), ctx), detail::readFloat(j.value("x", Json(0.0)), ctx),
            detail::readFloat(j.value("y", Json(0.0)), ctx), detail::readFloat(j.value("z", Json(0.0)), ctx));
        *static_cast<Quat*>(v) = glm::normalize(q);
        return;
    }
    detail::typeMismatch(ctx, "Euler degrees [x, y, z] or a quaternion {x, y, z, w}", j);
}

Json CodecImpl<Quat>::write(const void* v) const {
    auto& q = *static_cast<const Quat*>(v);
    // Written as the quaternion rather than Euler degrees, a form read takes back without an angle
    // conversion.
    return Json{{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}};
}

void CodecImpl<Pose>::read(void* v, const Json& j, ReadContext& ctx) const {
    if (!j.is_object()) detail::typeMismatch(ctx, "a pose {position, rotation}", j);
    // Filled aside and assigned at the end, so a wrong key leaves the target untouched; a key left
    // out keeps Pose's default.
    Pose p;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "position")
            codecOf<Vec3>().read(&p.position, it.value(), ctx);
        else if (it.key() == "rotation")
            codecOf<Quat>().read(&p.rotation, it.value(), ctx);
        else
            ctx.fail("a pose has only \"position\" and \"rotation\", not \"" + it.key() + "\"");
    }
    *static_cast<Pose*>(v) = p;
}

Json CodecImpl<Pose>::write(const void* v) const {
    auto& p = *static_cast<const Pose*>(v);
    return Json{{"position", codecOf<Vec3>().write(&p.position)},
                {"rotation", codecOf<Quat>().write(&p.rotation)}};
}

}  // namespace gs
