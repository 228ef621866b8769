// Frames per second of the OpenGL backend at 1280 x 720 (Mesa's software renderer under
// xvfb-run): a floor, 30 lit zombie-sized models and the sky, against a frame that only clears.
// The argument is the number of models; 0 shows what the floor and the sky cost on their own.
// Then the heaviest shipped level as the player sees it: the whole game windowed, in play.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "bench/gameplay_levels.h"
#include "platform/core/behaviour.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_lighting.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui_script.h"

using namespace gs;
using namespace gs::bench;

namespace {

double clearFrameSeconds = 0;

std::unique_ptr<Engine> openEngine(benchmark::State& state) {
    EngineOptions eo;
    eo.echoLog = false;
    auto e = std::make_unique<Engine>(eo);
    RenderOptions o;
    o.headless = false;
    o.hidden = true;
    o.vsync = false;
    installRender(*e, o);
    if (!e->service<Renderer>()->backend().windowed()) {
        state.SkipWithError("no display for an OpenGL window; run under xvfb-run");
        return nullptr;
    }
    return e;
}

Camera& addCamera(Engine& e, CameraClearFlags clear) {
    auto& o = e.activeScene().create("Camera");
    o.setTag("MainCamera");
    o.transform().setPosition({0, 1.7f, -12});
    o.transform().lookAt({0, 1, 0});
    auto& cam = o.add<Camera>();
    cam.clearFlags = clear;
    return cam;
}

void run(benchmark::State& state, Engine& e) {
    for (int i = 0; i < 3; ++i) e.step(1.0f / 60);  // buffers and shaders made
    for (auto _ : state) e.step(1.0f / 60);
    state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ClearOnly(benchmark::State& state) {
    auto e = openEngine(state);
    if (!e) return;
    addCamera(*e, CameraClearFlags::SolidColor);
    auto start = std::chrono::steady_clock::now();
    run(state, *e);
    clearFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                        double(state.iterations() + 3);
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_FloorSkyAndZombies(benchmark::State& state) {
    auto e = openEngine(state);
    if (!e) return;
    Scene& s = e->activeScene();
    addCamera(*e, CameraClearFlags::Skybox);
    auto& lighting = s.create("Lighting").add<SceneLighting>();
    lighting.skybox = std::make_shared<Material>("Sky");
    lighting.skybox->setFloat("_Rotation", 40);
    lighting.fog = true;
    auto& sun = s.create("Sun");
    sun.transform().setEulerAngles({45, 30, 0});
    sun.add<Light>();
    for (int i = 0; i < 2; ++i) {
        auto& lamp = s.create("Lamp");
        lamp.transform().setPosition({i ? 4.0f : -4.0f, 3, 2});
        auto& l = lamp.add<Light>();
        l.type = LightType::Point;
        l.range = 12;
    }
    auto& floor = s.create("Floor");
    floor.transform().setLocalScale({6, 1, 6});
    auto& fr = floor.add<MeshRenderer>();
    fr.mesh = "Plane";
    fr.materials = {std::make_shared<Material>("Standard", Color{0.3f, 0.32f, 0.28f, 1})};
    auto skin = std::make_shared<Material>("Standard");
    for (int i = 0; i < int(state.range(0)); ++i) {
        auto& z = s.create("Zombie");
        z.transform().setPosition({float(i % 6) * 2.5f - 6.25f, 0, float(i / 6) * 3.0f});
        z.transform().setEulerAngles({0, 180.0f + i * 13, 0});
        auto& mr = z.add<MeshRenderer>();
        mr.mesh = "Zombie";
        mr.materials = {skin};
    }
    auto start = std::chrono::steady_clock::now();
    run(state, *e);
    double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                   double(state.iterations() + 3);
    if (clearFrameSeconds > 0) state.counters["clear_fps_ratio"] = clearFrameSeconds / frame;
}
BENCHMARK(BM_FloorSkyAndZombies)->Arg(30)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// A shipped level in a hidden 1280 x 720 window once its briefing is over, the player pulling
// the trigger every eight frames, at a graphics quality.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void playLevel(benchmark::State& state, const SceneChoice& choice, int level,
               GraphicsQuality quality = GraphicsQuality::Medium) {
    GameManager::resetForTests();
    EngineOptions eo;
    eo.echoLog = false;
    auto e = std::make_unique<Engine>(eo);
    registerPlatformClasses();
    registerGameClasses(Registry::global());
    PlatformOptions po;
    po.headless = false;
    po.render.hidden = true;
    po.render.vsync = false;
    installPlatform(*e, po);
    if (!e->service<Renderer>()->backend().windowed()) {
        state.SkipWithError("no display for an OpenGL window; run under xvfb-run");
        return;
    }
    installStore(*e, openMemoryStore());
    installScene(*e, GS_ASSETS_DIR, false);
    e->service<Renderer>()->setQuality(quality);
    LevelController* lc = loadLevel(*e, choice, level);
    if (lc && level >= int(lc->GPLevels.size())) {
        state.SkipWithError("the scene has no such level");
        return;
    }
    // The briefing is skipped as a player skips it: its SKIP button, once it shows.
    for (int i = 0; lc && i < 60 * 30 && !lc->gamestarted; ++i) {
        e->step(1.0f / 60);
        if (i == 30) click(*e, "Canvas/ObjectivePanel/SkipButton");
    }
    if (!lc || !lc->gamestarted) {
        state.SkipWithError("the level did not start");
        return;
    }
    state.SetLabel(std::string(choice.scene) + " level " + std::to_string(level) + ", " +
                   gsEnumNames(static_cast<GraphicsQuality*>(nullptr))[std::size_t(quality)]);
    VirtualControls& controls = *e->service<VirtualControls>();
    long frames = 0;
    auto start = std::chrono::steady_clock::now();
    double cpuStart = processCpuSeconds();
    const FrameStats before = e->service<Renderer>()->backend().stats();
    for (auto _ : state) {
        controls.setButton("Fire", frames++ / 4 % 2 == 0);
        e->step(1.0f / 60);
    }
    double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                   double(state.iterations());
    // The work of every thread, the rasteriser's included: steadier than the wall clock on a busy
    // machine, and what a phone with fewer cores pays.
    state.counters["all_threads_cpu_ms"] =
        (processCpuSeconds() - cpuStart) * 1000.0 / double(state.iterations());
    state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    if (clearFrameSeconds > 0) state.counters["clear_fps_ratio"] = clearFrameSeconds / frame;
    const FrameStats& after = e->service<Renderer>()->backend().stats();
    const double shown = double(std::max<long>(1, after.frames - before.frames));
    state.counters["draws"] = double(after.draws - before.draws) / shown;
    state.counters["passes"] = double(after.passes - before.passes) / shown;
    state.counters["casters"] = double(after.casters - before.casters) / shown;
    state.counters["still_shadow_redraws"] = double(after.stillShadowDraws - before.stillShadowDraws) / shown;
    state.counters["finish_ms"] = (after.finishMs - before.finishMs) / shown;
}

void BM_HeaviestShippedLevel(benchmark::State& state) {
    const Heaviest& h = heaviest();
    playLevel(state, h.choice, h.level);
}
BENCHMARK(BM_HeaviestShippedLevel)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// Every level of both campaigns (argument 0: the day campaign, 1: the night one) on each graphics
// quality (third argument: 0 low, 1 medium, 2 high), for the goal of 60 frames per second in each
// on medium.
void BM_ShippedLevel(benchmark::State& state) {
    playLevel(state, kScenes[state.range(0)], int(state.range(1)), GraphicsQuality(state.range(2)));
}
BENCHMARK(BM_ShippedLevel)
    ->ArgsProduct({{0}, benchmark::CreateDenseRange(0, 9, 1), {0, 1, 2}})
    ->ArgsProduct({{1}, benchmark::CreateDenseRange(0, 8, 1), {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.5)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
