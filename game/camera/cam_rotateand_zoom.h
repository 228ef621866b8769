#pragma once
// The main menu's touch turntable: one finger dragging turns the camera around the model and
// zooms in; with no finger it idles round slowly and zooms back out.
#include "platform/core/behaviour.h"

namespace gs {

class CamRotateandZoom : public Behaviour {
public:
    float cameraRotateSpeed = 5;
    Ref<GameObject> RootRotateAround;
    float x = 0;  // the current turn, degrees per frame

    static constexpr float kZoomedIn = 45;
    static constexpr float kZoomedOut = 60;
    static constexpr float kIdleDrag = 0.02f;

    static void reflect(Reflect<CamRotateandZoom>& r);

    void update() override;
};

}  // namespace gs
