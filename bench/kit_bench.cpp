// Per-frame cost of a crowd of hunting zombies: the brain alone (straight steering), and the
// brain walking on the navigation grid, with physics installed in both.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/kit/damage_receiver.h"
#include "platform/kit/enemy_agent.h"
#include "platform/kit/enemy_damage.h"
#include "platform/kit/kit_world.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics.h"

using namespace gs;

namespace {

struct Dummy : Behaviour, DamageReceiver {
    void takeDamage(float, bool) override {}
};

struct Crowd {
    std::unique_ptr<Engine> engine;
    std::vector<EnemyAgent*> zombies;
    std::vector<Vec3> starts;

    Crowd(int n, bool nav) {
        EngineOptions o;
        o.echoLog = false;
        engine = std::make_unique<Engine>(o);
        registerPhysicsClasses();
        registerNavClasses();
        registerKitWorldClasses();
        installPhysics(*engine);
        if (nav) installNav(*engine);
        Scene& s = engine->activeScene();
        GameObject& floor = s.create("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.add<BoxCollider>().size = {100, 1, 100};
        GameObject& player = s.create("Player");
        player.setTag("Player");
        player.transform().setPosition({0, 0.9f, 0});
        player.add<Dummy>();
        for (int i = 0; i < n; ++i) {
            float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
            float r = 30.0f + static_cast<float>(i % 10) * 1.5f;
            GameObject& z = s.create("Zombie");
            z.setLayer(13);
            Vec3 p{r * std::cos(a), 0, r * std::sin(a)};
            z.transform().setPosition(p);
            auto& rb = z.add<Rigidbody>();
            rb.isKinematic = true;
            rb.useGravity = false;
            if (nav) z.add<NavMeshAgent>();
            auto& agent = z.add<EnemyAgent>();
            z.add<EnemyDamage>();
            auto& body = z.add<CapsuleCollider>();
            body.radius = 0.35f;
            body.height = 1.5f;
            body.center = {0, 0.75f, 0};
            zombies.push_back(&agent);
            starts.push_back(p);
        }
        engine->step(1.0f / 60);
        for (auto* z : zombies) z->ActiveEnemy();
    }
    // Back to the ring, so the crowd keeps running instead of standing and biting.
    void regroup() {
        for (std::size_t i = 0; i < zombies.size(); ++i) {
            if (auto* n = zombies[i]->gameObject().get<NavMeshAgent>())
                n->warp(starts[i]);
            else
                zombies[i]->transform().setPosition(starts[i]);
        }
    }
};

void run(benchmark::State& state, bool nav) {
    Crowd crowd(static_cast<int>(state.range(0)), nav);
    long frames = 0;
    for (auto _ : state) {
        crowd.engine->step(1.0f / 60);
        if (++frames % 400 == 0) {
            state.PauseTiming();
            crowd.regroup();
            state.ResumeTiming();
        }
    }
    // Seconds of frame time per zombie.
    state.counters["per_zombie"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_HuntingCrowd(benchmark::State& state) {
    run(state, false);
}
void BM_HuntingCrowdOnNavGrid(benchmark::State& state) {
    run(state, true);
}

}  // namespace

BENCHMARK(BM_HuntingCrowd)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HuntingCrowdOnNavGrid)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
