// Per-frame cost of a crowd of hunting zombies: the brain alone (straight steering), and the
// brain walking the nav mesh as a crowd, with physics installed in both. Then the navigation
// alone against the grid it replaced: the same hunt (the brain's way of picking a spot by the
// player and asking for a path) on the grid's lone agents and on the mesh's crowd, in one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <cstdio>
#include "bench/baseline/grid_agent.h"
#include "bench/baseline/nav_grid.h"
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

// The brain's hunt, cut down to its walking: a spot on the player's near side along the
// zombie's own bearing, asked for again every half second or when it moved a metre.
template <class Legs>
struct Hunter : Behaviour {
    Legs* legs = nullptr;
    Transform* player = nullptr;
    float repath = 0;
    Vec3 last{1e9f, 1e9f, 1e9f};
    void update() override {
        if (!legs || !player) return;
        Vec3 target = player->position(), pos = transform().position();
        Vec3 away{pos.x - target.x, 0, pos.z - target.z};
        float d = length(away);
        Vec3 spot = target + away / std::max(d, 1e-3f) * 0.96f;
        legs->speed = d <= 12 ? 3.2f : 1.2f;
        legs->stoppingDistance = 0.48f;
        repath -= time().deltaTime;
        if (repath <= 0 || distance(spot, last) > 1.0f) {
            legs->setDestination(spot);
            last = spot;
            repath = 0.5f;
        }
    }
};

enum class Legs { None, Mesh, Grid };

struct Crowd {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<NavGrid> grid;
    std::vector<EnemyAgent*> zombies;
    std::vector<GameObject*> bodies;
    std::vector<Vec3> starts;

    // `brain`: the kit's zombie brain drives them; otherwise the cut-down hunt does.
    Crowd(int n, Legs legs, bool brain = true) {
        EngineOptions o;
        o.echoLog = false;
        engine = std::make_unique<Engine>(o);
        registerPhysicsClasses();
        registerNavClasses();
        registerKitWorldClasses();
        installPhysics(*engine);
        if (legs == Legs::Mesh) installNav(*engine);
        if (legs == Legs::Grid) grid = std::make_unique<NavGrid>(engine.get());
        Scene& s = engine->activeScene();
        GameObject& floor = s.create("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.add<BoxCollider>().size = {100, 1, 100};
        // Walled round like a shipped level, with a few walls between the ring and the player, so
        // paths have something to go round.
        for (int i = 0; i < 4; ++i) {
            GameObject& side = s.create("Side");
            side.transform().setPosition({i == 0   ? 49.5f
                                          : i == 1 ? -49.5f
                                                   : 0,
                                          1,
                                          i == 2   ? 49.5f
                                          : i == 3 ? -49.5f
                                                   : 0});
            side.add<BoxCollider>().size = i < 2 ? Vec3{1, 2, 100} : Vec3{100, 2, 1};
        }
        // A few walls between the ring and the player.
        for (int i = 0; i < 8; ++i) {
            float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / 8.0f;
            GameObject& wall = s.create("Wall");
            wall.transform().setPositionAndRotation({18 * std::cos(a), 1, 18 * std::sin(a)},
                                                    quatFromEuler({0, -glm::degrees(a) + 90, 0}));
            wall.add<BoxCollider>().size = {6, 2, 0.5f};
        }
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
            if (brain) {
                if (legs == Legs::Mesh) z.add<NavMeshAgent>();
                zombies.push_back(&z.add<EnemyAgent>());
                z.add<EnemyDamage>();
            } else if (legs == Legs::Mesh) {
                auto& h = z.add<Hunter<NavMeshAgent>>();
                h.legs = &z.add<NavMeshAgent>();
                h.player = &player.transform();
            } else if (legs == Legs::Grid) {
                auto& h = z.add<Hunter<GridAgent>>();
                h.legs = &z.add<GridAgent>();
                h.legs->grid_ = grid.get();
                h.player = &player.transform();
            }
            auto& body = z.add<CapsuleCollider>();
            body.radius = 0.35f;
            body.height = 1.5f;
            body.center = {0, 0.75f, 0};
            bodies.push_back(&z);
            starts.push_back(p);
        }
        engine->step(1.0f / 60);
        for (auto* z : zombies) z->ActiveEnemy();
    }
    // Back to the ring, so the crowd keeps running instead of standing and biting.
    void regroup() {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (auto* n = bodies[i]->get<NavMeshAgent>())
                n->warp(starts[i]);
            else if (auto* g = bodies[i]->get<GridAgent>())
                g->warp(starts[i]);
            else
                bodies[i]->transform().setPosition(starts[i]);
        }
    }
};

void run(benchmark::State& state, Legs legs, bool brain) {
    Crowd crowd(static_cast<int>(state.range(0)), legs, brain);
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
    run(state, Legs::None, true);
}
void BM_HuntingCrowdOnNavMesh(benchmark::State& state) {
    run(state, Legs::Mesh, true);
}
void BM_HuntOnNavMeshCrowd(benchmark::State& state) {
    run(state, Legs::Mesh, false);
}
void BM_HuntOnGridBaseline(benchmark::State& state) {
    run(state, Legs::Grid, false);
}

// Ends the run with the mesh's frame as a share of the grid's, for each crowd size.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            std::string name = r.benchmark_name();
            std::string size = name.substr(name.find('/') + 1);
            if (name.rfind("BM_HuntOnNavMeshCrowd/", 0) == 0) mesh[size] = r.GetAdjustedCPUTime();
            if (name.rfind("BM_HuntOnGridBaseline/", 0) == 0) grid[size] = r.GetAdjustedCPUTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (auto& [size, t] : mesh)
            if (grid.count(size) && grid[size] > 0)
                std::printf("hunting frame, %s zombies: nav mesh crowd / grid = %.2f\n", size.c_str(),
                            t / grid[size]);
    }

private:
    std::map<std::string, double> mesh, grid;
};

}  // namespace

BENCHMARK(BM_HuntingCrowd)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HuntingCrowdOnNavMesh)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HuntOnNavMeshCrowd)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HuntOnGridBaseline)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
