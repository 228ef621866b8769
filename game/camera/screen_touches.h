#pragma once
// The fingers on the screen this frame, as the menu cameras read them. Whoever feeds touches
// (the device layer, an input script, a test) installs it and keeps it current each frame.
#include <vector>

#include "platform/core/math.h"

namespace gs {

struct ScreenTouch {
    Vec2 deltaPosition{0, 0};  // pixels moved since the last frame
    bool moved = false;        // it moved this frame
};

class ScreenTouches {
public:
    std::vector<ScreenTouch> touches;
};

}  // namespace gs
