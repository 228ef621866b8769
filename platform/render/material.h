#pragma once
// Materials: a shader by name and properties by name. They are shared objects: every renderer
// holding one sees a change at once (the rain and the sky rely on that).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/reflect.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"

namespace gs {

class Material {
public:
    Material() = default;
    explicit Material(std::string shader, Color color = {}) : shader(std::move(shader)) {
        setColor("_Color", color);
    }

    std::string name;
    std::string shader = "Standard";  // "Standard", "Unlit", "Sky", "Rain", "DepthOnly", "UI", "Particle"
    // Drawn after the opaque ones, back to front, blended.
    bool transparent = false;
    // Tags matched by a camera's replacement shader ("Surface": "Opaque").
    std::map<std::string, std::string, std::less<>> tags;

    void setColor(std::string_view property, Color c) { put(colors_, property, c); }
    void setFloat(std::string_view property, float v) { put(floats_, property, v); }
    void setVector(std::string_view property, Vec4 v) { put(vectors_, property, v); }
    void setMatrix(std::string_view property, const Mat4& m) { put(matrices_, property, m); }
    void setTexture(std::string_view property, RenderTextureRef t) { put(textures_, property, std::move(t)); }
    // Image textures from assets/textures: "_MainTexture" (colour) and "_NormalMap".
    void setImage(std::string_view property, TextureRef t) { put(images_, property, std::move(t)); }

    // A missing property reads as the type's neutral value: white, 0, zero vector, identity, none.
    Color getColor(std::string_view property) const;
    float getFloat(std::string_view property) const;
    Vec4 getVector(std::string_view property) const;
    Mat4 getMatrix(std::string_view property) const;
    RenderTextureRef getTexture(std::string_view property) const;
    const Texture* getImage(std::string_view property) const;
    bool hasProperty(std::string_view property) const;

    // The main colour ("_Color") and main texture ("_MainTexture").
    Color color() const { return getColor("_Color"); }
    // What a shader paints with: "_Color" times "_TintColor" (effects use the tint, models the
    // colour; a missing one counts as white).
    Color paintColor() const;
    void setMainTexture(RenderTextureRef t) { setTexture("_MainTexture", std::move(t)); }

    // Reads {"shader", "color", "transparent", "colors", "floats", "vectors", "tags", "textures"};
    // throws std::runtime_error naming the bad key or the texture that cannot be had.
    static std::shared_ptr<Material> fromJson(const Json& j);
    // The same shape back (matrices and render textures are set at run time and not written).
    Json toJson() const;

private:
    // Properties are set every frame by effects: an existing name is found without a string.
    template <class M, class V>
    static void put(M& map, std::string_view property, V&& value) {
        if (auto it = map.find(property); it != map.end())
            it->second = std::forward<V>(value);
        else
            map.emplace(std::string(property), std::forward<V>(value));
    }

    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vec4, std::less<>> vectors_;
    std::map<std::string, Mat4, std::less<>> matrices_;
    std::map<std::string, RenderTextureRef, std::less<>> textures_;
    std::map<std::string, TextureRef, std::less<>> images_;
};

using MaterialRef = std::shared_ptr<Material>;

// Shared materials by name, from assets/materials/<name>.json, loaded once per process.
class MaterialLibrary {
public:
    static MaterialLibrary& global();
    // Null with `error` filled when the name is bad or the file missing or malformed.
    MaterialRef load(std::string_view name, std::string* error = nullptr);
    // Materials made in code under a name (tests, built-in skies) take precedence over files.
    void add(std::string name, MaterialRef material);
    void clear();

private:
    std::map<std::string, MaterialRef, std::less<>> cache_;
};

// A material field is a name from assets/materials/ or an inline object {"shader": ..., "color": ...}.
template <>
struct CodecImpl<MaterialRef> : Codec {
    std::string typeName() const override { return "material"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override;
    void copy(void* dst, const void* src, CopyContext&) const override {
        *static_cast<MaterialRef*>(dst) = *static_cast<const MaterialRef*>(src);
    }
    Json write(const void* v) const override;
};

}  // namespace gs
