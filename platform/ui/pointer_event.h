#pragma once
// Pointer events (a finger or a mouse button) and the interface of the components that take them.
#include <cstdint>

#include "platform/core/math.h"

namespace gs {

// A finger (as the device numbers it) or the mouse.
using PointerId = std::int64_t;

struct PointerEvent {
    PointerId pointerId = 0;
    Vec2 position{0, 0};       // screen pixels, origin at the bottom left
    Vec2 pressPosition{0, 0};  // where this pointer went down
    Vec2 delta{0, 0};          // movement since the previous event of this pointer
    bool dragging = false;
};

// A component that takes pointer events. The event goes to the topmost raycast target under the
// pointer and climbs through its parents until a handler returns true (takes it).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool onPointerDown(const PointerEvent&) { return false; }
    virtual bool onPointerUp(const PointerEvent&) { return false; }
    virtual bool onPointerClick(const PointerEvent&) { return false; }
    virtual bool onBeginDrag(const PointerEvent&) { return false; }
    virtual bool onDrag(const PointerEvent&) { return false; }
    virtual bool onEndDrag(const PointerEvent&) { return false; }
    // Sticks and sliders that took the press follow the finger from its first move; everything
    // else waits until it has moved past the event system's drag threshold.
    virtual bool useDragThreshold() const { return true; }
};

}  // namespace gs
