// The rain shelter's per-frame cost: fitting the rain camera to the player camera's frustum, and
// one rendered frame with the rain camera's depth pass and a sheltered rain renderer.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/environment/environment.h"
#include "game/environment/rain_shelter.h"
#include "game/environment/rain_shelter_matrix_generator.h"
#include "game/environment/rain_shelter_renderer.h"
#include "platform/render/render.h"

namespace {

using namespace gs;

void BM_GenerateRainMatrix(benchmark::State& state) {
    Engine engine(EngineOptions{false});
    GameObject& eye = engine.activeScene().create("Eye");
    eye.transform().setPositionAndRotation({3, 2, -4}, quatFromEuler({10, 30, 0}));
    auto& cam = eye.add<Camera>();
    Vec3 position;
    Quat rotation;
    Mat4 projection;
    for (auto _ : state) {
        RainShelterMatrixGenerator::GenerateRainMatrix({0.2f, -1, 0.1f}, 50, 10, cam, position, rotation,
                                                       projection);
        benchmark::DoNotOptimize(projection);
    }
}
BENCHMARK(BM_GenerateRainMatrix);

// A headless frame with `state.range(0)` rain renderers sharing one material.
void BM_ShelteredRainFrame(benchmark::State& state) {
    registerEnvironmentClasses();
    Engine engine(EngineOptions{false});
    installRender(engine, true);
    Scene& scene = engine.activeScene();
    auto& player = scene.create("Eye").add<Camera>();
    GameObject& rc = scene.createDormant("RainCamera");
    rc.add<Camera>();
    rc.add<RainShelter>().cameraTarget = &player;
    engine.activateCreated(rc);
    auto rain = std::make_shared<Material>("Rain");
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& o = scene.create("Rain");
        o.transform().setPosition({float(i % 10) - 5, 0, 5 + float(i / 10)});
        o.add<MeshRenderer>().setSharedMaterial(rain);
        o.add<RainShelterRenderer>();
    }
    for (auto _ : state) engine.step(1.0f / 60.0f);
}
BENCHMARK(BM_ShelteredRainFrame)->Arg(1)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
