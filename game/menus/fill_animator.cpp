#include "game/menus/fill_animator.h"

#include "platform/ui/image.h"

namespace gs {

void FillAnimator::reflect(Reflect<FillAnimator>& r) {
    r.field("image", &FillAnimator::image);
    r.field("duration", &FillAnimator::duration);
}

Image* FillAnimator::bar() const {
    if (auto* i = image.get()) return i;
    return gameObject().get<Image>();
}

void FillAnimator::onEnable() {
    if (auto* b = bar()) b->setFillAmount(0);
}

// Real time, so a load started from the pause menu (time scale 0.01) still fills the bar.
void FillAnimator::update() {
    auto* b = bar();
    if (!b || b->fillAmount() >= 1) return;
    float step = duration > 0 ? time().unscaledDeltaTime / duration : 1.0f;
    b->setFillAmount(b->fillAmount() + step);
}

}  // namespace gs
