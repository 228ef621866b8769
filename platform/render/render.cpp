/*
 * Makes the render components known to the registry and gives the engine its one Renderer.
 * Installation registers the classes first, then returns a Renderer already present or builds one
 * around a backend chosen from the options. The Renderer owns that backend, and the engine owns
 * the Renderer.
 */
#include "platform/render/render.h"

#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/gl_backend.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/motion_blur.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_lighting.h"
#include "platform/render/sprite_pictures.h"
#include "platform/render/static_occlusion.h"

namespace gs {

void registerRenderClasses() {
    auto& r = Registry::global();
    r.add<Camera>("Camera");
    r.add<MeshRenderer>("MeshRenderer");
    r.add<BatchedDraw>("BatchedDraw");
    r.add<Light>("Light");
    r.add<LineRenderer>("LineRenderer");
    r.add<ParticleSystem>("ParticleSystem");
    r.add<SceneLighting>("SceneLighting");
    r.add<MotionBlur>("MotionBlur");
    r.add<StaticOcclusion>("StaticOcclusion");
    r.add<SpritePictures>("SpritePictures");
}

RenderSettings* renderSettings(const Scene& scene) {
    auto* l = scene.findObjectOfType<SceneLighting>(true);
    // The result points into the scene's SceneLighting component, so it must not outlive it; null
    // means the scene has none.
    return l ? static_cast<RenderSettings*>(l) : nullptr;
}

Renderer& installRender(Engine& engine, const RenderOptions& options) {
    registerRenderClasses();
    // A second install would draw every frame twice; the first one stays.
    if (auto* existing = engine.service<Renderer>()) return *existing;
    std::unique_ptr<RenderBackend> backend;
    if (!options.headless) {
        std::string error;
        backend = openGlBackend(options, &error);
        if (!backend) engine.log("render: no window (" + error + "); drawing nothing");
    }
    // Reached both when headless and when the window failed to open; the requested width and
    // height still become the backend's size.
    if (!backend) backend = std::make_unique<NullRenderBackend>(Vec2(options.width, options.height));
    return engine.install(std::make_unique<Renderer>(engine, std::move(backend)));
}

// Takes the default options for all but headless, so the size is 1280 by 720.
void installRender(Engine& engine, bool headless) {
    RenderOptions o;
    o.headless = headless;
    installRender(engine, o);
}

}  // namespace gs
