#include "platform/kit/crosshair.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/kit/kit_hooks.h"
#include "platform/kit/player_arsenal.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace gs {

void Crosshair::reflect(Reflect<Crosshair>& r) {
    r.field("ticks", &Crosshair::ticks);
    r.field("arsenal", &Crosshair::arsenal);
    r.field("camera", &Crosshair::camera);
    r.field("minGap", &Crosshair::minGap);
    r.field("maxGap", &Crosshair::maxGap);
    r.field("openSpeed", &Crosshair::openSpeed);
    r.field("closeSpeed", &Crosshair::closeSpeed);
}

float Crosshair::targetGap() const {
    PlayerArsenal* ars = arsenal.get();
    ArsenalWeapon* w = ars ? ars->current() : nullptr;
    if (!w) return minGap;
    // The spread is the tangent of the widest stray from the aim; on screen that is the same
    // share of the view's half height as it is of the half field of view's tangent.
    const Camera* cam = camera.get() ? camera.get() : Camera::main(engine());
    const float fov = cam ? cam->fieldOfView : 60.0f;
    const float halfTan = std::tan(glm::radians(std::clamp(fov, 1.0f, 179.0f)) * 0.5f);
    float halfHeight = 360;
    if (auto* rect = gameObject().get<UiRect>())
        if (Canvas* canvas = rect->canvas()) {
            const float scale = canvas->scaleFactor();
            if (scale > 0) halfHeight = canvas->screenRect().size().y / scale * 0.5f;
        }
    return std::clamp(minGap + w->aimSpread() / halfTan * halfHeight, minGap, maxGap);
}

void Crosshair::onEnable() {
    gap_ = -1;  // shown again: start at the gun's spread, not where it was when hidden
}

void Crosshair::update() {
    const float want = targetGap();
    if (gap_ < 0) {
        gap_ = want;
    } else {
        const float dt = time().deltaTime;
        gap_ = want > gap_ ? std::min(want, gap_ + openSpeed * dt) : std::max(want, gap_ - closeSpeed * dt);
    }
    place();
}

void Crosshair::place() {
    PlayerArsenal* ars = arsenal.get();
    ArsenalWeapon* w = ars ? ars->current() : nullptr;
    const bool sights = !w || w->aimsWithSights();
    static const Vec2 sides[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (std::size_t i = 0; i < ticks.size() && i < 4; ++i) {
        UiRect* tick = ticks[i].get();
        if (!tick) continue;
        if (tick->gameObject().activeSelf() != sights) tick->gameObject().setActive(sights);
        const float half = std::max(tick->sizeDelta.x, tick->sizeDelta.y) * 0.5f;
        tick->anchoredPosition = sides[i] * (gap_ + half);
    }
}

}  // namespace gs
