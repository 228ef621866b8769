#pragma once
// The part shared by buttons, toggles and sliders: whether they react, and the tint their
// target graphic shows in the normal, pressed and disabled states.
#include "platform/core/behaviour.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_event.h"

namespace gs {

class Selectable : public Behaviour, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // the graphic tinted by the state; the own object's by default
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    static void reflect(Reflect<Selectable>& r);
    void awake() override;
    void onDisable() override { pressedPointers_ = 0; }

    void setInteractable(bool value) { interactable = value; }
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    bool isPressed() const { return pressedPointers_ > 0 && interactable; }
    // The tint for the renderer to multiply the target graphic's colour by.
    Color currentColor() const;

    bool onPointerDown(const PointerEvent& e) override;
    bool onPointerUp(const PointerEvent& e) override;

private:
    int pressedPointers_ = 0;
};

}  // namespace gs
