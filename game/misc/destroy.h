#pragma once
// Removes its object ten game seconds after it starts (spent effects, debris).
#include "platform/core/behaviour.h"

namespace gs {

class destroy : public Behaviour {
public:
    static constexpr float kLifetime = 10.0f;

    void start() override;
};

}  // namespace gs
