#pragma once
// The SDL2 window with its OpenGL 3.3 core context, and the event pump that turns SDL's events
// into WindowEvents calls.
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/render_options.h"

namespace gs {

class WindowEvents;

class SdlWindow {
public:
    ~SdlWindow();
    // Null with `error` filled when there is no display or no OpenGL 3.3 core context.
    static std::unique_ptr<SdlWindow> open(const RenderOptions& options, std::string* error);

    Vec2 drawableSize() const;
    void swap();
    // False once the window was closed and the sink (if any) agreed to quit.
    bool pump(WindowEvents* sink);

private:
    SdlWindow() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace gs
