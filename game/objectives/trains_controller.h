#pragma once
// Switches a set of objects (trains) off and on in a fixed rhythm, for as long as it is active.
#include <vector>

#include "platform/core/behaviour.h"

namespace gs {

class TrainsController : public Behaviour {
public:
    float wait1 = 10;  // seconds on before they go off
    float wait2 = 5;   // seconds they stay off
    std::vector<Ref<GameObject>> objects;

    static void reflect(Reflect<TrainsController>& r);

    void onEnable() override { Doit(); }
    void Doit();
    Routine wait();

private:
    void showAll(bool shown);
};

}  // namespace gs
