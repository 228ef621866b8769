#pragma once
// An on/off switch that flips on each click. Its check mark graphic is shown while on.
#include "platform/ui/selectable.h"
#include "platform/ui/value_event.h"

namespace gs {

class Toggle : public Selectable {
public:
    ValueEvent<bool> onValueChanged;  // raised with the new state whenever it changes
    Ref<Graphic> graphic;             // the check mark (optional)

    static void reflect(Reflect<Toggle>& r);
    void awake() override;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    bool onPointerClick(const PointerEvent& e) override;

private:
    void updateVisuals();
    bool isOn_ = true;
};

}  // namespace gs
