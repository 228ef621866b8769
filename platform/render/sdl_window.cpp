/*
 * Opens a window with an OpenGL context through SDL, shows finished frames, and turns SDL's input
 * and window events into calls on a WindowEvents sink. What open() builds lives in Impl, and the
 * destructor takes it down in reverse, also when open() gives up halfway. Each pump() drains the
 * event queue, opening and closing game controllers as they come and go, even with no sink to
 * tell. Mouse and finger positions both reach the sink in drawable pixels from the bottom left.
 */
#include "platform/render/sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <map>

#include "platform/render/window_events.h"

namespace gs {

// Keeps SDL's types out of the header. The pointers start null, so the destructor can tell how far
// open() got.
struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Open controllers by instance id, the id that button, axis and removal events carry; each
    // handle is owned here until it is closed.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    bool pointerCaptured = false;
};

SdlWindow::~SdlWindow() {
    if (!impl_) return;
    for (auto& [id, pad] : impl_->pads) SDL_GameControllerClose(pad);
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

std::unique_ptr<SdlWindow> SdlWindow::open(const RenderOptions& o, std::string* error) {
    // Reads SDL_GetError() while building the message, before the half-built window is destroyed
    // on return and its clean-up calls into SDL again.
    auto fail = [&](std::string why) -> std::unique_ptr<SdlWindow> {
        if (error) *error = std::move(why) + ": " + SDL_GetError();
        return nullptr;
    };
    // Touches arrive as touches; we do not want SDL to fake mouse clicks from them as well.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // SDL counts starts per subsystem, so the destructor's matching quit undoes just this one. On
    // failure no SdlWindow exists yet and no quit follows.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) return fail("cannot start video");
    std::unique_ptr<SdlWindow> w(new SdlWindow);
    w->impl_ = std::make_unique<Impl>();
#ifdef __EMSCRIPTEN__
    // A WebGL 2 context on the page's canvas.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // Like the version above, these must be set before SDL_CreateWindow, which chooses the pixel
    // format from them.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    w->impl_->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        o.width, o.height, flags);
    if (!w->impl_->window) return fail("cannot open a window");
    w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
    if (!w->impl_->context) return fail("no OpenGL 3.3 core context");
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    return w;
}

Vec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {float(w), float(h)};
}

void SdlWindow::swap() {
    SDL_GL_SwapWindow(impl_->window);
}

namespace {
MouseButton buttonOf(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        default:
            return MouseButton::Other;
    }
}
}  // namespace

// Handles everything queued and then returns, without waiting for more. An agreed quit does not
// cut the loop short: events behind it still reach the sink.
bool SdlWindow::pump(WindowEvents* sink) {
    bool keepRunning = true;
    int winW = 1, winH = 1;
    SDL_GetWindowSize(impl_->window, &winW, &winH);
    Vec2 drawable = drawableSize();
    // Window coordinates (top left origin, points) to drawable pixels from the bottom left.
    auto toPixels = [&](float x, float y) {
        // For an 800 x 600 window with a 1600 x 1200 drawable, (100, 50) becomes (200, 1100): x is
        // 100 * 1600 / 800, y is (600 - 50) * 1200 / 600.
        return Vec2(x * drawable.x / winW, (winH - y) * drawable.y / winH);
    };
    // Look by mouse holds the pointer in relative mode: no cursor, no stop at the window's edge.
    if (bool want = sink && sink->wantsPointerCapture(); want != impl_->pointerCaptured) {
        SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
        impl_->pointerCaptured = want;
    }
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                if (!sink || sink->quit()) keepRunning = false;
                break;
            case SDL_WINDOWEVENT:
                if (!sink) break;
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // The event's own size is in window points, so the drawable is asked again for
                    // pixels.
                    Vec2 d = drawableSize();
                    sink->resized(int(d.x), int(d.y));
                } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    sink->focus(true);
                } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    sink->focus(false);
                }
                break;
            case SDL_KEYDOWN:
                if (sink) sink->keyDown(SDL_GetKeyName(ev.key.keysym.sym), ev.key.repeat != 0);
                break;
            case SDL_KEYUP:
                if (sink) sink->keyUp(SDL_GetKeyName(ev.key.keysym.sym));
                break;
            case SDL_TEXTINPUT:
                if (sink) sink->textInput(ev.text.text);
                break;
            case SDL_MOUSEMOTION:
                // A second guard beside the hint set in open(): motion that SDL made from a touch
                // is dropped, as the finger cases report it already. The movement is scaled like
                // the position, but its y is only negated, since a difference has no origin.
                if (sink && ev.motion.which != SDL_TOUCH_MOUSEID)
                    sink->mouseMotion(
                        toPixels(float(ev.motion.x), float(ev.motion.y)),
                        {ev.motion.xrel * drawable.x / winW, -ev.motion.yrel * drawable.y / winH});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (sink && ev.button.which != SDL_TOUCH_MOUSEID)
                    sink->mouseButton(buttonOf(ev.button.button), ev.type == SDL_MOUSEBUTTONDOWN,
                                      toPixels(float(ev.button.x), float(ev.button.y)));
                break;
            case SDL_MOUSEWHEEL:
                if (sink) sink->wheel({float(ev.wheel.x), float(ev.wheel.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (!sink) break;
                // Finger positions come normalised, top left origin.
                Vec2 p(ev.tfinger.x * drawable.x, (1 - ev.tfinger.y) * drawable.y);
                auto id = static_cast<std::int64_t>(ev.tfinger.fingerId);
                if (ev.type == SDL_FINGERDOWN)
                    sink->touchDown(id, p);
                else if (ev.type == SDL_FINGERMOTION)
                    sink->touchMove(id, p);
                else
                    sink->touchUp(id, p);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which)) {
                    // For an added device `which` is an index that can shift as devices come and
                    // go; the instance id stays the same while it is plugged in.
                    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                    impl_->pads[id] = pad;
                    if (sink) sink->gamepadAdded(id);
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // Here `which` is already the instance id. An id that is not in the map is passed
                // over, and the sink hears nothing of it.
                if (auto it = impl_->pads.find(ev.cdevice.which); it != impl_->pads.end()) {
                    SDL_GameControllerClose(it->second);
                    impl_->pads.erase(it);
                    if (sink) sink->gamepadRemoved(ev.cdevice.which);
                }
                break;
            case SDL_CONTROLLERAXISMOTION: {
                if (!sink) break;
                auto axis = static_cast<SDL_GameControllerAxis>(ev.caxis.axis);
                // The raw range is -32768 to 32767, so the far negative end divides to just below
                // -1 and is clamped.
                float v = std::max(-1.0f, ev.caxis.value / 32767.0f);
                // Sticks report down as positive; the game's axes have up positive.
                if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
                if (const char* n = SDL_GameControllerGetStringForAxis(axis))
                    sink->gamepadAxis(ev.caxis.which, n, v);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (!sink) break;
                if (const char* n = SDL_GameControllerGetStringForButton(
                        static_cast<SDL_GameControllerButton>(ev.cbutton.button)))
                    sink->gamepadButton(ev.cbutton.which, n, ev.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            default:
                break;
        }
    }
    return keepRunning;
}

}  // namespace gs
