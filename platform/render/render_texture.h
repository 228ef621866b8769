#pragma once
// An off-screen target a camera renders into. Depth-only targets carry just a depth buffer, which
// shaders then sample (the rain's occluder map is one).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/reflect.h"

namespace gs {

enum class RenderTextureFormat { Color, Depth };
GS_ENUM_NAMES(RenderTextureFormat, "Color", "Depth");

class RenderTexture {
public:
    RenderTexture() = default;
    RenderTexture(int width, int height, int depthBits = 24,
                  RenderTextureFormat format = RenderTextureFormat::Color)
        : width(width), height(height), depthBits(depthBits), format(format) {}

    int width = 256;
    int height = 256;
    int depthBits = 24;  // 0, 16, 24 or 32
    RenderTextureFormat format = RenderTextureFormat::Color;
    std::string name;
    // A still: its camera draws it once and then no more (menu pictures of models).
    bool still = false;

    bool depthOnly() const { return format == RenderTextureFormat::Depth; }
    // Frames this target was rendered into; the backends bump it, tests read it.
    long renderedFrames = 0;

    // The backend's GPU objects for this target, created on first use and freed with it.
    struct GpuHandle {
        virtual ~GpuHandle() = default;
    };
    std::unique_ptr<GpuHandle> gpu;

    static void reflect(Reflect<RenderTexture>& r) {
        r.field("width", &RenderTexture::width);
        r.field("height", &RenderTexture::height);
        r.field("depthBits", &RenderTexture::depthBits);
        r.field("format", &RenderTexture::format);
        r.field("name", &RenderTexture::name);
        r.field("still", &RenderTexture::still);
    }
};

using RenderTextureRef = std::shared_ptr<RenderTexture>;

// Scene files give a target inline: {"width": 256, "height": 256, "depthBits": 32, "format": "Depth"}.
// Copies of an object share the target, as copies of an asset would.
template <>
struct CodecImpl<RenderTextureRef> : Codec {
    std::string typeName() const override { return "render texture"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override;
    void copy(void* dst, const void* src, CopyContext&) const override {
        *static_cast<RenderTextureRef*>(dst) = *static_cast<const RenderTextureRef*>(src);
    }
    Json write(const void* v) const override;
};

}  // namespace gs
