// Per-frame cost of the engine core: behaviours with an empty update, routines that wait and
// routines that resume every frame, and delayed calls that come due every frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/reflect.h"

using namespace gs;

namespace {

// With nothing to do in update, the measured time is the engine's own cost of stepping the object.
struct Empty : Behaviour {
    void update() override {}
};

// Shared by the three benchmarks below; each starts just one of its routines or the repeated Tick.
struct Sleeper : Behaviour {
    int ticks = 0;
    Routine Sleep() {
        // 1000 seconds are 60000 frames at 1/60 s, so wake-ups are rare, and the loop goes
        // straight back to waiting after one.
        for (;;) co_await seconds(1000);
    }
    Routine EveryFrame() {
        for (;;) {
            co_await nextFrame();
            ++ticks;
        }
    }
    void Tick() { ++ticks; }
    // BM_DelayedCallsEachFrame asks for the method by this string, so the two must match.
    static void reflect(Reflect<Sleeper>& r) { r.operation("Tick", &Sleeper::Tick); }
};

// Calls begin on n new components and steps one frame before returning, which keeps setup and the
// first frame out of the callers' timed loops. begin is a plain function pointer, so the lambdas
// passed in cannot capture anything.
std::unique_ptr<Engine> sleepers(int n, void (*begin)(Sleeper&)) {
    EngineOptions o;
    o.echoLog = false;
    auto e = std::make_unique<Engine>(o);
    // The registry is global while this function runs again for each benchmark run, so the flag
    // keeps the class from being added twice.
    static bool registered = false;
    if (!registered) Registry::global().add<Sleeper>("Sleeper");
    registered = true;
    for (int i = 0; i < n; ++i) begin(e->activeScene().create("R").add<Sleeper>());
    e->step(1.0f / 60);
    return e;
}

// The counter holds seconds per item, although callers name it in ns: 1000 items in a 50 µs frame
// give 5e-8. figures_table multiplies by 1e9 to show nanoseconds.
void perItem(benchmark::State& state, const char* name) {
    state.counters[name] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EmptyUpdates(benchmark::State& state) {
    EngineOptions o;
    o.echoLog = false;
    Engine e(o);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) e.activeScene().create("B").add<Empty>();
    e.step(1.0f / 60);
    for (auto _ : state) e.step(1.0f / 60);
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmptyUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_WaitingRoutines(benchmark::State& state) {
    auto e =
        sleepers(static_cast<int>(state.range(0)), [](Sleeper& s) { s.startRoutine("Sleep", s.Sleep()); });
    for (auto _ : state) e->step(1.0f / 60);
    perItem(state, "ns_per_routine");
}
BENCHMARK(BM_WaitingRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RoutinesResumedEachFrame(benchmark::State& state) {
    auto e = sleepers(static_cast<int>(state.range(0)),
                      [](Sleeper& s) { s.startRoutine("EveryFrame", s.EveryFrame()); });
    for (auto _ : state) e->step(1.0f / 60);
    perItem(state, "ns_per_routine");
}
BENCHMARK(BM_RoutinesResumedEachFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A repeating delayed call at the frame rate runs once in every frame.
void BM_DelayedCallsEachFrame(benchmark::State& state) {
    auto e = sleepers(static_cast<int>(state.range(0)),
                      [](Sleeper& s) { s.invokeRepeating("Tick", 0, 1.0f / 60); });
    for (auto _ : state) e->step(1.0f / 60);
    perItem(state, "ns_per_call");
}
BENCHMARK(BM_DelayedCallsEachFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
