#include "game/environment/rain_shelter_renderer.h"

namespace gs {

void RainShelterRenderer::start() {
    _renderer = gameObject().get<MeshRenderer>();
    if (!rainShelter) rainShelter = engine().findObjectOfType<RainShelter>();
}

void RainShelterRenderer::onWillRenderObject() {
    MeshRenderer* renderer = _renderer.get();
    RainShelter* shelter = rainShelter.get();
    if (!renderer || !shelter) return;
    // The shared material: every rain renderer using it sees this frame's values. Only changes
    // are written: a write builds the property's name anew on the heap, every frame otherwise.
    MaterialRef material = renderer->sharedMaterial();
    const Mat4 view = shelter->RainViewMatrix(), projection = shelter->RainProjectionMatrix();
    if (!material->hasProperty(kRainViewMatrix) || material->getMatrix(kRainViewMatrix) != view)
        material->setMatrix(kRainViewMatrix, view);
    if (!material->hasProperty(kRainProjectionMatrix) ||
        material->getMatrix(kRainProjectionMatrix) != projection)
        material->setMatrix(kRainProjectionMatrix, projection);
    RenderTextureRef depth = shelter->DepthMaskTexture();
    if (!material->hasProperty(kRainDepthTexture) || material->getTexture(kRainDepthTexture) != depth)
        material->setTexture(kRainDepthTexture, std::move(depth));
}

}  // namespace gs
