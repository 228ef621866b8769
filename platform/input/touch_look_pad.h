#pragma once
// Swipe to look: a touch area where a finger's movement turns the view by the distance it
// travels (scaled later by the player's "Sensitivity"), as phone shooters do, rather than
// steering like a stick. Feeds the same one-frame axes as the mouse.
#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/ui/pointer_event.h"

namespace gs {

class TouchLookPad : public Behaviour, public PointerHandler {
public:
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    float lookPerUnit = 0.15f;  // axis amount per canvas unit of swipe (degrees at sensitivity 1)

    static void reflect(Reflect<TouchLookPad>& r);
    void onDisable() override { pointer_ = kNone; }

    bool isHeld() const { return pointer_ != kNone; }

    bool onPointerDown(const PointerEvent& e) override;
    bool onPointerUp(const PointerEvent& e) override;
    bool onBeginDrag(const PointerEvent& e) override { return e.pointerId == pointer_; }
    bool onDrag(const PointerEvent& e) override;
    bool onEndDrag(const PointerEvent& e) override { return e.pointerId == pointer_; }
    bool useDragThreshold() const override { return false; }

private:
    static constexpr PointerId kNone = INT64_MIN;
    PointerId pointer_ = kNone;  // the finger that looks
    Vec2 last_{0, 0};
};

}  // namespace gs
