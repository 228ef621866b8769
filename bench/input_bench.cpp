// Cost of one frame of the game's input polling: every control queried by name, then the latch.
#include <benchmark/benchmark.h>

#include "platform/input/input.h"

using namespace gs;

namespace {

void BM_PollPass(benchmark::State& state) {
    EngineOptions o;
    o.echoLog = false;
    Engine engine(o);
    auto& controls = installInput(engine);
    controls.setAxis("Joystick Move X", 0.5f);
    for (auto _ : state) {
        float sum = 0;
        int pressed = 0;
        for (auto& c : controlTable()) {
            if (c.kind == ControlKind::Button)
                pressed += controls.held(c.name) + controls.pressed(c.name) + controls.released(c.name);
            else
                sum += controls.axis(c.name) + controls.axisRaw(c.name);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(pressed);
        engine.step(1.0f / 60);
    }
}
BENCHMARK(BM_PollPass);

}  // namespace

BENCHMARK_MAIN();
