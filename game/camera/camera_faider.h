#pragma once
// A timed fade overlay: shown on request, hidden again a moment later.
#include "platform/core/behaviour.h"

namespace gs {

class CameraFaider : public Behaviour {
public:
    Ref<GameObject> FaiderImg;
    float DisactiveTime = 1;  // game seconds shown

    static void reflect(Reflect<CameraFaider>& r) {
        r.field("FaiderImg", &CameraFaider::FaiderImg);
        r.field("DisactiveTime", &CameraFaider::DisactiveTime);
        r.operation("FadeImg", &CameraFaider::FadeImg);
        r.operation("DisableFaider", &CameraFaider::DisableFaider);
    }

    void FadeImg() {
        if (GameObject* img = FaiderImg.get()) img->setActive(true);
        invoke("DisableFaider", DisactiveTime);
    }
    void DisableFaider() {
        if (GameObject* img = FaiderImg.get()) img->setActive(false);
    }
};

}  // namespace gs
