/*
 * Keeps the playback state of one source: a main voice for its clip and a list of one-shots,
 * sharing one pitch and one pause flag. Playing only sets up a voice and reports the start to the
 * AudioSystem, which then calls advance once a frame to move positions and drop finished voices.
 * The system reads this state to build what the backend hears.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"

namespace gs {

namespace {
constexpr std::size_t kMaxOneShots = 16;  // rapid fire at a crawling pitch must not pile up forever
}

void AudioSource::reflect(Reflect<AudioSource>& r) {
    r.field("clip", &AudioSource::clip);
    r.field("volume", &AudioSource::volume);
    r.field("pitch", &AudioSource::pitch);
    r.field("loop", &AudioSource::loop);
    r.field("playOnAwake", &AudioSource::playOnAwake);
    r.field("spatialBlend", &AudioSource::spatialBlend);
    r.field("panStereo", &AudioSource::panStereo);
    r.field("minDistance", &AudioSource::minDistance);
    r.field("maxDistance", &AudioSource::maxDistance);
    r.field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
    r.field("mute", &AudioSource::mute);
    r.operation("play", &AudioSource::play);
    r.operation("stop", &AudioSource::stop);
    r.operation("pause", &AudioSource::pause);
    r.operation("unPause", &AudioSource::unPause);
}

AudioSystem* AudioSource::system() const {
    return engine().service<AudioSystem>();
}

void AudioSource::onEnable() {
    if (auto* s = system()) s->attach(*this);
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    stop();
    if (auto* s = system()) s->detach(*this);
}

bool AudioSource::canPlay() {
    auto* s = system();
    if (s && isActiveAndEnabled()) return true;
    // The flag is not reset, so one source logs one refusal in total, whichever of the two reasons
    // came first.
    if (!warnedDisabled_)
        log(std::string("AudioSource \"") + gameObject().path() +
            "\": " + (s ? "cannot play while disabled" : "no audio system installed"));
    warnedDisabled_ = true;
    return false;
}

void AudioSource::play() {
    if (!canPlay()) return;
    // Cleared before the clip check, so one-shots held by a pause resume even when there is no
    // clip to play.
    paused_ = false;
    if (!clip) {
        stopClip();
        return;
    }
    main_ = Voice{clip, 0, 1, system()->newVoiceId(), 0};
    playing_ = true;
    system()->soundStarted(*this, *clip);
}

void AudioSource::playOneShot(const ClipRef& oneShot, float volumeScale) {
    if (!oneShot || !canPlay()) return;
    // At the cap the oldest one-shot makes room: a 17th pushes out the first.
    if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back(Voice{oneShot, 0, std::max(0.0f, volumeScale), system()->newVoiceId(), 0});
    system()->soundStarted(*this, *oneShot);
}

void AudioSource::stopClip() {
    playing_ = false;
    main_.position = 0;
    ++main_.seek;
}

void AudioSource::stop() {
    stopClip();
    paused_ = false;
    oneShots_.clear();
}

void AudioSource::pause() {
    // Pausing an idle source leaves it unpaused, so a later one-shot is not held.
    paused_ = playing_ || !oneShots_.empty();
}

void AudioSource::unPause() {
    paused_ = false;
}

void AudioSource::setTime(float seconds) {
    float len = main_.clip ? main_.clip->length() : (clip ? clip->length() : 0.0f);
    main_.position = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(len));
    ++main_.seek;
}

void AudioSource::log(const std::string& line) const {
    engine().log(line);
}

void AudioSource::advance(double realSeconds, bool listenerPaused) {
    // Giving the source another clip (or none) ends the clip it was playing; one-shots go on.
    if (playing_ && main_.clip != clip) stopClip();
    if (paused_ || (listenerPaused && !ignoreListenerPause)) return;
    double step = realSeconds * std::max(0.0f, pitch);
    // A clip is over once less than half a sample of it is left (frame times are not exact).
    auto over = [](const Voice& v) { return v.position + 0.5 / v.clip->sampleRate >= v.clip->length(); };
    if (playing_) {
        double len = main_.clip->length();
        main_.position += step;
        if (over(main_)) {
            if (loop && len > 0) {
                // Carries the overshoot into the next round: a 2 s clip at 2.3 s goes on from 0.3
                // s. The tolerance can end a round just short of len, hence the floor at 0. seek
                // stays unchanged, since a loop is not a jump made by the game.
                main_.position = std::fmod(std::max(0.0, main_.position - len), len);
            } else {
                stopClip();
            }
        }
    }
    for (auto& v : oneShots_) v.position += step;
    std::erase_if(oneShots_, over);
}

}  // namespace gs
