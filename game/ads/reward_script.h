#pragma once
// Kept for the scenes that hold it: does nothing when enabled.
#include "platform/core/behaviour.h"

namespace gs {

class rewardScript : public Behaviour {
public:
    Ref<GameObject> Reward2x;  // not used

    static void reflect(Reflect<rewardScript>& r) { r.field("Reward2x", &rewardScript::Reward2x); }
    void onEnable() override {}
};

}  // namespace gs
