/*
 * Finds the texture a camera image shows by following its source camera to that camera's target,
 * and reports in words which link is absent.
 */
#include "platform/render/camera_image.h"

namespace gs {

void CameraImage::reflect(Reflect<CameraImage>& r) {
    r.inherit<Graphic>();
    r.field("source", &CameraImage::source);
    r.field("uvRect", &CameraImage::uvRect);
}

RenderTexture* CameraImage::picture() const {
    const Camera* cam = source.get();
    // A depth-only target has no colour to show, so it counts as missing.
    if (!cam || !cam->targetTexture || cam->targetTexture->depthOnly()) return nullptr;
    return cam->targetTexture.get();
}

std::string CameraImage::assetProblem() const {
    if (!source.get()) return "source: no camera to show";
    if (!picture()) return "source: the camera has no colour target texture to show";
    return {};
}

}  // namespace gs
