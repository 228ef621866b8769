#pragma once
// The revive offer of a failed level: asks for a revive video, and lets the player revive only
// once per level load (a second failure shows the failure box straight away).
#include "platform/core/behaviour.h"
#include "platform/ui/text.h"

namespace gs {

class Revive : public Behaviour {
public:
    Ref<GameObject> failbox;
    Ref<GameObject> reviveimg;
    Ref<Text> timer;  // kept for the scene; not used
    float time = 5;   // kept for the scene; not used
    bool second = false;

    static void reflect(Reflect<Revive>& r);

    void onEnable() override;
    void ReviveAd();
};

}  // namespace gs
