// Per-frame cost of the engine core: behaviours with an empty update, and waiting routines.
#include <benchmark/benchmark.h>

#include "platform/core/behaviour.h"

using namespace gs;

namespace {

struct Empty : Behaviour {
    void update() override {}
};

struct Sleeper : Behaviour {
    Routine Sleep() {
        for (;;) co_await seconds(1000);
    }
};

void BM_EmptyUpdates(benchmark::State& state) {
    EngineOptions o;
    o.echoLog = false;
    Engine e(o);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) e.activeScene().create("B").add<Empty>();
    e.step(1.0f / 60);
    for (auto _ : state) e.step(1.0f / 60);
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmptyUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_WaitingRoutines(benchmark::State& state) {
    EngineOptions o;
    o.echoLog = false;
    Engine e(o);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& s = e.activeScene().create("R").add<Sleeper>();
        s.startRoutine("Sleep", s.Sleep());
    }
    e.step(1.0f / 60);
    for (auto _ : state) e.step(1.0f / 60);
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaitingRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
