/*
 * Exposes the colour and pointer flag to reflection and decides whether a graphic can catch the
 * pointer.
 */
#include "platform/ui/graphic.h"

#include "platform/ui/ui_rect.h"

namespace gs {

void Graphic::reflect(Reflect<Graphic>& r) {
    r.field("color", &Graphic::color);
    r.field("raycastTarget", &Graphic::raycastTarget);
}

bool Graphic::isRaycastTarget() const {
    return raycastTarget && isActiveAndEnabled() && gameObject().get<UiRect>() != nullptr;
}

}  // namespace gs
