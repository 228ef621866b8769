#pragma once
// The layout rectangle of a UI element: anchors in the parent's rectangle, a pivot, an offset and
// a size, in canvas units (the canvas scales them to screen pixels).
#include "platform/core/behaviour.h"
#include "platform/ui/screen_rect.h"

namespace gs {

class Canvas;

class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent's rectangle
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};       // fraction of this rectangle that sits at the anchored point
    Vec2 anchoredPosition{0, 0};  // pivot offset from the anchors' reference point
    Vec2 sizeDelta{100, 100};     // size beyond the anchors' span

    static void reflect(Reflect<UiRect>& r);

    // The rectangle on screen, from the parent's rectangle (or the canvas) and the canvas scale.
    ScreenRect screenRect() const;
    bool contains(Vec2 screenPoint) const { return screenRect().contains(screenPoint); }
    // The rectangle inside a given parent rectangle at a given canvas scale.
    ScreenRect rectIn(const ScreenRect& parent, float scale) const;
    // The canvas this element is drawn on (its own, or the nearest one above it); null if none.
    Canvas* canvas() const;
};

}  // namespace gs
