#pragma once
// A floating text (score, damage): drifts by a set amount over two seconds, then removes itself
// with everything it hangs under.
#include "platform/core/behaviour.h"

namespace gs {

class textanim : public Behaviour {
public:
    static constexpr float kDuration = 2.0f;  // game seconds

    float xValue = 0;
    float yValue = 0;

    static void reflect(Reflect<textanim>& r);

    void onComplete();
    void start() override;
};

}  // namespace gs
