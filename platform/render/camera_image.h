#pragma once
// A UI picture of what a camera drew into its target texture: gun pictures in the menus are
// models photographed this way. `uvRect` picks a part of the target, so one camera can shoot a
// row of models into one texture and each picture shows its own cell.
#include "platform/render/camera.h"
#include "platform/ui/graphic.h"

namespace gs {

class CameraImage : public Graphic {
public:
    Ref<Camera> source;  // a camera with a target texture
    ViewportRect uvRect;  // the part of the target shown, (0, 0) bottom left

    static void reflect(Reflect<CameraImage>& r);
    // The target the picture shows; null while the camera or its target is missing.
    RenderTexture* picture() const;
    std::string assetProblem() const override;
};

}  // namespace gs
