// Cost of finding what is under a finger on a busy HUD, and of a whole tap through dispatch.
#include <benchmark/benchmark.h>

#include "platform/ui/ui.h"

using namespace gs;

namespace {

struct Hud {
    Hud(int buttons) : engine(quiet()) {
        registerUiClasses();
        ui = &installUi(engine);
        engine.activeScene().create("EventSystem").add<EventSystem>();
        auto& canvas = engine.activeScene().create("Canvas");
        canvas.add<Canvas>();
        canvas.add<UiRect>();
        // A grid of panels, each holding a button with a label, like the game's HUD and menus.
        for (int i = 0; i < buttons; ++i) {
            auto& b = engine.activeScene().create("Button" + std::to_string(i), &canvas);
            auto& r = b.add<UiRect>();
            r.anchorMin = r.anchorMax = {0, 0};
            r.pivot = {0, 0};
            r.anchoredPosition = {float(i % 10) * 120.0f, float(i / 10) * 90.0f};
            r.sizeDelta = {100, 70};
            b.add<Image>();
            b.add<Button>();
            auto& label = engine.activeScene().create("Text", &b);
            label.add<UiRect>();
            label.add<Text>().raycastTarget = false;
        }
    }
    static EngineOptions quiet() {
        EngineOptions o;
        o.echoLog = false;
        return o;
    }
    Engine engine;
    UiService* ui;
};

void BM_Raycast(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(hud.ui->raycast({50, 30}));
}
BENCHMARK(BM_Raycast)->Arg(10)->Arg(40)->Arg(160);

void BM_TapFrame(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        hud.ui->pointerDown(0, {50, 30});
        hud.ui->pointerUp(0, {50, 30});
        hud.engine.step(1.0f / 60);
    }
}
BENCHMARK(BM_TapFrame)->Arg(40);

}  // namespace

BENCHMARK_MAIN();
