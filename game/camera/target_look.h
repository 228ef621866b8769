#pragma once
// Turns its object about the vertical to face the player.
#include "platform/core/behaviour.h"

namespace gs {

class TargetLook : public Behaviour {
public:
    Ref<GameObject> Player;

    static void reflect(Reflect<TargetLook>& r) { r.field("Player", &TargetLook::Player); }

    void start() override {
        if (GameObject* p = engine().findWithTag("Player")) Player = p;
    }
    void update() override {
        if (GameObject* p = Player.get()) transform().lookAtFlat(p->transform().position());
    }
};

}  // namespace gs
