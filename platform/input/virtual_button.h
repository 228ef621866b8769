#pragma once
// An on-screen button that holds a named virtual button while any finger presses it.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/ui/pointer_event.h"

namespace gs {

class VirtualButton : public Behaviour, public PointerHandler {
public:
    std::string buttonName = "Fire";

    static void reflect(Reflect<VirtualButton>& r);
    void onDisable() override { release(); }

    bool isHeld() const { return !pointers_.empty(); }

    bool onPointerDown(const PointerEvent& e) override;
    bool onPointerUp(const PointerEvent& e) override;
    bool onPointerClick(const PointerEvent&) override { return true; }

private:
    void release();
    std::vector<PointerId> pointers_;
};

}  // namespace gs
