#include "platform/ui/ui_rect.h"

#include "platform/ui/canvas.h"
#include "platform/ui/ui_service.h"

namespace gs {

void UiRect::reflect(Reflect<UiRect>& r) {
    r.field("anchorMin", &UiRect::anchorMin);
    r.field("anchorMax", &UiRect::anchorMax);
    r.field("pivot", &UiRect::pivot);
    r.field("anchoredPosition", &UiRect::anchoredPosition);
    r.field("sizeDelta", &UiRect::sizeDelta);
}

Canvas* UiRect::canvas() const {
    return gameObject().getInParent<Canvas>();
}

ScreenRect UiRect::screenRect() const {
    const GameObject& self = gameObject();
    if (auto* own = self.get<Canvas>(); own && own->rootCanvas() == own) return own->screenRect();

    // The parent's rectangle: the nearest laid-out parent, else the canvas, else the screen.
    ScreenRect parent;
    bool found = false;
    for (GameObject* p = self.parent(); p && !found; p = p->parent()) {
        if (auto* r = p->get<UiRect>()) {
            parent = r->screenRect();
            found = true;
        } else if (auto* c = p->get<Canvas>()) {
            parent = c->screenRect();
            found = true;
        }
    }
    Canvas* c = canvas();
    if (!found) {
        auto* ui = engine().service<UiService>();
        parent = {{0, 0}, ui ? ui->screenSize() : Vec2(1280, 720)};
    }
    return rectIn(parent, c ? c->scaleFactor() : 1.0f);
}

ScreenRect UiRect::rectIn(const ScreenRect& parent, float scale) const {
    Vec2 span = parent.size();
    Vec2 aMin = parent.min + span * anchorMin;
    Vec2 aMax = parent.min + span * anchorMax;
    Vec2 size = (aMax - aMin) + sizeDelta * scale;
    // The transform's own offset moves the element too, so tweens and animations that move a
    // UI object's transform move what is drawn.
    const Vec3 local = transform().localPosition();
    Vec2 pivotPoint = aMin + (aMax - aMin) * pivot + (anchoredPosition + Vec2(local.x, local.y)) * scale;
    ScreenRect out;
    out.min = pivotPoint - size * pivot;
    out.max = out.min + size;
    return out;
}

}  // namespace gs
