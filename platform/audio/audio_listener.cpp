/*
 * Enabling attaches the listener to the AudioSystem and disabling detaches it; without that
 * service both do nothing.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"

namespace gs {

void AudioListener::onEnable() {
    if (auto* s = engine().service<AudioSystem>()) s->attach(*this);
}

void AudioListener::onDisable() {
    if (auto* s = engine().service<AudioSystem>()) s->detach(*this);
}

}  // namespace gs
