#pragma once
// Raises an image's fill from empty to full over a short while each time it is shown: the
// loading overlay's bar, which the overlay waits on before it lets the next scene in.
#include "platform/core/behaviour.h"

namespace gs {

class Image;

class FillAnimator : public Behaviour {
public:
    Ref<Image> image;       // the bar; the own object's image when empty
    float duration = 1.0f;  // real seconds from empty to full

    static void reflect(Reflect<FillAnimator>& r);
    void onEnable() override;
    void update() override;

private:
    Image* bar() const;
};

}  // namespace gs
