// Per-frame cost of animators: the shipped weapon controller, a trigger set every frame.
#include <benchmark/benchmark.h>

#include "platform/anim/anim.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/animator.h"

using namespace gs;

namespace {

void BM_AnimatorsPerFrame(benchmark::State& state) {
    EngineOptions o;
    o.echoLog = false;
    Engine e(o);
    installAnim(e, true);
    const int n = static_cast<int>(state.range(0));
    std::vector<Animator*> animators;
    for (int i = 0; i < n; ++i) {
        auto& a = e.activeScene().create("A").add<Animator>();
        a.setController(std::string("Weapon"));
        animators.push_back(&a);
    }
    // Every animator asks for the same controller, so the first one answers for them all. front()
    // needs at least one animator, which Arg(1000) gives.
    if (animators.front()->layerCount() == 0) {
        state.SkipWithError("the Weapon controller was not found (set GRIMSHOT_ASSETS)");
        return;
    }
    const int fire = animators.front()->parameterId("Fire");
    // The first frame runs outside the timed loop, so its one-time work is not measured.
    e.step(1.0f / 60);
    for (auto _ : state) {
        for (auto* a : animators) a->setTrigger(fire);
        e.step(1.0f / 60);
    }
    // The inverted rate is time / (n * iterations), in seconds: 1000 animators in a 500 µs frame
    // give 5e-7, or 500 ns each.
    state.counters["ns_per_animator"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatorsPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
