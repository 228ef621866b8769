#pragma once
// A post effect on a camera: blends each frame with the ones before it.
#include "platform/core/behaviour.h"

namespace gs {

class MotionBlur : public Component {
public:
    float amount = 0.6f;  // 0 (none) to 0.95: the share of the previous frames that stays

    static void reflect(Reflect<MotionBlur>& r) { r.field("amount", &MotionBlur::amount); }
    float clampedAmount() const { return amount < 0 ? 0 : (amount > 0.95f ? 0.95f : amount); }
};

}  // namespace gs
