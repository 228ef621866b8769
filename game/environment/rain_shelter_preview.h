#pragma once
// Debug aid: shows the rain camera's depth map on a material (a quad in the corner, say).
#include "game/environment/rain_shelter.h"
#include "platform/core/behaviour.h"
#include "platform/render/material.h"

namespace gs {

class RainShelterPreview : public Behaviour {
public:
    MaterialRef previewMaterial;

    static void reflect(Reflect<RainShelterPreview>& r) {
        r.field("previewMaterial", &RainShelterPreview::previewMaterial);
    }

    void start() override;

private:
    Ref<RainShelter> rainShelter;
};

}  // namespace gs
