// The shipped gameplay scenes on a headless engine: loading each of them, one frame of the
// heaviest level in play (every zombie hunting, the player firing), the same level filled
// up to 50, 200 and 1,000 zombies with copies of the zombie prefab, and the heap allocations of a frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/gameplay_levels.h"
#include "game/level/level_controller.h"
#include "game/register_game.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "game/weapons/weapon_behavior.h"
#include "platform/core/reflect.h"
#include "platform/input/input.h"
#include "platform/kit/enemy_agent.h"
#include "platform/kit/enemy_damage.h"
#include "platform/kit/first_person_player.h"
#include "platform/kit/player_arsenal.h"
#include "platform/nav/nav.h"
#include "platform/platform.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

using namespace gs;
using namespace gs::bench;

namespace {

// Time and allocations of the render step (the renderer is the only module that works after
// lateUpdate): a probe installed ahead of the modules starts the clock, one installed after
// them stops it.
struct RenderShare {
    bool traced = false;  // the allocation trace is armed for this frame, outside the renderer
    double seconds = 0;
    long allocations = 0;
    std::chrono::steady_clock::time_point start;
    long startAllocations = 0;
};
struct RenderStartProbe : Subsystem {
    explicit RenderStartProbe(RenderShare& s) : share(s) {}
    void afterLateUpdate() override {
        armAllocationTrace(false);
        share.startAllocations = allocationCount();
        share.start = std::chrono::steady_clock::now();
    }
    RenderShare& share;
};
struct RenderEndProbe : Subsystem {
    explicit RenderEndProbe(RenderShare& s) : share(s) {}
    void afterLateUpdate() override {
        share.seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - share.start).count();
        share.allocations += allocationCount() - share.startAllocations;
        armAllocationTrace(share.traced);
    }
    RenderShare& share;
};

// The heaviest level in play: briefed, the zombies awake and hunting, the player firing.
// Nobody dies: zombies cannot be killed and their bites do no harm, so the frame stays the same
// frame for as long as the benchmark runs.
struct LevelInPlay {
    RenderShare render;
    std::unique_ptr<Engine> engine =
        wholeGame([this](Engine& e) { e.install(std::make_unique<RenderStartProbe>(render)); });
    LevelController* lc = nullptr;
    std::vector<EnemyAgent*> zombies;
    std::vector<Vec3> starts;
    WeaponBehavior* gun = nullptr;
    long frames = 0;
    long shots = 0;
    int lastRounds = 0;

    // `crowd` is the number of zombies the level holds in all (0: only its own).
    explicit LevelInPlay(int crowd) {
        const Heaviest& h = heaviest();
        lc = loadLevel(*engine, h.choice, h.level);
        if (!lc) return;
        for (int i = 0; i < 60 * 30 && !lc->gamestarted; ++i) engine->step(1.0f / 60);
        if (!lc->gamestarted) return;
        engine->install(std::make_unique<RenderEndProbe>(render));
        GameObject* parent = lc->GPLevels[static_cast<std::size_t>(h.level)].enemy.get();
        if (parent && crowd > h.zombies) addZombies(*parent, crowd - h.zombies);
        if (auto* player = engine->findObjectOfType<FirstPersonPlayer>()) player->invulnerable = true;
        if (parent)
            for (EnemyAgent* z : parent->getAllInChildren<EnemyAgent>()) {
                z->attackDamage = 0;
                if (auto* d = z->gameObject().get<EnemyDamage>()) d->hitPoints = 1e30f;
                z->ActiveEnemy();
                zombies.push_back(z);
                starts.push_back(z->transform().position());
            }
        if (auto* arsenal = engine->findObjectOfType<PlayerArsenal>())
            gun = dynamic_cast<WeaponBehavior*>(arsenal->current());
        // The first seconds of play pay one-off costs (paths, pools and effects warm up).
        for (int i = 0; i < 180; ++i) step();
    }
    bool ready() const { return lc && lc->gamestarted; }

    // Copies of the zombie prefab around the level's own zombies, on walkable ground from which
    // the player can be reached (not on a crate top, a roof or outside the walls), seeded so each
    // run is the same.
    void addZombies(GameObject& parent, int n) {
        GameObject* prefab = &engine->service<Resources>()->prefab("prefabs/actors/zombie.json");
        NavMesh* nav = engine->service<NavMesh>();
        GameObject* player = engine->findWithTag("Player");
        std::vector<EnemyAgent*> own = parent.getAllInChildren<EnemyAgent>();
        if (!nav || !nav->refresh() || !player || own.empty()) return;
        const Vec3 goal = player->transform().position();
        std::mt19937 rng(17);
        std::uniform_real_distribution<float> offset(-10, 10);
        // Every spot is chosen before any zombie is made: a new zombie stands as a wall until its
        // body is added, and the mesh would be baked again for each.
        std::vector<Vec3> corners, spots;
        for (int tries = 0; static_cast<int>(spots.size()) < n && tries < n * 50; ++tries) {
            Vec3 at = own[static_cast<std::size_t>(tries) % own.size()]->transform().position() +
                      Vec3(offset(rng), 0, offset(rng));
            bool complete = false;
            auto floor = nav->nearestPoint(at, 0.3f);
            if (!floor) continue;
            if (nav->findPath(*floor, goal, corners, &complete) && complete) spots.push_back(*floor);
        }
        for (Vec3 at : spots) engine->instantiate(*prefab, at, Quat{1, 0, 0, 0}, &parent);
    }

    // The trigger is pulled for four frames and let go for four, so a semi-automatic gun fires too.
    void step() {
        engine->service<VirtualControls>()->setButton("Fire", frames / 4 % 2 == 0);
        engine->step(1.0f / 60);
        ++frames;
    }
    // Between timed frames: the level clock and the ammunition topped up, and every few seconds
    // the crowd sent back to where it started, so it keeps running instead of standing and biting.
    void upkeep() {
        lc->totaltime = 400;
        if (gun) {
            if (gun->bulletsLeft < lastRounds) shots += lastRounds - gun->bulletsLeft;
            lastRounds = gun->bulletsLeft;
            gun->ammo = gun->maxAmmo;
        }
        if (frames % 400 != 0) return;
        for (std::size_t i = 0; i < zombies.size(); ++i) {
            if (auto* nav = zombies[i]->gameObject().get<NavMeshAgent>())
                nav->warp(starts[i]);
            else
                zombies[i]->transform().setPosition(starts[i]);
        }
    }
    int hunting() const {
        int n = 0;
        for (EnemyAgent* z : zombies) n += z->hunting();
        return n;
    }
};

void BM_GameplaySceneLoad(benchmark::State& state) {
    const SceneChoice& c = kScenes[state.range(0)];
    state.SetLabel(c.scene);
    auto engine = wholeGame();
    for (auto _ : state) {
        GameManager::resetForTests();
        benchmark::DoNotOptimize(loadLevel(*engine, c, 0));
    }
}
BENCHMARK(BM_GameplaySceneLoad)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// Baking a level's nav mesh from its colliders as the level loads (a level never seen before):
// day levels 0 to 9, then night levels 0 to 8.
void BM_NavMeshBakeLevel(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const SceneChoice& c = kScenes[n < 10 ? 0 : 1];
    const int level = n < 10 ? n : n - 10;
    auto engine = wholeGame();
    if (!loadLevel(*engine, c, level)) {
        state.SkipWithError("the level did not load");
        return;
    }
    // The controller switches the selected level on as play begins.
    for (int i = 0; i < 60; ++i) engine->step(1.0f / 60);
    state.SetLabel(std::string(c.scene) + " level " + std::to_string(level));
    long polygons = 0;
    for (auto _ : state) {
        NavMesh nav(engine.get());
        benchmark::DoNotOptimize(nav.refresh());
        state.PauseTiming();
        std::vector<std::vector<Vec3>> lines;
        nav.outlines(lines);
        polygons = static_cast<long>(lines.size());
        state.ResumeTiming();
    }
    state.counters["polygons"] = static_cast<double>(polygons);
}
BENCHMARK(BM_NavMeshBakeLevel)->DenseRange(0, 18)->Unit(benchmark::kMillisecond);

// One frame of the heaviest level; the argument is the number of zombies in it (0: its own).
void BM_HeaviestLevelFrame(benchmark::State& state) {
    LevelInPlay play(static_cast<int>(state.range(0)));
    if (!play.ready()) {
        state.SkipWithError("the heaviest level did not start");
        return;
    }
    const Heaviest& h = heaviest();
    state.SetLabel(std::string(h.choice.scene) + " level " + std::to_string(h.level));
    long allocated = 0;
    // GS_TRACE_ALLOCATIONS=N arms the allocation trace for a second of timed frames from the Nth,
    // outside the renderer.
    const char* traced = std::getenv("GS_TRACE_ALLOCATIONS");
    const long traceFrame = traced ? std::atol(traced) : -1;
    long timed = 0;
    play.render = {};
    for (auto _ : state) {
        state.PauseTiming();
        play.upkeep();
        long before = allocationCount();
        ++timed;
        play.render.traced = traceFrame > 0 && timed >= traceFrame && timed < traceFrame + 60;
        armAllocationTrace(play.render.traced);
        state.ResumeTiming();
        play.step();
        armAllocationTrace(false);
        allocated += allocationCount() - before;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["zombies"] = static_cast<double>(play.zombies.size());
    state.counters["hunting"] = play.hunting();
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / frames;
    // The part of the frame the renderer takes (walking the scene for its draw lists and the UI).
    state.counters["render_ms"] = play.render.seconds * 1e3 / frames;
    state.counters["render_allocs_per_frame"] = static_cast<double>(play.render.allocations) / frames;
    state.counters["routines"] = static_cast<double>(play.engine->routineCount());
    state.counters["delayed_calls"] = static_cast<double>(play.engine->invokeCount());
    state.counters["shots_per_s"] = static_cast<double>(play.shots) / (frames / 60.0);
}
BENCHMARK(BM_HeaviestLevelFrame)
    ->Arg(0)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
