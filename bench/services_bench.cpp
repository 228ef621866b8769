// Per-frame cost of the effect services: many running tweens, shakes, and reading a remote record.
#include <benchmark/benchmark.h>

#include "platform/services/services.h"

using namespace gs;

namespace {

// Measures engine steps with many tweens or shakes running, and the reading of a small JSON record
// into a reflected struct. quietEngine leaves ownership with the caller's holder, so the returned
// reference is good only as long as that holder lives. The effect benchmarks install one service,
// fill it before the timed loop and then step the whole engine, so their per-item figures include
// the engine's own frame cost.
Engine& quietEngine(std::unique_ptr<Engine>& holder) {
    EngineOptions o;
    o.echoLog = false;
    holder = std::make_unique<Engine>(o);
    return *holder;
}

void BM_Tweens(benchmark::State& state) {
    std::unique_ptr<Engine> holder;
    Engine& e = quietEngine(holder);
    auto& tweens = e.install(std::make_unique<TweenService>(e));
    const int n = static_cast<int>(state.range(0));
    // A duration of 1e9 outlasts the run: at 1/60 a step it would take 60 billion steps to finish
    // a tween.
    for (int i = 0; i < n; ++i) tweens.moveBy(e.activeScene().create("T"), {1, 0, 0}, 1e9f);
    for (auto _ : state) e.step(1.0f / 60);
    // The two flags together give time / (iterations * n), in seconds. A 50 microsecond step with
    // 10000 tweens comes to 5e-9, shown as 5n.
    state.counters["ns_per_tween"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Tweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Shakes(benchmark::State& state) {
    std::unique_ptr<Engine> holder;
    Engine& e = quietEngine(holder);
    auto& shake = e.install(std::make_unique<ShakeService>(e));
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) shake.shakeOnce(7, 1.5f, 1e9f, 1e9f);
    for (auto _ : state) e.step(1.0f / 60);
    state.counters["ns_per_shake"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Shakes)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Lists three of the record's keys; the document also carries others, such as city and lat.
struct Geo {
    std::string status, country, countryCode;
    static void reflect(Reflect<Geo>& r) {
        r.field("status", &Geo::status);
        r.field("country", &Geo::country);
        r.field("countryCode", &Geo::countryCode);
    }
};

void BM_ReadRemoteRecord(benchmark::State& state) {
    const std::string doc =
        R"({"status":"success","country":"Norway","countryCode":"NO","region":"03","city":"Oslo","lat":59.9,"lon":10.7})";
    Geo geo;
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(readRecordFromJson(doc, geo, error));
}
BENCHMARK(BM_ReadRemoteRecord);

}  // namespace

BENCHMARK_MAIN();
