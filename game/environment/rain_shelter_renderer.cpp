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
    // The shared material: every rain renderer using it sees this frame's values.
    MaterialRef material = renderer->sharedMaterial();
    material->setMatrix(kRainViewMatrix, shelter->RainViewMatrix());
    material->setMatrix(kRainProjectionMatrix, shelter->RainProjectionMatrix());
    material->setTexture(kRainDepthTexture, shelter->DepthMaskTexture());
}

}  // namespace gs
