#pragma once
// What a UI element draws: a colour, and whether it catches the pointer. Texts and images are
// graphics; only graphics are raycast targets.
#include "platform/core/behaviour.h"

namespace gs {

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    static void reflect(Reflect<Graphic>& r);
    // Enabled, active in the hierarchy, catching the pointer and laid out by a UiRect.
    bool isRaycastTarget() const;
};

}  // namespace gs
