#pragma once
// On the rain camera: renders a depth map of the shelters (roofs, awnings) as seen along the rain,
// fitted each frame to the player camera's frustum, so rain materials can drop what falls under them.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/render/camera.h"
#include "platform/render/render_texture.h"

namespace gs {

class RainShelter : public Behaviour {
public:
    static constexpr int minTextureResolution = 64;

    std::string replacementShader;  // optional: the rain camera draws every object with it
    int maskTextureResolution = 256;
    float rainHeight = 10;
    float rainDistance = 50;
    Vec3 defaultRainDirectionVec{0, -1, 0};
    Ref<GameObject> rainDirection;  // optional: its forward axis is the rain direction
    Ref<Camera> cameraTarget;       // the player camera to cover
    unsigned int layerMask = ~0u;   // the occluders' layers (bit n: layer n)

    static void reflect(Reflect<RainShelter>& r);

    const Mat4& RainViewMatrix() const { return _rainViewMatrix; }
    const Mat4& RainProjectionMatrix() const { return _rainProjectionMatrix; }
    const RenderTextureRef& DepthMaskTexture() const { return depthMaskTexture; }
    Camera* rainCamera() const { return _camera.get(); }

    void SetupCamera();

    void awake() override;
    void onPreCull() override;

private:
    RenderTextureRef depthMaskTexture;
    Ref<Camera> _camera;
    Mat4 _rainViewMatrix{1.0f};
    Mat4 _rainProjectionMatrix{1.0f};
};

}  // namespace gs
