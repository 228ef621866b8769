/*
 * Turns a press or drag into a value and the value into anchors for the fill and handle. A pointer
 * position becomes a fraction of the drag area, then a value in range, and applyValue stores it,
 * moves the visuals and raises the event if asked. Reflection binds the value field directly, so
 * awake has to bring it into range.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace gs {

void Slider::reflect(Reflect<Slider>& r) {
    r.inherit<Selectable>();
    r.field("minValue", &Slider::minValue);
    r.field("maxValue", &Slider::maxValue);
    r.field("wholeNumbers", &Slider::wholeNumbers);
    r.field("direction", &Slider::direction);
    r.field("value", &Slider::value_);
    r.field("onValueChanged", &Slider::onValueChanged);
    r.field("fillRect", &Slider::fillRect);
    r.field("handleRect", &Slider::handleRect);
    r.field("dragArea", &Slider::dragArea);
    r.operation("setValue", &Slider::setValue);
}

void Slider::awake() {
    Selectable::awake();
    applyValue(value_, false);
    // Needed even after applyValue, which returns early when the authored value is already in
    // range.
    updateVisuals();
}

float Slider::clampValue(float v) const {
    if (std::isnan(v)) v = minValue;
    // The limits may be given in reverse, and clamp requires the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::applyValue(float v, bool notify) {
    v = clampValue(v);
    // Compared after clamping and rounding, so with whole numbers a drag from 2.1 to 2.4 stays at
    // 2 and raises nothing.
    if (v == value_) return;
    value_ = v;
    updateVisuals();
    if (notify) onValueChanged.invoke(value_);
}

void Slider::setValue(float v) {
    applyValue(v, true);
}
void Slider::setValueWithoutNotify(float v) {
    applyValue(v, false);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::fromPointer(Vec2 position) {
    const UiRect* area = dragArea ? dragArea.get() : gameObject().get<UiRect>();
    if (!area) return;
    ScreenRect rect = area->screenRect();
    Vec2 size = rect.size();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    float span = horizontal ? size.x : size.y;
    if (span <= 0) return;
    float t = horizontal ? (position.x - rect.min.x) / span : (position.y - rect.min.y) / span;
    // Pressing 50 pixels from the left of a 200 pixel wide RightToLeft slider gives 0.25, flipped
    // to 0.75.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    setNormalizedValue(t);
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = horizontal ? 0 : 1;
    if (auto* fill = fillRect.get()) {
        // The fill grows from the end where the value is lowest: at 0.25 it spans 0 to 0.25, or
        // 0.75 to 1 when reversed.
        fill->anchorMin[axis] = reversed ? 1 - t : 0;
        fill->anchorMax[axis] = reversed ? 1 : t;
    }
    if (auto* handle = handleRect.get()) {
        float at = reversed ? 1 - t : t;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

bool Slider::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    // A disabled slider ignores the position but still takes the press, so it does not climb to a
    // parent.
    if (isInteractable()) fromPointer(e.position);
    return true;
}

bool Slider::onBeginDrag(const PointerEvent&) {
    return true;
}

bool Slider::onDrag(const PointerEvent& e) {
    if (isInteractable()) fromPointer(e.position);
    return true;
}

}  // namespace gs
