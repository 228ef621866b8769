/*
 * Runs the game side of audio: a library of clips by name, the enabled sources and listeners, and
 * the duck gain. Sources and listeners attach and detach themselves. Once a frame endFrame moves
 * the duck gain, the backend and the sources, closes gaps in the source list, then hands a
 * snapshot of the voices to a backend that wants them. Source positions therefore advance here
 * even when the backend takes no voices.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/falloff.h"
#include "platform/audio/sound_synth.h"
#include "platform/core/assets.h"

namespace gs {

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend,
                         std::filesystem::path soundsFolder)
    : engine_(engine), backend_(std::move(backend)), folder_(std::move(soundsFolder)) {
    voices_.reserve(64);
}

AudioSystem::~AudioSystem() {
    // A source that outlives the system then counts as unattached and no longer holds an index
    // into its list.
    for (auto* s : sources_)
        if (s) s->slot_ = -1;
}

std::filesystem::path AudioSystem::soundsFolder() const {
    return folder_.empty() ? assetPath("sounds") : folder_;
}

ClipRef AudioSystem::findClip(const std::string& name, std::string& error) {
    auto it = library_.find(name);
    // Failures are cached with their message too, so a missing or broken sound is looked up on
    // disk once; addClip can still replace the entry.
    if (it == library_.end()) {
        Entry e;
        // Names are plain file names: nothing from a scene may reach outside the folder.
        bool plain =
            !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
        const auto dir = soundsFolder();
        auto path = dir / (name + ".json");
        std::error_code ec;
        if (!plain || !std::filesystem::is_regular_file(path, ec)) {
            e.error = "Sound \"" + name + "\" not found in " + dir.string();
        } else {
            try {
                e.clip = sharedSoundFile(path.string(), name);
            } catch (const SoundDefinitionError& err) {
                e.error = err.what();
            }
        }
        it = library_.emplace(name, std::move(e)).first;
    }
    error = it->second.error;
    return it->second.clip;
}

ClipRef AudioSystem::clip(const std::string& name) {
    std::string error;
    ClipRef c = findClip(name, error);
    if (!c) {
        // findClip has just put an entry under this name, so the lookup finds it, and its flag
        // limits the log to one line per entry.
        Entry& e = library_[name];
        if (!e.reported) engine_.log(error);
        e.reported = true;
    }
    return c;
}

void AudioSystem::addClip(ClipRef c) {
    if (c) library_[c->name] = Entry{c, {}, false};
}

std::vector<std::string> AudioSystem::definitionNames() const {
    std::vector<std::string> out;
    std::error_code ec;
    // With ec passed, a folder that cannot be opened gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(soundsFolder(), ec))
        if (entry.path().extension() == ".json") out.push_back(entry.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

void AudioSystem::soundStarted(const AudioSource& source, const AudioClip& clip) {
    if (logSounds_) engine_.log("sound \"" + clip.name + "\" from " + source.gameObject().path());
}

void AudioSystem::setSuspended(bool suspended) {
    suspended_ = suspended;
    backend_->setSuspended(suspended);
}

double AudioSystem::dspTime() const {
    return static_cast<double>(backend_->samplesPlayed()) / backend_->sampleRate();
}

void AudioSystem::attach(AudioSource& s) {
    if (s.slot_ >= 0) return;
    s.slot_ = static_cast<int>(sources_.size());
    sources_.push_back(&s);
}

void AudioSystem::detach(AudioSource& s) {
    if (s.slot_ < 0) return;
    // Leaves a hole rather than erasing, as the slots of later sources are indices into this list;
    // endFrame closes it.
    sources_[s.slot_] = nullptr;
    s.slot_ = -1;
    ++holes_;
}

void AudioSystem::attach(AudioListener& l) {
    // Removing it first avoids a duplicate and moves a listener that is attached again to the end,
    // as the latest.
    detach(l);
    listeners_.push_back(&l);
}

void AudioSystem::detach(AudioListener& l) {
    std::erase(listeners_, &l);
}

void AudioSystem::duck(float level) {
    duckGain_ = std::clamp(level, 0.0f, 1.0f);
    duckRise_ = 0;
}

void AudioSystem::releaseDuck(float seconds) {
    // Gain per second that reaches 1 after the given time: from 0.4 over 2 s it is 0.3. Zero
    // seconds or less restores full gain at once.
    duckRise_ = seconds > 0 ? (1 - duckGain_) / seconds : 0;
    if (seconds <= 0) duckGain_ = 1;
}

void AudioSystem::endFrame() {
    // While suspended, neither the duck gain nor the source positions move.
    if (suspended_) return;
    double dt = engine_.clock().unscaledDeltaTime;
    if (duckRise_ > 0) {
        duckGain_ = std::min(1.0f, duckGain_ + duckRise_ * static_cast<float>(dt));
        if (duckGain_ >= 1) duckRise_ = 0;
    }
    backend_->advance(dt);
    for (std::size_t i = 0; i < sources_.size(); ++i)
        if (AudioSource* s = sources_[i]) s->advance(dt, listenerPaused_);
    // Compacts in place, keeping the order and rewriting slots. This must come before
    // handVoicesOver, which dereferences the entries unchecked.
    if (holes_ > 0) {
        std::size_t w = 0;
        for (AudioSource* s : sources_) {
            if (!s) continue;
            s->slot_ = static_cast<int>(w);
            sources_[w++] = s;
        }
        sources_.resize(w);
        holes_ = 0;
    }
    if (backend_->wantsVoices()) handVoicesOver();
}

void AudioSystem::handVoicesOver() {
    voices_.clear();
    SpatialInput in;
    if (AudioListener* l = activeListener()) {
        in.hasListener = true;
        in.listenerPosition = l->transform().position();
        in.listenerRotation = l->transform().rotation();
    }
    for (AudioSource* s : sources_) {
        // Paused sources are still handed over, with running false, so the snapshot keeps their
        // voices at the held position.
        if (!s->isPlaying() && !s->paused_) continue;
        in.volume = s->mute ? 0.0f : s->volume;
        in.panStereo = s->panStereo;
        in.spatialBlend = s->spatialBlend;
        in.minDistance = s->minDistance;
        in.maxDistance = s->maxDistance;
        in.sourcePosition = s->transform().position();
        if (!s->ignoreListenerPause) in.volume *= duckGain_;
        StereoGain g = spatialGain(in);
        bool running = !s->paused_ && (!listenerPaused_ || s->ignoreListenerPause);
        auto add = [&](const AudioSource::Voice& v, bool loops) {
            VoiceState vs;
            vs.id = v.id;
            vs.clip = v.clip;
            vs.position = v.position;
            vs.seek = v.seek;
            vs.pitch = std::max(0.0f, s->pitch);
            vs.gainLeft = g.left * v.volumeScale;
            vs.gainRight = g.right * v.volumeScale;
            vs.loop = loops;
            vs.running = running;
            voices_.push_back(std::move(vs));
        };
        if (s->playing_) add(s->main_, s->loop);
        for (const auto& v : s->oneShots_) add(v, false);
    }
    backend_->submit(voices_);
}

}  // namespace gs
