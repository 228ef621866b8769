#pragma once
// A value between a minimum and a maximum, set by pressing or dragging across the slider.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/value_event.h"

namespace gs {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
GS_ENUM_NAMES(SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    ValueEvent<float> onValueChanged;  // raised with the new value whenever it changes
    Ref<UiRect> fillRect;              // stretched to the value (optional)
    Ref<UiRect> handleRect;            // moved to the value (optional)
    Ref<UiRect> dragArea;              // the span a drag maps onto; the slider's own rect by default

    static void reflect(Reflect<Slider>& r);
    void awake() override;

    float value() const { return value_; }
    void setValue(float v);  // clamps (and rounds), raises onValueChanged on a change
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    bool onPointerDown(const PointerEvent& e) override;
    bool onBeginDrag(const PointerEvent& e) override;
    bool onDrag(const PointerEvent& e) override;
    bool onEndDrag(const PointerEvent&) override { return true; }
    bool useDragThreshold() const override { return false; }

private:
    float clampValue(float v) const;
    void applyValue(float v, bool notify);
    void fromPointer(Vec2 position);
    void updateVisuals();
    float value_ = 0;
};

}  // namespace gs
