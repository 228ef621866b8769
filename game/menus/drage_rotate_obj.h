#pragma once
// Turns a displayed model while a finger drags across its screen area, and eases the model back
// to where it started once the finger lifts.
#include "platform/core/behaviour.h"
#include "platform/ui/pointer_event.h"

namespace gs {

enum class DragType { None, Both, LeftRight, UpDown };
GS_ENUM_NAMES(DragType, "None", "Both", "LeftRight", "UpDown");

enum class DirectionType { None, All, Up, Down, Left, Right };
GS_ENUM_NAMES(DirectionType, "None", "All", "Up", "Down", "Left", "Right");

// The turning axis of a direction kind. `All` sums the four opposite axes, which cancel out.
Vec3 axisOf(DirectionType direction);

class Drage_RotateObj : public Behaviour, public PointerHandler {
public:
    bool isDrag = false;
    bool useUnwardRotation = false;
    DragType dragType = DragType::None;
    DirectionType directionType = DirectionType::None;
    Ref<GameObject> objectToRotate;
    Vec3 rotationAxis{0, 0, 0};
    float rotaTionDivider = 5;
    float rotationMultiPlayer = 5;  // degrees per unit of drag per second
    Quat startRotation{1, 0, 0, 0};
    Vec3 startPosition{0, 0, 0};
    Vec3 eventData{0, 0, 0};  // the last drag step in screen units

    static void reflect(Reflect<Drage_RotateObj>& r);
    void start() override;
    void update() override;

    bool onPointerDown(const PointerEvent&) override { return true; }
    bool onPointerUp(const PointerEvent&) override { return true; }
    bool onBeginDrag(const PointerEvent& e) override;
    bool onDrag(const PointerEvent& e) override;
    bool onEndDrag(const PointerEvent& e) override;
};

}  // namespace gs
