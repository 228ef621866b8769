#pragma once
// A trigger at the planting spot: the player walking in shows the planting scene.
#include "platform/core/behaviour.h"

namespace gs {

class BombPlanting : public Behaviour {
public:
    Ref<GameObject> _plantingScene;

    static void reflect(Reflect<BombPlanting>& r) {
        r.field("_plantingScene", &BombPlanting::_plantingScene);
    }

    void onTriggerEnter(Collider& other) override;
};

}  // namespace gs
