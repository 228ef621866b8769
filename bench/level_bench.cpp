// The day gameplay scene: loading it from the shipped files, and one frame of a level in play
// (controller, HUD, player and zombies on a headless engine).
#include <benchmark/benchmark.h>

#include <memory>

#include "game/level/game_play.h"
#include "game/register_game.h"
#include "game/state/game_manager.h"
#include "platform/platform.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"

using namespace gs;

namespace {

std::unique_ptr<Engine> dayEngine() {
    EngineOptions o;
    o.echoLog = false;
    auto engine = std::make_unique<Engine>(o);
    registerGameClasses(Registry::global());
    installPlatform(*engine, PlatformOptions{});
    installStore(*engine, openMemoryStore());
    return engine;
}

void BM_DaySceneLoad(benchmark::State& state) {
    auto engine = dayEngine();
    auto* manager = engine->service<SceneManager>();
    for (auto _ : state) {
        GameManager::resetForTests();
        benchmark::DoNotOptimize(manager->loadSceneNow("GamePlay"));
    }
}
BENCHMARK(BM_DaySceneLoad)->Unit(benchmark::kMillisecond);

void BM_DaySceneFrameInPlay(benchmark::State& state) {
    GameManager::resetForTests();
    auto engine = dayEngine();
    engine->service<SceneManager>()->loadSceneNow("GamePlay");
    GamePlay* gp = GamePlay::instance.get();
    for (int i = 0; i < 60 * 30 && gp && !gp->gamestarted; ++i) engine->step(1.0f / 60);
    // The first second of play pays one-off costs (the zombies' navigation starts up).
    for (int i = 0; i < 60; ++i) engine->step(1.0f / 60);
    for (auto _ : state) engine->step(1.0f / 60);
    state.counters["started"] = gp && gp->gamestarted ? 1 : 0;
}
BENCHMARK(BM_DaySceneFrameInPlay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
