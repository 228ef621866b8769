/*
 * Reads the sibling RainShelter's depth texture once, so that shelter's awake must have created it
 * already.
 */
#include "game/environment/rain_shelter_preview.h"

namespace gs {

void RainShelterPreview::start() {
    rainShelter = gameObject().get<RainShelter>();
    RainShelter* shelter = rainShelter.get();
    if (shelter && previewMaterial) previewMaterial->setMainTexture(shelter->DepthMaskTexture());
}

}  // namespace gs
