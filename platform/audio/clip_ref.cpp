/*
 * Turns a scene's JSON value into a clip from the engine's audio system. A null value reads as no
 * clip, while a wrong type, a missing audio system or an unknown name goes to the read context as
 * a failure.
 */
#include "platform/audio/clip_ref.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace gs::detail {

ClipRef readClip(const Json& j, ReadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) typeMismatch(ctx, "a clip name", j);
    const std::string name = j.get<std::string>();
    AudioSystem* audio = nullptr;
    // Readers of outside documents may run without an engine, and so without clips.
    if constexpr (requires { ctx.enginePtr(); }) {
        if (Engine* e = ctx.enginePtr()) audio = e->service<AudioSystem>();
    } else {
        audio = ctx.engine().service<AudioSystem>();
    }
    if (!audio) ctx.fail("no audio system to find clip \"" + name + "\"");
    std::string error;
    // findClip writes no log line, so an unknown name is reported through the context alone.
    ClipRef c = audio->findClip(name, error);
    if (!c) ctx.fail("unknown audio clip \"" + name + "\"");
    return c;
}

}  // namespace gs::detail
