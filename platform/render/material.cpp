/*
 * Converts materials to and from JSON, answers property lookups with neutral fallbacks, and caches
 * named materials. A scene field enters through the codec's read: a string goes to the library,
 * which hands back the cached object or parses its file with fromJson, while an object is parsed
 * on the spot and stays out of the cache. Parsing reports trouble by exception; the library turns
 * that into null plus a message, and the codec passes the message to its context. Writing makes
 * the choice in reverse, by asking the library whether the material's name leads back to this same
 * object.
 */
#include "platform/render/material.h"

#include <cctype>
#include <fstream>
#include <stdexcept>

#include "platform/render/asset_path.h"

namespace gs {

namespace {
// The maps compare with std::less<>, so a string_view finds its key without building a string. The
// result is a copy, which lets callers pass a temporary as the fallback.
template <class M, class V>
V lookup(const M& map, std::string_view key, V fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

// Both limits are inclusive: 3 and 4 accept a colour with or without alpha, 4 and 4 demand exactly
// four numbers.
std::vector<float> floatsOf(const Json& j, std::size_t minN, std::size_t maxN, const std::string& key) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN)
        throw std::runtime_error("\"" + key + "\" needs " + std::to_string(minN) + " to " +
                                 std::to_string(maxN) + " numbers");
    std::vector<float> out;
    for (auto& x : j) {
        if (!x.is_number()) throw std::runtime_error("\"" + key + "\" needs numbers");
        out.push_back(x.get<float>());
    }
    return out;
}

// A missing alpha becomes opaque: [1, 0.5, 0] gives (1, 0.5, 0, 1). Values are not clamped, so
// components above 1 pass through.
Color colorOf(const Json& j, const std::string& key) {
    auto f = floatsOf(j, 3, 4, key);
    return {f[0], f[1], f[2], f.size() == 4 ? f[3] : 1.0f};
}

// Names are plain words so that a scene cannot reach files outside the materials folder.
bool safeName(std::string_view n) {
    if (n.empty() || n.size() > 128) return false;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' || c == '.'))
            return false;
    // Single dots are fine, pairs are not: "brick.v2" passes and "a..b" is refused.
    return n.find("..") == std::string_view::npos;
}
}  // namespace

Color Material::getColor(std::string_view p) const {
    return lookup(colors_, p, Color{});
}
float Material::getFloat(std::string_view p) const {
    return lookup(floats_, p, 0.0f);
}
Vec4 Material::getVector(std::string_view p) const {
    return lookup(vectors_, p, Vec4(0));
}
Mat4 Material::getMatrix(std::string_view p) const {
    return lookup(matrices_, p, Mat4(1.0f));
}
RenderTextureRef Material::getTexture(std::string_view p) const {
    return lookup(textures_, p, RenderTextureRef{});
}
// The pointer carries no ownership; the material's own reference keeps the image, and replacing
// that property may release it.
const Texture* Material::getImage(std::string_view p) const {
    auto it = images_.find(p);
    return it == images_.end() ? nullptr : it->second.get();
}
// Multiplies per channel, alpha included: colour (0.5, 1, 1, 1) with tint (1, 1, 1, 0.5) paints
// (0.5, 1, 1, 0.5).
Color Material::paintColor() const {
    Color a = getColor("_Color"), b = getColor("_TintColor");
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Tells a property that was set from one that merely reads as its fallback: getFloat gives 0 both
// for a stored 0 and for a missing name.
bool Material::hasProperty(std::string_view p) const {
    return colors_.count(p) || floats_.count(p) || vectors_.count(p) || matrices_.count(p) ||
           textures_.count(p) || images_.count(p);
}

std::shared_ptr<Material> Material::fromJson(const Json& j) {
    if (!j.is_object()) throw std::runtime_error("a material is an object {\"shader\": ...}");
    auto m = std::make_shared<Material>();
    for (auto& [key, value] : j.items()) {
        if (key == "shader") {
            if (!value.is_string()) throw std::runtime_error("\"shader\" needs a string");
            m->shader = value.get<std::string>();
        } else if (key == "name") {
            if (!value.is_string()) throw std::runtime_error("\"name\" needs a string");
            m->name = value.get<std::string>();
        } else if (key == "color") {
            // Shorthand for "_Color" inside "colors". If a material has both, the one iterated
            // later wins.
            m->setColor("_Color", colorOf(value, key));
        } else if (key == "transparent") {
            if (!value.is_boolean()) throw std::runtime_error("\"transparent\" needs a bool");
            m->transparent = value.get<bool>();
        } else if (key == "textures") {
            if (!value.is_object()) throw std::runtime_error("\"textures\" needs an object");
            for (auto& [p, x] : value.items()) {
                if (!x.is_string()) throw std::runtime_error("texture \"" + p + "\" needs a name");
                std::string error;
                // Images are loaded during parsing, so one that cannot be had fails the whole
                // material here and not at draw time.
                TextureRef t = TextureLibrary::global().load(x.get<std::string>(), &error);
                if (!t) throw std::runtime_error(p + ": " + error);
                m->setImage(p, std::move(t));
            }
        } else if (key == "colors" || key == "floats" || key == "vectors" || key == "tags") {
            if (!value.is_object()) throw std::runtime_error("\"" + key + "\" needs an object");
            for (auto& [p, x] : value.items()) {
                if (key == "colors") {
                    m->setColor(p, colorOf(x, p));
                } else if (key == "floats") {
                    if (!x.is_number()) throw std::runtime_error("\"" + p + "\" needs a number");
                    m->setFloat(p, x.get<float>());
                } else if (key == "vectors") {
                    auto f = floatsOf(x, 4, 4, p);
                    m->setVector(p, {f[0], f[1], f[2], f[3]});
                } else {
                    if (!x.is_string()) throw std::runtime_error("tag \"" + p + "\" needs a string");
                    m->tags[p] = x.get<std::string>();
                }
            }
        } else {
            // Refusing unknown keys makes a misspelt one show up instead of silently leaving a
            // default.
            throw std::runtime_error("unknown material key \"" + key + "\"");
        }
    }
    // Decided after the loop, when the shader is known whatever the key order. An explicit value
    // stands: "Rain" alone becomes transparent, "Rain" with "transparent": false stays opaque.
    if (!j.contains("transparent")) m->transparent = m->shader == "Rain" || m->shader == "Particle";
    return m;
}

// "transparent" is written even when it matches the shader's default, so reading back does not
// derive it again. Empty groups are left out.
Json Material::toJson() const {
    Json out{{"shader", shader}, {"transparent", transparent}};
    if (!name.empty()) out["name"] = name;
    auto rgba = [](Color c) { return Json::array({c.r, c.g, c.b, c.a}); };
    if (!colors_.empty()) {
        Json& c = out["colors"] = Json::object();
        for (auto& [k, v] : colors_) c[k] = rgba(v);
    }
    if (!floats_.empty()) out["floats"] = Json(floats_);
    if (!vectors_.empty()) {
        Json& c = out["vectors"] = Json::object();
        for (auto& [k, v] : vectors_) c[k] = Json::array({v.x, v.y, v.z, v.w});
    }
    if (!tags.empty()) out["tags"] = Json(tags);
    if (!images_.empty()) {
        Json& t = out["textures"] = Json::object();
        // Stores the texture's name, which is what fromJson hands to the texture library.
        for (auto& [k, v] : images_) t[k] = v->name;
    }
    return out;
}

MaterialLibrary& MaterialLibrary::global() {
    static MaterialLibrary lib;
    return lib;
}

void MaterialLibrary::add(std::string name, MaterialRef material) {
    // Must come before the next line, which moves the name away. A material that already has a
    // name keeps it, even when it differs from the key.
    if (material && material->name.empty()) material->name = name;
    cache_[std::move(name)] = std::move(material);
}

// Holders keep their materials alive. A later load of the same name makes a new object, so the old
// one no longer counts as the library's when written.
void MaterialLibrary::clear() {
    cache_.clear();
}

MaterialRef MaterialLibrary::load(std::string_view name, std::string* error) {
    // Looked up before the name check, so materials added in code may use names that would be
    // refused for files.
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    auto fail = [&](std::string why) -> MaterialRef {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (!safeName(name)) return fail("bad material name \"" + std::string(name) + "\"");
    auto folder = findRenderAssetFolder("materials");
    if (folder.empty()) return fail("no assets/materials folder for material \"" + std::string(name) + "\"");
    auto path = folder / (std::string(name) + ".json");
    std::ifstream in(path);
    if (!in) return fail("no material \"" + std::string(name) + "\" (" + path.string() + ")");
    try {
        Json j = Json::parse(in);
        auto m = Material::fromJson(j);
        // The name is what lets the codec write this material back as a plain string.
        if (m->name.empty()) m->name = std::string(name);
        // Reached only after a successful parse, so a failed load is tried again on the next call.
        cache_[std::string(name)] = m;
        return m;
    } catch (const std::exception& e) {
        return fail(path.string() + ": " + e.what());
    }
}

void CodecImpl<MaterialRef>::read(void* v, const Json& j, ReadContext& ctx) const {
    auto& out = *static_cast<MaterialRef*>(v);
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (j.is_string()) {
        std::string error;
        out = MaterialLibrary::global().load(j.get<std::string>(), &error);
        if (!out) ctx.fail(error);
        return;
    }
    if (!j.is_object()) detail::typeMismatch(ctx, "a material name or {\"shader\", ...}", j);
    try {
        // Makes a new object per field: two fields with the same inline JSON do not share later
        // changes.
        out = Material::fromJson(j);
    } catch (const std::exception& e) {
        ctx.fail(e.what());
    }
}

// The comparison is by pointer, so a scene material that merely shares a library name is still
// written in full. The lookup may read the file if that name is not cached yet.
Json CodecImpl<MaterialRef>::write(const void* v) const {
    auto& m = *static_cast<const MaterialRef*>(v);
    if (!m) return nullptr;
    // Library materials are written by name; ones made in the scene in full.
    if (!m->name.empty() && MaterialLibrary::global().load(m->name) == m) return m->name;
    return m->toJson();
}

}  // namespace gs
