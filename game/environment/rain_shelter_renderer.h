#pragma once
// On each rain renderer: hands the rain camera's matrices and depth map to the shared rain
// material just before it is drawn, so its shader can cut the drops under shelters.
#include "game/environment/rain_shelter.h"
#include "platform/core/behaviour.h"
#include "platform/render/mesh_renderer.h"

namespace gs {

class RainShelterRenderer : public Behaviour {
public:
    // The names the rain shader reads.
    static constexpr const char* kRainViewMatrix = "rainViewMatrix";
    static constexpr const char* kRainProjectionMatrix = "rainProjectionMatrix";
    static constexpr const char* kRainDepthTexture = "rainDepthTexture";

    Ref<RainShelter> rainShelter;  // authored, or the first one in the scene

    static void reflect(Reflect<RainShelterRenderer>& r) {
        r.field("rainShelter", &RainShelterRenderer::rainShelter);
    }

    void start() override;
    void onWillRenderObject() override;

private:
    Ref<MeshRenderer> _renderer;
};

}  // namespace gs
