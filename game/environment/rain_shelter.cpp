/*
 * Owns the depth texture and refits the rain camera to cameraTarget before each cull, keeping the
 * two matrices that RainShelterRenderer reads. awake must create the texture before SetupCamera
 * hands it to the camera, and onPreCull needs the _camera that SetupCamera stored. Without a
 * target or camera the matrices keep their last values, identity at first.
 */
#include "game/environment/rain_shelter.h"

#include <memory>

#include "game/environment/rain_shelter_matrix_generator.h"

namespace gs {

void RainShelter::reflect(Reflect<RainShelter>& r) {
    r.field("replacementShader", &RainShelter::replacementShader);
    r.field("maskTextureResolution", &RainShelter::maskTextureResolution);
    r.field("rainHeight", &RainShelter::rainHeight);
    r.field("rainDistance", &RainShelter::rainDistance);
    r.field("defaultRainDirectionVec", &RainShelter::defaultRainDirectionVec);
    r.field("rainDirection", &RainShelter::rainDirection);
    r.field("cameraTarget", &RainShelter::cameraTarget);
    r.field("layerMask", &RainShelter::layerMask);
    r.operation("SetupCamera", &RainShelter::SetupCamera);
}

void RainShelter::awake() {
    // A setting of 16 becomes 64. The size is read only here, so changing the field later does not
    // resize the texture.
    if (maskTextureResolution < minTextureResolution) maskTextureResolution = minTextureResolution;
    depthMaskTexture = std::make_shared<RenderTexture>(maskTextureResolution, maskTextureResolution, 32,
                                                       RenderTextureFormat::Depth);
    depthMaskTexture->name = "rainDepthMask";
    SetupCamera();
}

void RainShelter::SetupCamera() {
    _camera = gameObject().get<Camera>();
    Camera* cam = _camera.get();
    if (!cam) return;
    cam->depthTextureMode = DepthTextureMode::Depth;
    cam->clearFlags = CameraClearFlags::Depth;
    cam->depth = -100;  // before every other camera, so the map is ready when the rain draws
    cam->targetTexture = depthMaskTexture;
    cam->cullingMask = static_cast<int>(layerMask);
}

void RainShelter::onPreCull() {
    Camera* target = cameraTarget.get();
    Camera* cam = _camera.get();
    if (!target || !cam) return;
    Vec3 direction = defaultRainDirectionVec;
    // An assigned object overrides the default vector, so a tilting RainDirection object can steer
    // the map.
    if (GameObject* d = rainDirection.get()) direction = d->transform().forward();

    Transform& t = transform();
    t.setPositionAndRotation(vec3::zero, identityQuat());
    t.setLocalScale(vec3::one);
    Vec3 position;
    Quat rotation;
    RainShelterMatrixGenerator::GenerateRainMatrix(direction, rainDistance, rainHeight, *target, position,
                                                   rotation, _rainProjectionMatrix);
    cam->resetWorldToCameraMatrix();
    cam->resetProjectionMatrix();
    t.setPositionAndRotation(position, rotation);
    // Read only after the fitted pose is set; any earlier it would hold the view from the zero
    // pose above.
    _rainViewMatrix = cam->worldToCameraMatrix();
    // Replaces the default projection restored by the reset, so the camera draws with the same
    // matrix the rain material receives.
    cam->setProjectionMatrix(_rainProjectionMatrix);
    if (!replacementShader.empty()) cam->setReplacementShader(replacementShader, "");
}

}  // namespace gs
