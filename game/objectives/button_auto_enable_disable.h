#pragma once
// Keeps a button from being pressed twice in quick succession: unusable for a while after each
// press (and, when configured, for the first moments of the scene).
#include "platform/core/behaviour.h"
#include "platform/ui/button.h"

namespace gs {

class ButtonAutoEnableDisable : public Behaviour {
public:
    bool autoConfigure = true;
    float delayTiem = 2;  // seconds the button stays unusable

    static void reflect(Reflect<ButtonAutoEnableDisable>& r);

    void start() override;
    void ButtonClick(Button* interactbutton);
    Routine ButtonEnable(Ref<Button> btn);
};

}  // namespace gs
