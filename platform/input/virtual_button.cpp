/*
 * Keeps a list of the fingers on an on-screen button and holds its virtual button while that list
 * is not empty. The component passes itself as the holder, so two of them with the same buttonName
 * hold it independently.
 */
#include "platform/input/virtual_button.h"

#include <algorithm>

#include "platform/input/virtual_controls.h"

namespace gs {

void VirtualButton::reflect(Reflect<VirtualButton>& r) {
    r.field("buttonName", &VirtualButton::buttonName);
}

bool VirtualButton::onPointerDown(const PointerEvent& e) {
    if (std::find(pointers_.begin(), pointers_.end(), e.pointerId) == pointers_.end())
        pointers_.push_back(e.pointerId);
    if (auto* controls = engine().service<VirtualControls>()) controls->setButton(buttonName, true, this);
    return true;
}

bool VirtualButton::onPointerUp(const PointerEvent& e) {
    std::erase(pointers_, e.pointerId);
    if (pointers_.empty())
        if (auto* controls = engine().service<VirtualControls>())
            controls->setButton(buttonName, false, this);
    return true;
}

void VirtualButton::release() {
    bool wasHeld = !pointers_.empty();
    // A pointer-up that comes later finds no entry, and its release has no holder left to remove.
    pointers_.clear();
    if (wasHeld)
        if (auto* controls = engine().service<VirtualControls>())
            controls->setButton(buttonName, false, this);
}

}  // namespace gs
