#pragma once
// The sounds of a place that come and go over its steady bed: a dog down the street, a crow on
// the tower, a gull, a far train. Each comes at a random moment, from a random side, never the
// same one twice running, so the place never repeats itself the way a loop does. Chance comes
// from the effects stream only.
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"

namespace gs {

class AmbientSpots : public Behaviour {
public:
    std::vector<ClipRef> clips;
    float minInterval = 6, maxInterval = 16;  // game seconds from one spot to the next
    float volumeJitter = 0.4f;                // a spot plays at up to this much below full
    float pan = 0.7f;                         // spots sit anywhere this far left to this far right
    float pitchJitter = 0.06f;
    Ref<AudioSource> source;  // the one on this object by default

    static void reflect(Reflect<AmbientSpots>& r);

    int played() const { return played_; }

    void start() override;

private:
    Routine Spots();

    int played_ = 0, last_ = -1;
};

}  // namespace gs
