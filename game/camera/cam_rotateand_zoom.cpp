/*
 * Turns the camera around a root object at a rate that eases towards a dragged or an idle value,
 * and eases the main camera's field of view along with it. Two or more fingers count as idle, like
 * none. A single finger held still changes neither, so the last turn rate carries on.
 */
#include "game/camera/cam_rotateand_zoom.h"

#include <algorithm>

#include "game/camera/screen_touches.h"
#include "platform/render/camera.h"

namespace gs {

void CamRotateandZoom::reflect(Reflect<CamRotateandZoom>& r) {
    r.field("cameraRotateSpeed", &CamRotateandZoom::cameraRotateSpeed);
    r.field("RootRotateAround", &CamRotateandZoom::RootRotateAround);
    r.field("x", &CamRotateandZoom::x);
}

void CamRotateandZoom::update() {
    float dt = time().deltaTime;
    const auto* feed = engine().service<ScreenTouches>();
    std::size_t count = feed ? feed->touches.size() : 0;
    Camera* cam = Camera::main(engine());
    if (count == 1) {
        const ScreenTouch& touch = feed->touches.front();
        if (touch.moved) {
            // A fast swipe is capped: 10 pixels count as 2, so at speed 5 the turn eases towards
            // 10 degrees per frame.
            float d = std::clamp(touch.deltaPosition.x, -2.0f, 2.0f);
            x = lerp(x, cameraRotateSpeed * d, clamp01(dt * 3));
            if (cam) {
                cam->fieldOfView = std::clamp(cam->fieldOfView, kZoomedIn, kZoomedOut);
                cam->fieldOfView = lerp(cam->fieldOfView, kZoomedIn, clamp01(dt));
            }
        }
    } else {
        x = lerp(x, cameraRotateSpeed * kIdleDrag, clamp01(dt * 3));
        if (cam) cam->fieldOfView = lerp(cam->fieldOfView, kZoomedOut, clamp01(dt));
    }
    if (GameObject* root = RootRotateAround.get())
        transform().rotateAround(root->transform().position(), vec3::up, x);
}

}  // namespace gs
