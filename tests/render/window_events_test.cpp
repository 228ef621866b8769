// The window's event pump: SDL events become backend-neutral calls, positions from the bottom
// left in pixels. Needs a display (skipped without one), like the other window tests.
#include <SDL2/SDL.h>

#include "platform/render/window_events.h"
#include "tests/render/render_test_support.h"

using namespace gs;
using namespace gs::test;

namespace {

// Feeds made-up SDL events through a real but hidden window and checks what reaches the event
// sink. The sink writes each call it overrides as one line of text, so a single comparison covers
// the content, the order and the absence of extra calls. Events are pushed onto SDL's queue first
// and delivered when a frame is stepped. The last test needs no window: it checks how command line
// arguments become render options.
struct Journal : WindowEvents {
    std::vector<std::string> lines;
    bool allowQuit = true;
    static std::string at(Vec2 p) {
        return "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")";
    }
    void keyDown(std::string_view key, bool repeat) override {
        lines.push_back("down " + std::string(key) + (repeat ? " repeat" : ""));
    }
    void keyUp(std::string_view key) override { lines.push_back("up " + std::string(key)); }
    void mouseButton(MouseButton b, bool down, Vec2 p) override {
        lines.push_back(std::string(b == MouseButton::Left ? "left " : "other ") + (down ? "down " : "up ") +
                        at(p));
    }
    void touchDown(std::int64_t id, Vec2 p) override {
        lines.push_back("touch " + std::to_string(id) + " " + at(p));
    }
    void gamepadAxis(int, std::string_view axis, float v) override {
        // Logged in rounded hundredths, so a half-way value a hair above 0.5 still reads 50.
        lines.push_back(std::string(axis) + " " + std::to_string(int(std::lround(v * 100))));
    }
    bool quit() override {
        lines.push_back("quit");
        return allowQuit;
    }
};

bool openWindow(EngineFixture& f) {
    RenderOptions o;
    o.headless = false;
    o.hidden = true;
    o.vsync = false;
    o.width = 320;
    o.height = 180;
    // False when no real window came up, which the caller takes as the sign to skip.
    return installRender(f.e(), o).backend().windowed();
}

TEST(WindowEvents, SdlEventsArriveTranslated) {
    EngineFixture f;
    // The last log line gives the reason; emptiness is tested first because back() on an empty
    // container is undefined.
    if (!openWindow(f))
        GTEST_SKIP() << "no display for a window: " << (f.log().empty() ? "" : f.log().back());
    Journal sink;
    f.e().service<Renderer>()->setEventSink(&sink);
    // SDL copies the event into its queue, so the caller may change and reuse its own. A failed
    // ASSERT leaves only this lambda, not the test.
    auto push = [](SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError(); };
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = SDLK_w;
    push(ev);
    ev.key.repeat = 1;
    push(ev);
    // SDL_Event is a union, so it is cleared before changing type, or bytes of the last event
    // would show up in the new one's fields.
    ev = {};
    ev.type = SDL_KEYUP;
    ev.key.keysym.sym = SDLK_SPACE;
    push(ev);
    ev = {};
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.x = 10;
    ev.button.y = 20;  // 20 from the top of 180: 160 from the bottom
    push(ev);
    ev.button.which = SDL_TOUCH_MOUSEID;  // a click SDL made up from a touch: dropped
    push(ev);
    ev = {};
    ev.type = SDL_FINGERDOWN;
    ev.tfinger.fingerId = 7;
    // Finger positions are fractions of the window from the top left: 0.25 * 320 = 80 across, and
    // 0.25 * 180 = 45 down, which is 135 from the bottom.
    ev.tfinger.x = 0.25f;
    ev.tfinger.y = 0.25f;
    push(ev);
    ev = {};
    ev.type = SDL_CONTROLLERAXISMOTION;
    ev.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    ev.caxis.value = 16384;  // pushed down half way
    push(ev);
    f.stepFrames(1);
    // SDL counts a stick pushed down as positive, the sink gets up as positive, hence -50.
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"down W", "down W repeat", "up Space",
                                                    "left down (10,160)", "touch 7 (80,135)", "lefty -50"}));
    EXPECT_FALSE(f.e().quitRequested());

    sink.lines.clear();
    sink.allowQuit = false;  // the game may hold the window open (to ask first)
    ev = {};
    ev.type = SDL_QUIT;
    push(ev);
    f.stepFrames(1);
    EXPECT_FALSE(f.e().quitRequested());
    sink.allowQuit = true;
    // The event still holds SDL_QUIT. The refusal before was not remembered: the sink is asked
    // again, and its answer now decides.
    push(ev);
    f.stepFrames(1);
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"quit", "quit"}));
    EXPECT_TRUE(f.e().quitRequested());
}

TEST(RenderOptions, CommandLine) {
    struct Case {
        std::vector<const char*> args;
        int w, h;
        bool fullscreen, headless, vsync;
        bool error;
    };
    // A size that cannot be read (800by600) and one that is refused (10x10) both report an error
    // and leave the default 1280 x 720.
    for (const Case& c : {Case{{"game"}, 1280, 720, false, false, true, false},
                          Case{{"game", "--windowed", "800x600"}, 800, 600, false, false, true, false},
                          Case{{"game", "--fullscreen", "--no-vsync"}, 1280, 720, true, false, false, false},
                          Case{{"game", "--headless", "--frames", "3"}, 1280, 720, false, true, true, false},
                          Case{{"game", "--windowed", "800by600"}, 1280, 720, false, false, true, true},
                          Case{{"game", "--windowed", "10x10"}, 1280, 720, false, false, true, true}}) {
        // Labels a failure with the third argument if there is one, such as "800x600", otherwise
        // with the last, "game".
        SCOPED_TRACE(c.args.size() > 2 ? c.args[2] : c.args.back());
        std::string error;
        auto o = RenderOptions::fromArgs(int(c.args.size()), c.args.data(), &error);
        EXPECT_EQ(o.width, c.w);
        EXPECT_EQ(o.height, c.h);
        EXPECT_EQ(o.fullscreen, c.fullscreen);
        EXPECT_EQ(o.headless, c.headless);
        EXPECT_EQ(o.vsync, c.vsync);
        EXPECT_EQ(!error.empty(), c.error) << error;
    }
}

}  // namespace
