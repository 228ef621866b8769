#pragma once
// Scene fields of type clip name a sound: "fireSnd": "pistol_shot". The name is looked up in
// the audio system's library when the scene is read; an unknown name fails the load.
#include "platform/audio/audio_clip.h"
#include "platform/core/reflect.h"

namespace gs {

namespace detail {
// The clip of that name from the engine's audio system, or a load failure naming it.
ClipRef readClip(const Json& j, ReadContext& ctx);
}  // namespace detail

template <>
struct CodecImpl<ClipRef> : Codec {
    std::string typeName() const override { return "clip"; }
    void read(void* v, const Json& j, ReadContext& ctx) const override {
        *static_cast<ClipRef*>(v) = detail::readClip(j, ctx);
    }
    void copy(void* dst, const void* src, CopyContext&) const override {
        *static_cast<ClipRef*>(dst) = *static_cast<const ClipRef*>(src);
    }
    Json write(const void* v) const override {
        const ClipRef& c = *static_cast<const ClipRef*>(v);
        return c ? Json(c->name) : Json(nullptr);
    }
};

}  // namespace gs
