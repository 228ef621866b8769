#pragma once
// An on-screen stick: a touch area whose drag sets two named axes from -1 to 1, measured from
// where the finger went down, and back to 0 when it lifts.
#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/ui/pointer_event.h"

namespace gs {

enum class StickAxes { Both, OnlyHorizontal, OnlyVertical };
GS_ENUM_NAMES(StickAxes, "Both", "OnlyHorizontal", "OnlyVertical");

class VirtualStick : public Behaviour, public PointerHandler {
public:
    std::string horizontalAxis = "Joystick Move X";
    std::string verticalAxis = "Joystick Move Y";
    StickAxes axesToUse = StickAxes::Both;
    float movementRange = 100;  // canvas units of drag for a full deflection
    bool floating = true;       // centre where the finger lands; otherwise the area's centre
    // Optional pictures that show the thumb: the stick's ring comes to where the finger landed and
    // its knob follows the finger. Children of the stick anchored at its bottom left corner; they
    // go back to where they were authored when the finger lifts.
    Ref<GameObject> background, handle;

    static void reflect(Reflect<VirtualStick>& r);
    void awake() override;
    void onDisable() override { release(); }

    Vec2 value() const { return value_; }
    bool isHeld() const { return pointer_ >= 0; }

    bool onPointerDown(const PointerEvent& e) override;
    bool onPointerUp(const PointerEvent& e) override;
    bool onBeginDrag(const PointerEvent& e) override { return e.pointerId == pointer_; }
    bool onDrag(const PointerEvent& e) override;
    bool onEndDrag(const PointerEvent& e) override { return e.pointerId == pointer_; }
    bool useDragThreshold() const override { return false; }

private:
    static constexpr PointerId kNone = INT64_MIN;
    void follow(Vec2 position);
    void feed(Vec2 v);
    void release();
    void showThumb(bool held);
    PointerId pointer_ = kNone;  // the finger steering the stick
    Vec2 backgroundRest_{0, 0}, handleRest_{0, 0};
    Vec2 origin_{0, 0};
    Vec2 value_{0, 0};
};

}  // namespace gs
