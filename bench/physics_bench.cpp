// Ray casts through our physics world against the same rays straight through Bullet, and path
// queries and bakes on the nav mesh against the walkable grid it replaced, on the same yard.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "platform/nav/nav_grid.h"
#include "platform/core/behaviour.h"
#include "platform/nav/nav.h"
#include "platform/physics/bullet_baseline.h"
#include "platform/physics/physics.h"

using namespace gs;

namespace {

// Times ray casts, physics steps, nav bakes and path queries on generated levels, and prints how
// the paired measurements compare. yard() and rays() draw from fixed seeds, so the benchmarks that
// call them meet the same geometry and rays. Setup comes before the timed loop, and each result
// leaves through the state's counters. RatioReporter picks the rates out of those counters as runs
// are reported and keeps them until Finalize, where the ratios are printed. Both halves of a pair
// need the same inputs and the same counter name, or the ratio compares unlike work.
constexpr int kColliders = 500;
// The ray loops wrap at this count: 3000 iterations cast rays 0 to 1023 twice, then 0 to 951.
constexpr int kRays = 1024;

// How size is read depends on kind: a box takes it whole, a sphere takes half of x as its radius,
// a capsule 0.3 of x as radius and twice y as height. Size {1, 1.5, 2} gives a sphere of radius
// 0.5 or a capsule of radius 0.3 and height 3.
struct Placed {
    int kind;  // 0 box, 1 sphere, 2 capsule
    Vec3 position;
    Quat rotation;
    Vec3 size;
};

// The same 500 colliders for both sides: a 60 x 60 yard of crates, balls and posts.
std::vector<Placed> yard() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-30, 30), s(0.3f, 2.0f), a(0, 360);
    std::vector<Placed> out;
    // The kinds take turns, which gives 167 boxes, 167 spheres and 166 capsules. Braced lists are
    // evaluated left to right, so the draws come in a fixed order, and adding one in the middle
    // changes all the values after it.
    for (int i = 0; i < kColliders; ++i)
        out.push_back(
            {i % 3, {u(rng), s(rng) * 2, u(rng)}, quatFromEuler({0, a(rng), 0}), {s(rng), s(rng), s(rng)}});
    return out;
}

struct RaySet {
    std::vector<Vec3> origins, directions;
};
RaySet rays() {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-30, 30), h(0.5f, 3.0f), d(-1, 1);
    RaySet r;
    for (int i = 0; i < kRays; ++i) {
        r.origins.push_back({u(rng), h(rng), u(rng)});
        // Height is scaled to a fifth before normalizing, so most rays run fairly level through
        // the yard and not off into the sky.
        r.directions.push_back(normalized(Vec3(d(rng), d(rng) * 0.2f, d(rng))));
    }
    return r;
}

// Builds the yard as game objects and times the raycast call alone. The library may call a
// benchmark function several times while it settles on an iteration count, so the setup can
// repeat, but it stays outside the timing.
void BM_RaycastPhysicsWorld(benchmark::State& state) {
    EngineOptions o;
    o.echoLog = false;
    Engine e(o);
    installPhysics(e);
    PhysicsWorld& world = *e.service<PhysicsWorld>();
    for (const Placed& p : yard()) {
        GameObject& g = e.activeScene().create("Prop");
        g.transform().setPositionAndRotation(p.position, p.rotation);
        if (p.kind == 0) g.add<BoxCollider>().size = p.size;
        if (p.kind == 1) g.add<SphereCollider>().radius = p.size.x * 0.5f;
        if (p.kind == 2) {
            auto& c = g.add<CapsuleCollider>();
            c.radius = p.size.x * 0.3f;
            c.height = p.size.y * 2;
        }
    }
    // Stepping once up front keeps whatever the engine does on its first frame with 500 new props
    // out of the ray timing.
    e.step(0.02f);
    RaySet r = rays();
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto hit = world.raycast(r.origins[i], r.directions[i], 50, kAllLayers & ~layerBit(13));
        // Adds 1 for a hit and 0 for a miss. Similar hit shares in the two ray benchmarks show
        // that both sides are answering the same question.
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
        i = (i + 1) % kRays;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    // kIsRate divides the count by the run's time once the run ends. RatioReporter finds this
    // counter by its name, so a rename has to be made there too.
    state.counters["rays_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaycastPhysicsWorld);

// Gives Bullet the same shapes without an engine or game objects. The factors 0.5, 0.3 and 2 and
// the reach of 50 must match BM_RaycastPhysicsWorld.
void BM_RaycastBulletDirect(benchmark::State& state) {
    BulletBaseline bullet;
    for (const Placed& p : yard()) {
        if (p.kind == 0) bullet.addBox(p.position, p.rotation, p.size);
        if (p.kind == 1) bullet.addSphere(p.position, p.size.x * 0.5f);
        if (p.kind == 2) bullet.addCapsule(p.position, p.rotation, p.size.x * 0.3f, p.size.y * 2);
    }
    RaySet r = rays();
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        float d = bullet.raycast(r.origins[i], r.directions[i], 50);
        // Zero or more counts as a hit, so a ray that starts at a surface is not taken for a miss.
        hits += d >= 0;
        benchmark::DoNotOptimize(d);
        i = (i + 1) % kRays;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["rays_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaycastBulletDirect);

// One physics step of a level whose 500 static colliders sit still, with 20 bodies falling.
void BM_StepStaticLevel(benchmark::State& state) {
    EngineOptions o;
    o.echoLog = false;
    Engine e(o);
    installPhysics(e);
    PhysicsWorld& world = *e.service<PhysicsWorld>();
    for (const Placed& p : yard()) {
        GameObject& g = e.activeScene().create("Prop");
        g.transform().setPositionAndRotation(p.position, p.rotation);
        // kind is ignored here: all 500 props become boxes, including those listed as spheres and
        // capsules.
        g.add<BoxCollider>().size = p.size;
    }
    for (int i = 0; i < 20; ++i) {
        GameObject& g = e.activeScene().create("Crate");
        // The crates stand 2 apart from x = -20 to x = 18. Prop centres lie no higher than 4 and
        // their half heights are at most 1, so a start at 30 is clear of them.
        g.transform().setPosition({i * 2.0f - 20, 30, 0});
        g.add<BoxCollider>();
        g.add<Rigidbody>();
    }
    // An untimed step first, so the cost of taking in the new colliders and bodies does not count
    // as a normal step.
    world.fixedStep(0.02f);
    for (auto _ : state) world.fixedStep(0.02f);
}
BENCHMARK(BM_StepStaticLevel)->Unit(benchmark::kMicrosecond);

// Baking the walkable grid of a 60 x 60 yard with 500 crates on it (120 x 120 cells).
void BM_BakeYardGrid(benchmark::State& state) {
    EngineOptions o;
    o.echoLog = false;
    Engine e(o);
    installPhysics(e);
    GameObject& ground = e.activeScene().create("Ground");
    // The slab is 1 thick and centred at -0.5, which puts its top at y = 0.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.add<BoxCollider>().size = {60, 1, 60};
    std::vector<GameObject*> props;
    for (const Placed& p : yard()) {
        GameObject& g = e.activeScene().create("Prop");
        g.transform().setPositionAndRotation(p.position, p.rotation);
        g.add<BoxCollider>().size = p.size;
        props.push_back(&g);
    }
    NavGrid grid(&e);
    bool flip = false;
    for (auto _ : state) {
        // flip is true on the first pass and alternates from then on, so the bakes switch between
        // 500 and 499 active props.
        props[0]->setActive(flip = !flip);  // a change in the level, so each refresh bakes
        grid.refresh();
    }
    state.counters["cells"] = static_cast<double>(grid.width() * grid.depth());
}
BENCHMARK(BM_BakeYardGrid)->Unit(benchmark::kMillisecond);

// 200 x 200 cells with scattered blocks and long walls with gaps.
NavGrid& bigGrid() {
    static NavGrid grid;
    // The cells are filled after construction, so a flag guards the work. Later calls of the
    // benchmark function get the finished grid back.
    static bool built = false;
    if (built) return grid;
    const int n = 200;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> floor(static_cast<std::size_t>(n) * n, 0.0f);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> cell(0, n - 1);
    // A NaN floor height marks a blocked cell. The index is at most 199 * 200 + 199 = 39999, the
    // last cell. Draws may repeat, so this blocks at most 2500 of the 40000 cells.
    for (int k = 0; k < 2500; ++k) floor[static_cast<std::size_t>(cell(rng) * n + cell(rng))] = nan;
    // Rows 20, 60, 100, 140 and 180 become walls. Columns 0-3, 60-63, 120-123 and 180-183 are left
    // alone, gaps of 2 units at 0.5 per cell, though a scattered block can still lie in one.
    for (int wall = 20; wall < n; wall += 40)
        for (int x = 0; x < n; ++x)
            if (x % 60 > 3) floor[static_cast<std::size_t>(wall * n + x)] = nan;
    grid.setCells({0, 0, 0}, n, n, 0.5f, floor);
    built = true;
    return grid;
}

void BM_PathQuery200x200(benchmark::State& state) {
    NavGrid& grid = bigGrid();
    std::mt19937 rng(5);
    // 200 cells of 0.5 span 100 units, so the end points fall anywhere on the grid, blocked cells
    // included.
    std::uniform_real_distribution<float> u(0, 100);
    std::vector<std::pair<Vec3, Vec3>> queries;
    for (int i = 0; i < 256; ++i) queries.push_back({{u(rng), 0, u(rng)}, {u(rng), 0, u(rng)}});
    std::vector<Vec3> corners;
    corners.reserve(256);
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        // Failed searches are timed as well, and found_share tells how many of the queries gave a
        // path.
        found += grid.findPath(queries[i].first, queries[i].second, corners);
        benchmark::DoNotOptimize(corners.data());
        i = (i + 1) % queries.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["found_share"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.counters["paths_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PathQuery200x200)->Unit(benchmark::kMicrosecond);

// The 60 x 60 yard of 500 colliders as level geometry, for the navigation side by side.
struct Yard {
    // Planners are given a raw pointer to this engine, so a Yard has to outlive them.
    std::unique_ptr<Engine> engine;
    std::vector<std::pair<Vec3, Vec3>> queries;
    Yard() {
        EngineOptions o;
        o.echoLog = false;
        engine = std::make_unique<Engine>(o);
        installPhysics(*engine);
        installNav(*engine);
        GameObject& ground = engine->activeScene().create("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.add<BoxCollider>().size = {60, 1, 60};
        for (const Placed& p : yard()) {
            GameObject& g = engine->activeScene().create("Prop");
            g.transform().setPositionAndRotation(p.position, p.rotation);
            g.add<BoxCollider>().size = p.size;
        }
        std::mt19937 rng(5);
        // One unit in from the edge of the ground, which reaches from -30 to 30.
        std::uniform_real_distribution<float> u(-29, 29);
        for (int i = 0; i < 256; ++i) queries.push_back({{u(rng), 0, u(rng)}, {u(rng), 0, u(rng)}});
    }
};

// Runs one query loop for both planners, so they differ only in findPath. The same corners vector
// is passed each time, with room reserved up front to keep allocation out of the loop.
template <class Planner>
void pathQueries(benchmark::State& state, Planner& planner, const Yard& yard) {
    std::vector<Vec3> corners;
    corners.reserve(256);
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        found += planner.findPath(yard.queries[i].first, yard.queries[i].second, corners);
        benchmark::DoNotOptimize(corners.data());
        i = (i + 1) % yard.queries.size();
    }
    state.counters["found_share"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.counters["paths_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PathQueryYardNavMesh(benchmark::State& state) {
    Yard yard;
    NavMesh& nav = *yard.engine->service<NavMesh>();
    // Baked before the loop, so that the first timed query does not carry the bake.
    nav.refresh();
    pathQueries(state, nav, yard);
}
BENCHMARK(BM_PathQueryYardNavMesh)->Unit(benchmark::kMicrosecond);

void BM_PathQueryYardGrid(benchmark::State& state) {
    Yard yard;
    // Declared after yard, so it is destroyed first, while the engine still exists.
    NavGrid grid(yard.engine.get());
    grid.refresh();
    pathQueries(state, grid, yard);
}
BENCHMARK(BM_PathQueryYardGrid)->Unit(benchmark::kMicrosecond);

// Baking the yard's nav mesh from its colliders, each time as a level never seen before.
void BM_BakeYardNavMesh(benchmark::State& state) {
    Yard yard;
    long polygons = 0;
    for (auto _ : state) {
        // A new NavMesh per pass starts with no earlier bake to reuse; its construction is part of
        // the time.
        NavMesh nav(yard.engine.get());
        benchmark::DoNotOptimize(nav.refresh());
        // Counting the outlines is only for the polygons counter, so the clock stops meanwhile.
        state.PauseTiming();
        std::vector<std::vector<Vec3>> lines;
        nav.outlines(lines);
        polygons = static_cast<long>(lines.size());
        state.ResumeTiming();
    }
    state.counters["polygons"] = static_cast<double>(polygons);
}
BENCHMARK(BM_BakeYardNavMesh)->Unit(benchmark::kMillisecond);

// Collects the two ray rates so the run ends with their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            auto it = r.counters.find("rays_per_s");
            // Skips aggregate rows such as mean or median, which repeated runs add.
            if (it == r.counters.end() || r.run_type != Run::RT_Iteration) continue;
            double rate = it->second.value;
            if (r.benchmark_name().find("PhysicsWorld") != std::string::npos) world = rate;
            if (r.benchmark_name().find("BulletDirect") != std::string::npos) bullet = rate;
        }
        for (const Run& r : runs) {
            auto it = r.counters.find("paths_per_s");
            // The counter check matters for the names below: BM_BakeYardNavMesh and
            // BM_BakeYardGrid match them too, but have no paths_per_s and are passed over.
            if (it == r.counters.end() || r.run_type != Run::RT_Iteration) continue;
            if (r.benchmark_name().find("YardNavMesh") != std::string::npos) meshPaths = it->second.value;
            if (r.benchmark_name().find("YardGrid") != std::string::npos) gridPaths = it->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // A rate still at 0 means that benchmark did not run, for example because of a filter, and
        // then no ratio is printed. Rates of 2 and 4 million give 0.50, so below 1 our world is
        // the slower.
        if (world > 0 && bullet > 0)
            std::printf("ray casts per second: PhysicsWorld %.0f, Bullet direct %.0f, ratio %.2f\n", world,
                        bullet, world / bullet);
        if (meshPaths > 0 && gridPaths > 0)
            std::printf("path queries per second on the yard: nav mesh %.0f, grid %.0f, ratio %.2f\n",
                        meshPaths, gridPaths, meshPaths / gridPaths);
    }

private:
    double world = 0, bullet = 0, meshPaths = 0, gridPaths = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the library's own flags by now; anything left over is a mistyped
    // argument and ends the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
