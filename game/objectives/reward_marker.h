#pragma once
// A floating reward marker: rises a little and vanishes after a moment.
#include "platform/core/behaviour.h"

namespace gs {

class RewardMarker : public Behaviour {
public:
    float rise = 1.0f;      // units it floats up
    float lifetime = 1.0f;  // game seconds before it is removed

    static void reflect(Reflect<RewardMarker>& r) {
        r.field("rise", &RewardMarker::rise);
        r.field("lifetime", &RewardMarker::lifetime);
    }

    void start() override;
};

}  // namespace gs
