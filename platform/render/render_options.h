#pragma once
// How the window opens: size, full screen, vsync. Read from the command line by the runner.
#include <string>

namespace gs {

struct RenderOptions {
    bool headless = true;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    bool hidden = false;  // off-screen window (tests, benchmarks)
    std::string title = "Grimshot";

    // Understands "--windowed WxH", "--fullscreen", "--headless" and "--no-vsync"; other arguments
    // are left for others. A malformed size keeps the default and fills `error`.
    static RenderOptions fromArgs(int argc, const char* const* argv, std::string* error = nullptr);
};

}  // namespace gs
