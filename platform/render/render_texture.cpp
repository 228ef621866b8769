/*
 * Converts a render texture reference to and from JSON, with null for an empty reference and an
 * object whose fields follow the registered record.
 */
#include "platform/render/render_texture.h"

namespace gs {

void CodecImpl<RenderTextureRef>::read(void* v, const Json& j, ReadContext& ctx) const {
    auto& out = *static_cast<RenderTextureRef*>(v);
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_object()) detail::typeMismatch(ctx, "a render texture {\"width\", \"height\", ...}", j);
    // Reading fills a new texture and assigns it last, so other holders of the old one keep it
    // unchanged.
    auto rt = std::make_shared<RenderTexture>();
    readFields(Registry::global().record<RenderTexture>(), rt.get(), j, ctx);
    if (rt->width < 1 || rt->height < 1 || rt->width > 8192 || rt->height > 8192)
        ctx.fail("render texture size " + std::to_string(rt->width) + "x" + std::to_string(rt->height) +
                 " out of range (1 to 8192)");
    out = std::move(rt);
}

Json CodecImpl<RenderTextureRef>::write(const void* v) const {
    auto& rt = *static_cast<const RenderTextureRef*>(v);
    if (!rt) return nullptr;
    return writeFields(Registry::global().record<RenderTexture>(), rt.get());
}

}  // namespace gs
