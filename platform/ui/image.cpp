/*
 * Registers the image's fields and keeps the fill amount within 0 to 1.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace gs {

void Image::reflect(Reflect<Image>& r) {
    r.inherit<Graphic>();
    r.field("sprite", &Image::sprite);
    r.field("type", &Image::type);
    r.field("fillMethod", &Image::fillMethod);
    r.field("fillOrigin", &Image::fillOrigin);
    r.field("fillClockwise", &Image::fillClockwise);
    r.field("fillStart", &Image::fillStart);
    r.field("fillAmount", &Image::fillAmount_);
    r.operation("setFillAmount", &Image::setFillAmount);
    r.operation("setSprite", &Image::setSprite);
}

void Image::setFillAmount(float amount) {
    // NaN is tested first because clamp would hand it back unchanged. 1.3 becomes 1 and -0.2
    // becomes 0.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace gs
