/*
 * Registers the audio components and installs the one AudioSystem, picking the device backend or
 * the silent one.
 */
#include "platform/audio/audio.h"

#include <memory>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/audio/silent_audio_backend.h"

namespace gs {

void registerAudioClasses() {
    Registry::global().add<AudioSource>("AudioSource");
    Registry::global().add<AudioListener>("AudioListener");
}

void installAudio(Engine& engine, bool headless) {
    registerAudioClasses();
    // Classes are registered on each call, but an engine that already has an AudioSystem keeps it
    // and its backend.
    if (engine.service<AudioSystem>()) return;
    std::unique_ptr<AudioBackend> backend;
    if (!headless) {
        std::string error;
        backend = SdlAudioBackend::open(error);
        if (!backend) engine.log("Audio device not opened (" + error + "); playing silently");
    }
    // Reached when headless or after a failed open, so AudioSystem gets a non-null backend.
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    engine.install(std::make_unique<AudioSystem>(engine, std::move(backend)));
}

}  // namespace gs
