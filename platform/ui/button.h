#pragma once
// A push button. A click (press and release over it) runs `onClick`; the press and the release
// have event lists of their own for hold-style buttons (run, fire).
#include "platform/ui/selectable.h"

namespace gs {

class Button : public Selectable {
public:
    EventList onClick;
    // Authored as "onPointerDown" and "onPointerUp". Each raised press gets one raised release
    // (also when the button is hidden mid-press), so hold-style handlers always see their pair.
    EventList pressCalls;
    EventList releaseCalls;

    static void reflect(Reflect<Button>& r);
    void onDisable() override;

    bool onPointerDown(const PointerEvent& e) override;
    bool onPointerUp(const PointerEvent& e) override;
    bool onPointerClick(const PointerEvent& e) override;

private:
    int raisedPresses_ = 0;
};

}  // namespace gs
