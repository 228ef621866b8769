/*
 * Brings a whole engine up in one call: class registration first, then one install per module,
 * then the wiring between modules. The UI, the touch controls and the renderer come back as
 * references from their installs, and when there is a window an event bridge joins the three. The
 * bridge turns window events into calls on its own DesktopInput, adds two debug toggles, and
 * passes size changes to the UI as well.
 */
#include "platform/platform.h"

#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/input/desktop_input.h"
#include "platform/input/input.h"
#include "platform/kit/kit.h"
#include "platform/kit/piece_shatter.h"
#include "platform/nav/nav.h"
#include "platform/nav/nav_debug_view.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/render/renderer.h"
#include "platform/render/window_events.h"
#include "platform/scene/scene.h"
#include "platform/services/ad_services.h"
#include "platform/services/services.h"
#include "platform/store/store.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_service.h"

namespace gs {

namespace {
// Hands the window's events to the touch controls and the UI, unchanged.
class WindowInputBridge : public WindowEvents {
public:
    // The bridge keeps references to the controls, UI and renderer, so they have to outlive it.
    // navView may be null, which is why F4 tests it.
    WindowInputBridge(VirtualControls& controls, UiService& ui, Renderer& renderer, NavDebugView* navView)
        : input_(controls, &ui), controls_(controls), ui_(ui), renderer_(renderer), navView_(navView) {}
    void keyDown(std::string_view key, bool repeat) override {
        // Repeats are filtered so that holding the key toggles once. The press still goes on to
        // input_ below, so the game sees F3 and F4 too.
        if (key == "F3" && !repeat) renderer_.toggleFrameTimeOverlay();
        if (key == "F4" && !repeat && navView_) navView_->toggle();
        input_.keyDown(key, repeat);
    }
    void keyUp(std::string_view key) override { input_.keyUp(key); }
    void mouseMotion(Vec2 position, Vec2 delta) override { input_.mouseMotion(position, delta); }
    void mouseButton(MouseButton button, bool down, Vec2 position) override {
        // Has to come before the mapping, whose last branch would otherwise report any other
        // button as Middle.
        if (button == MouseButton::Other) return;
        MouseKey k = button == MouseButton::Left    ? MouseKey::Left
                     : button == MouseButton::Right ? MouseKey::Right
                                                    : MouseKey::Middle;
        input_.mouseButton(k, down, position);
    }
    void wheel(Vec2 delta) override { input_.wheel(delta); }
    void touchDown(std::int64_t finger, Vec2 position) override { input_.touchDown(finger, position); }
    void touchMove(std::int64_t finger, Vec2 position) override { input_.touchMove(finger, position); }
    void touchUp(std::int64_t finger, Vec2 position) override { input_.touchUp(finger, position); }
    // The device number is dropped here and in gamepadButton, so several gamepads act as one.
    void gamepadAxis(int, std::string_view axis, float value) override { input_.gamepadAxis(axis, value); }
    void gamepadButton(int, std::string_view button, bool down) override {
        input_.gamepadButton(button, down);
    }
    void resized(int width, int height) override {
        // Input and UI each keep their own idea of the size, so both must hear of a change.
        input_.resized(width, height);
        ui_.setScreenSize({static_cast<float>(width), static_cast<float>(height)});
    }
    void focus(bool gained) override { input_.focus(gained); }
    bool wantsPointerCapture() const override { return controls_.pointerCaptured(); }

private:
    DesktopInput input_;
    VirtualControls& controls_;
    UiService& ui_;
    Renderer& renderer_;
    NavDebugView* navView_;
};
}  // namespace

void registerPlatformClasses() {
    registerPhysicsClasses();
    registerNavClasses();
    registerStoreClasses();
    registerServicesClasses();
    registerAnimClasses();
    registerAudioClasses();
    registerSceneClasses();
    registerUiClasses();
    registerInputClasses();
    registerRenderClasses();
    registerKitClasses();
}

// UI and input are installed before the bridge because it is built from the references they
// return.
void installPlatform(Engine& engine, const PlatformOptions& options) {
    registerPlatformClasses();
    // The settings store is the runner's to open (it knows --store); tests install a memory one.
    installPhysics(engine, options.headless);
    installNav(engine, options.headless);
    installServices(engine, options.headless);
    installAds(engine, options.headless);
    installAnim(engine, options.headless);
    installAudio(engine, options.headless);
    installScene(engine, options.headless);
    UiService& ui = installUi(engine, options.headless);
    VirtualControls& controls = installInput(engine, options.headless);
    RenderOptions render = options.render;
    // Works on a copy so that options.headless wins over whatever render.headless holds.
    render.headless = options.headless;
    Renderer& renderer = installRender(engine, render);
    // Pieces are drawn now that the renderer is in.
    engine.install<ShatterService>(std::make_unique<PieceShatterService>(engine));
    // Gives the UI its first size straight away; later ones arrive through the bridge's resized().
    ui.setScreenSize(renderer.screenSize());
    if (!options.headless) {
        auto& bridge = engine.install(
            std::make_unique<WindowInputBridge>(controls, ui, renderer, engine.service<NavDebugView>()));
        // The engine owns the bridge and the renderer gets only its address, so the bridge must
        // stay installed for as long as events are sent.
        renderer.setEventSink(&bridge);
    }
}

}  // namespace gs
