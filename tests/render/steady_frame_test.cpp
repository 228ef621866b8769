// A frame of steady play draws from lists kept between frames: once the scene has settled, the
// renderer and the UI painter take nothing from the heap.
#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/ui_painter.h"
#include "platform/ui/ui.h"
#include "tests/render/render_test_support.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Counts the allocations of this test program while `counting` is set. Out of line, so that the
// compiler does not pair a malloc it cannot see with the delete.
__attribute__((noinline)) void* countedAllocate(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
__attribute__((noinline)) void countedRelease(void* p) {
    std::free(p);
}

void* operator new(std::size_t n) {
    if (void* p = countedAllocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = countedAllocate(n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    countedRelease(p);
}
void operator delete[](void* p) noexcept {
    countedRelease(p);
}
void operator delete(void* p, std::size_t) noexcept {
    countedRelease(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    countedRelease(p);
}

using namespace gs;
using namespace gs::test;

namespace {

// Everything a level frame has: a depth-map camera with a replacement shader, the eye, lit and
// see-through models, a tracer, particles, and a HUD with a tinted button and a text.
struct BusyScene : RenderFixture {
    BusyScene() {
        registerUiClasses();
        installUi(e());
        auto& map = camera("Map", {0, 20, 0}, {90, 0, 0});
        map.depth = -1;
        map.targetTexture = std::make_shared<RenderTexture>(64, 64, 24, RenderTextureFormat::Depth);
        map.setReplacementShader("DepthOnly", "");
        camera("Eye", {0, 1, -10}).gameObject().setTag("MainCamera");
        spawn("Sun").add<Light>();
        auto& lamp = spawn("Lamp").add<Light>();
        lamp.type = LightType::Point;
        for (int i = 0; i < 6; ++i) model("Crate " + std::to_string(i), {float(i) - 3, 0, float(i % 3)});
        auto glass = std::make_shared<Material>("Unlit");
        glass->transparent = true;
        model("Glass", {0, 1, -2}).materials = {glass};
        auto& tracer = spawn("Tracer").add<LineRenderer>();
        tracer.positions = {{0, 1, 0}, {0, 1, 5}, {1, 1, 9}};
        spawn("Sparks").add<ParticleSystem>().rateOverTime = 200;
        auto& hud = spawn("Hud");
        hud.add<Canvas>();
        auto& fire = spawn("Fire", &hud);
        fire.add<UiRect>().sizeDelta = {100, 100};
        fire.add<Image>();
        fire.add<Button>();
        auto& label = spawn("Label", &hud);
        label.add<UiRect>().sizeDelta = {400, 60};
        label.add<Text>().setText("07 : 50\nTwo lines of briefing that wrap");
    }
};

TEST(SteadyFrame, TakesNothingFromTheHeapOnceSettled) {
    BusyScene f;
    f.stepFrames(30);  // lists, the particle pool and the canvases reach their size
    ASSERT_EQ(f.renderer->lastFrame().passes.size(), 2u);
    ASSERT_GT(f.backend->lastPasses().at(1).particles.size(), 0u);
    f.backend->keepPasses = false;  // the copies kept for tests are the test's own cost
    allocations = 0;
    counting = true;
    for (int i = 0; i < 20; ++i) f.renderer->render();
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

// The renderer gathers canvases and buttons on its own walk of the scene; what it paints is what
// a walk of the scene of its own paints, tints of pressed and disabled buttons included.
TEST(SteadyFrame, PaintsTheSameUiAsAFreshWalk) {
    BusyScene f;
    f.scene().find("Hud/Fire")->get<Button>()->setInteractable(false);
    auto& hidden = f.spawn("Hidden", f.scene().find("Hud"));
    hidden.add<UiRect>().sizeDelta = {50, 50};
    hidden.add<Image>();
    hidden.setActive(false);
    f.stepFrames(2);
    UiDrawList fresh;
    paintUi(f.e(), fresh);
    const auto& drawn = f.renderer->lastUi().quads;
    ASSERT_EQ(drawn.size(), fresh.quads.size());
    ASSERT_GT(drawn.size(), 2u);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].min, fresh.quads[i].min) << i;
        EXPECT_EQ(drawn[i].color, fresh.quads[i].color) << i;
    }
    EXPECT_EQ(drawn[0].color, (Color{0.78f, 0.78f, 0.78f, 0.5f}));  // the disabled button's tint
}

}  // namespace
