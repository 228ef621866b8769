/*
 * Reads window options in one pass over the arguments, so where two conflict, the later one wins.
 */
#include "platform/render/render_options.h"

#include <cstdio>
#include <string_view>

namespace gs {

RenderOptions RenderOptions::fromArgs(int argc, const char* const* argv, std::string* error) {
    RenderOptions o;
    // The struct starts headless; a command line gets a window unless it says otherwise.
    o.headless = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--no-vsync") {
            o.vsync = false;
        } else if (a == "--windowed") {
            o.fullscreen = false;
            // The size is optional: in "--windowed --no-vsync" the dash leaves the second argument
            // to be read as its own flag.
            if (i + 1 < argc && argv[i + 1][0] != '-') {
                int w = 0, h = 0;
                char tail = 0;
                // A count of 2 means nothing follows the height: "1280x720p" also fills tail,
                // giving 3.
                if (std::sscanf(argv[i + 1], "%dx%d%c", &w, &h, &tail) == 2 && w >= 64 && h >= 64 &&
                    w <= 16384 && h <= 16384) {
                    o.width = w;
                    o.height = h;
                } else if (error) {
                    *error =
                        std::string("bad window size \"") + argv[i + 1] + "\" (expected WxH, e.g. 1280x720)";
                }
                ++i;
            }
        }
    }
    return o;
}

}  // namespace gs
