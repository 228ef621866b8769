#pragma once
// Hides its object a while after each time it is shown (muzzle flashes, hit markers).
#include "platform/core/behaviour.h"

namespace gs {

class HideObj : public Behaviour {
public:
    float time = 2.0f;  // game seconds shown before hiding again

    static void reflect(Reflect<HideObj>& r) {
        r.field("time", &HideObj::time);
        r.operation("HideObject", &HideObj::HideObject);
    }

    void onEnable() override { invoke("HideObject", time); }
    void HideObject() { gameObject().setActive(false); }
};

}  // namespace gs
