#pragma once
// An axis-aligned rectangle in screen pixels (origin at the bottom left).
#include "platform/core/math.h"

namespace gs {

struct ScreenRect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    // Edges count as inside, so a pointer on the border of a button still hits it.
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const ScreenRect&) const = default;
};

}  // namespace gs
