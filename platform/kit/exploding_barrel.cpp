/*
 * Turns the first hit's time stamp into a delayed call of the base class's Detonate.
 */
#include "platform/kit/exploding_barrel.h"

namespace gs {

void ExplodingBarrel::reflect(Reflect<ExplodingBarrel>& r) {
    r.inherit<ExplosiveProp>();
    r.field("hitTime", &ExplodingBarrel::hitTime);
    r.field("burnTime", &ExplodingBarrel::burnTime);
    r.operation("stampHit", &ExplodingBarrel::stampHit);
}

void ExplodingBarrel::stampHit() {
    if (exploded_ || hitTime >= 0) return;
    hitTime = static_cast<float>(time().time);
}

void ExplodingBarrel::update() {
    if (exploded_ || hitTime < 0) return;
    // Stamped at 10 with burnTime 1.5, it goes off on the first update from 11.5 on.
    if (time().time >= hitTime + burnTime) Detonate();
}

}  // namespace gs
