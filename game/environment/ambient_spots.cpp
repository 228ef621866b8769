/*
 * Plays random one-shot clips at random intervals from an endless routine, varying pan, pitch and
 * volume each time.
 */
#include "game/environment/ambient_spots.h"

#include <algorithm>

namespace gs {

void AmbientSpots::reflect(Reflect<AmbientSpots>& r) {
    r.field("clips", &AmbientSpots::clips);
    r.field("minInterval", &AmbientSpots::minInterval);
    r.field("maxInterval", &AmbientSpots::maxInterval);
    r.field("volumeJitter", &AmbientSpots::volumeJitter);
    r.field("pan", &AmbientSpots::pan);
    r.field("pitchJitter", &AmbientSpots::pitchJitter);
    r.field("source", &AmbientSpots::source);
}

void AmbientSpots::start() {
    if (!source) source = gameObject().get<AudioSource>();
    startRoutine("Spots", Spots());
}

Routine AmbientSpots::Spots() {
    Random& dice = engine().effectsRandom();
    const int n = static_cast<int>(clips.size());
    for (;;) {
        // The half-second floor keeps the loop from running without a pause, and a maximum below
        // it is raised to match.
        const float lo = std::max(minInterval, 0.5f);
        co_await seconds(dice.range(lo, std::max(maxInterval, lo)));
        AudioSource* s = source.get();
        if (!s || n == 0) continue;
        int pick = dice.range(0, n);
        // Steps past a repeat without rolling again: with 3 clips and 1 played last, the sum is 2
        // or 3, giving clip 2 or 0.
        if (n > 1 && pick == last_) pick = (pick + 1 + dice.range(0, n - 1)) % n;
        if (!clips[pick]) continue;
        last_ = pick;
        s->panStereo = dice.range(-pan, pan);
        s->pitch = 1 + dice.range(-pitchJitter, pitchJitter);
        s->playOneShot(clips[pick], 1 - dice.range(0.0f, std::clamp(volumeJitter, 0.0f, 1.0f)));
        ++played_;
    }
}

}  // namespace gs
