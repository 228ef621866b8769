/*
 * Works out how many pixels a layout unit takes and which rectangle a canvas covers. The topmost
 * canvas decides the scale, and nested ones defer to it. A banner strip shortens the screen
 * rectangle and can lower the scale further. World-space canvases skip both and use their own size
 * at scale 1.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_service.h"

namespace gs {

void Canvas::reflect(Reflect<Canvas>& r) {
    r.field("renderMode", &Canvas::renderMode);
    r.field("sortOrder", &Canvas::sortOrder);
    r.field("scaleMode", &Canvas::scaleMode);
    r.field("referenceResolution", &Canvas::referenceResolution);
    r.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    r.field("constantScale", &Canvas::constantScale);
    r.field("worldCamera", &Canvas::worldCamera);
    r.field("planeDistance", &Canvas::planeDistance);
    r.field("bannerSafeTop", &Canvas::bannerSafeTop);
}

Vec2 Canvas::screenSize() const {
    if (auto* ui = engine().service<UiService>()) return ui->screenSize();
    return {1280, 720};
}

Canvas* Canvas::rootCanvas() const {
    // The walk doesn't stop at the first match, so the outermost canvas wins; with none above, it
    // is this one.
    Canvas* root = const_cast<Canvas*>(this);
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* c = o->get<Canvas>()) root = c;
    return root;
}

float Canvas::screenScale() const {
    if (renderMode == RenderMode::WorldSpace) return 1;
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScale > 0 ? constantScale : 1;
    Vec2 screen = screenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Blending logarithms makes opposite ratios cancel: twice the reference width and half its
    // height give 1 and -1, so a match of 0.5 yields scale 1, where a plain average would give
    // 1.25.
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * match);
}

float Canvas::bannerStripPixels() const {
    if (renderMode == RenderMode::WorldSpace || bannerSafeTop <= 0) return 0;
    // Uses screenScale() because scaleFactor() calls this method and would recurse. The cap leaves
    // at least half the screen for layout.
    return std::min(bannerSafeTop * screenScale(), screenSize().y * 0.5f);
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root != this) return root->scaleFactor();
    float scale = screenScale();
    // With screen and reference both 1920x1080 and bannerSafeTop 108, the strip is 108 pixels and
    // the scale drops from 1 to 972 / 1080 = 0.9.
    float strip = bannerStripPixels();
    // Below the banner the whole layout fits, on tablets' 4:3 as on tall phones.
    if (strip > 0 && referenceResolution.x > 0 && referenceResolution.y > 0)
        scale = std::min({scale, (screenSize().y - strip) / referenceResolution.y,
                          screenSize().x / referenceResolution.x});
    return scale;
}

ScreenRect Canvas::screenRect() const {
    if (rootCanvas() != this) {
        if (auto* r = gameObject().get<UiRect>()) return r->screenRect();
        return rootCanvas()->screenRect();
    }
    if (renderMode == RenderMode::WorldSpace) {
        // Laid out in its own plane at scale 1; the renderer places that plane in the world.
        Vec2 size{0, 0}, pivot{0.5f, 0.5f};
        if (auto* r = gameObject().get<UiRect>()) {
            size = r->sizeDelta;
            pivot = r->pivot;
        }
        // The pivot sits at the origin: size 200x100 with a centred pivot spans (-100, -50) to
        // (100, 50).
        return {-size * pivot, size * (Vec2(1, 1) - pivot)};
    }
    Vec2 screen = screenSize();
    return {{0, 0}, {screen.x, screen.y - bannerStripPixels()}};
}

}  // namespace gs
