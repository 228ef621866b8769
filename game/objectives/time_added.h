#pragma once
// A one-off time bonus in the day campaign: the player walking in adds a minute to the countdown.
#include "platform/core/behaviour.h"

namespace gs {

class GamePlay;

class TimeAdded : public Behaviour {
public:
    Ref<GamePlay> GP;
    bool vari = false;  // already used

    static void reflect(Reflect<TimeAdded>& r);

    void awake() override;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace gs
